#pragma once

// The host's effect base class. The host calls these virtual operations
// through the table's slots in exactly this order (slot 0 first), `this` in
// ECX on the 32-bit target. There is deliberately no C++ virtual destructor:
// GCC would emit two slots for it; slot 0 is a deleting destructor that takes
// a flags word, as the host expects.

#include "shell/qv_types.h"

namespace velmora {

inline constexpr int32_t kEffectSlotCount = 26;

class QVEffect {
public:
    QVEffect(HostCallback callback, intptr_t hostArg, NativeWindow parentWindow);

    virtual QVEffect* DeletingDestructor(int32_t flags);  // slot 0
    virtual void GetName(char* out);
    virtual void Start();
    virtual int32_t Process(PinBuffer** inputs, PinBuffer** outputs, int32_t unused);
    virtual void Stop();
    virtual bool GetPinName(int32_t pin, int32_t direction, char* out);  // slot 5
    virtual int32_t Request129();
    virtual int32_t Request130();
    virtual int32_t Relay2(int32_t a, int32_t b);
    virtual int32_t Relay3(int32_t a, int32_t b);
    virtual void SetParameter(int32_t index, void* value, int32_t unused);  // slot 10
    virtual int32_t GetParameter(int32_t index, void* out);
    virtual int32_t DescribePin(int32_t unused, int32_t direction, void* out);
    virtual NativeWindow GetEditorWindow();
    virtual int32_t EffectReserved14(int32_t a);
    virtual int32_t EffectReserved15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                     int32_t g);  // slot 15
    virtual int32_t EffectReserved16(int32_t a, int32_t b);
    virtual void SaveState();
    virtual void LoadState();
    virtual void SetSampleRate(int32_t rate, int32_t selector);
    virtual void SetPinValue(int32_t value, int32_t selector);  // slot 20
    virtual void EffectReserved21(int32_t a, int32_t b, int32_t c);
    virtual int32_t ChangePinType(int32_t unused1, int32_t unused2, PinFormat* format);
    virtual int32_t EffectReserved23(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                                     int32_t g, int32_t h, int32_t i, int32_t j, int32_t k);
    virtual int32_t StepParameter(int32_t a, int32_t b, int32_t index, double* value);
    virtual void RegisterProperties();  // slot 25

    // One request to the host; the effect passes itself as the first argument.
    int32_t CallHost(int32_t opcode, intptr_t a, intptr_t b);

    HostCallback callback;
    uint8_t reservedByte = 0;
    intptr_t hostArg;  // kept for the host, never read
    int32_t reservedWords[2] = {0, 0};
    NativeWindow parentWindow;
    int32_t reservedTwo = 2;
    int32_t pinValue = 0;    // answer to opcode 11, selector 0
    int32_t sampleRate = 0;  // answer to opcode 11, selector 1 (Hz)

protected:
    ~QVEffect() = default;
};

}  // namespace velmora
