/*
 * Turns typed method calls into calls through an effect's operation table. Each EffectSlots method
 * picks an index from the slot namespace and hands it to CallSlot, which fetches the table from
 * the object and casts the entry to a function type built from the arguments. The compiler cannot
 * check that cast, so index, result type, argument types and their order must agree with the
 * effect itself. Several methods also supply fixed zero arguments that their callers do not see.
 */
#pragma once

// The host's view of an effect: a pointer whose first word is the operation
// table. Every operation is called through its raw slot, with the calling
// convention of a 32-bit MSVC member function (this in ECX) on the shipped
// target and the ordinary one natively.

#include "shell/qv_types.h"

#if VELMORA_ABI32
// Under thiscall the called function takes its own arguments off the stack, so a wrong number or
// size of arguments would upset the caller's stack as well.
#define VELMORA_SLOT_CALL __attribute__((thiscall))
#else
#define VELMORA_SLOT_CALL
#endif

namespace velmora::host {

namespace slot {
// These are positions in the effect's table, so none may be renumbered or closed up; the reserved
// entries keep the later ones in place.
inline constexpr int kDestructor = 0;
inline constexpr int kGetName = 1;
inline constexpr int kStart = 2;
inline constexpr int kProcess = 3;
inline constexpr int kStop = 4;
inline constexpr int kGetPinName = 5;
inline constexpr int kRequest129 = 6;
inline constexpr int kRequest130 = 7;
inline constexpr int kRelay2 = 8;
inline constexpr int kRelay3 = 9;
inline constexpr int kSetParameter = 10;
inline constexpr int kGetParameter = 11;
inline constexpr int kDescribePin = 12;
inline constexpr int kGetEditorWindow = 13;
inline constexpr int kReserved14 = 14;
inline constexpr int kReserved15 = 15;
inline constexpr int kReserved16 = 16;
inline constexpr int kSaveState = 17;
inline constexpr int kLoadState = 18;
inline constexpr int kSetSampleRate = 19;
inline constexpr int kSetPinValue = 20;
inline constexpr int kReserved21 = 21;
inline constexpr int kChangePinType = 22;
inline constexpr int kReserved23 = 23;
inline constexpr int kStepParameter = 24;
inline constexpr int kRegisterProperties = 25;
}  // namespace slot

// Args is deduced from what is passed, so callers must give exactly the types the slot takes: an
// int64_t in place of an int32_t would compile and call with another signature. Only Result is
// named by hand.
template <typename Result, typename... Args>
Result CallSlot(void* effect, int index, Args... args)
{
    using Fn = Result(VELMORA_SLOT_CALL*)(void*, Args...);
    // The effect must point to a live object, since its first word is read here without a check.
    // With 4-byte pointers, index 11 is the entry 44 bytes into the table.
    void* const* table = *static_cast<void* const* const*>(effect);
    return reinterpret_cast<Fn>(table[index])(effect, args...);
}

// Typed calls of the 26 slots on one effect; holds no state of its own.
class EffectSlots {
public:
    // Copies of this object all refer to the same effect, and letting one go does not destroy it.
    explicit EffectSlots(void* effect) : effect_(effect) {}
    void* Raw() const { return effect_; }

    // By MSVC convention, bit 0 of flags asks for the memory to be freed too. Afterwards no copy
    // holding this pointer may be used.
    void* DeletingDestructor(int32_t flags) const { return CallSlot<void*>(effect_, slot::kDestructor, flags); }
    // No length is passed, so the buffer must have room for whatever the effect writes.
    void GetName(char* out) const { CallSlot<void>(effect_, slot::kGetName, out); }
    void Start() const { CallSlot<void>(effect_, slot::kStart); }
    int32_t Process(PinBuffer** inputs, PinBuffer** outputs) const
    {
        return CallSlot<int32_t>(effect_, slot::kProcess, inputs, outputs, int32_t{0});
    }
    void Stop() const { CallSlot<void>(effect_, slot::kStop); }
    bool GetPinName(int32_t pin, int32_t direction, char* out) const
    {
        return CallSlot<bool>(effect_, slot::kGetPinName, pin, direction, out);
    }
    int32_t Request129() const { return CallSlot<int32_t>(effect_, slot::kRequest129); }
    int32_t Request130() const { return CallSlot<int32_t>(effect_, slot::kRequest130); }
    int32_t Relay2(int32_t a, int32_t b) const { return CallSlot<int32_t>(effect_, slot::kRelay2, a, b); }
    int32_t Relay3(int32_t a, int32_t b) const { return CallSlot<int32_t>(effect_, slot::kRelay3, a, b); }
    // The type behind value depends on index, an int32_t for one and a double for another, and
    // nothing here checks that the two match.
    void SetParameter(int32_t index, void* value) const
    {
        CallSlot<void>(effect_, slot::kSetParameter, index, value, int32_t{0});
    }
    int32_t GetParameter(int32_t index, void* out) const
    {
        return CallSlot<int32_t>(effect_, slot::kGetParameter, index, out);
    }
    // Direction is the second argument here, after a fixed zero; in GetPinName it follows the pin
    // number.
    int32_t DescribePin(int32_t direction, void* out) const
    {
        return CallSlot<int32_t>(effect_, slot::kDescribePin, int32_t{0}, direction, out);
    }
    NativeWindow GetEditorWindow() const { return CallSlot<NativeWindow>(effect_, slot::kGetEditorWindow); }
    int32_t Reserved14(int32_t a) const { return CallSlot<int32_t>(effect_, slot::kReserved14, a); }
    int32_t Reserved15(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) const
    {
        return CallSlot<int32_t>(effect_, slot::kReserved15, a, b, c, d, e, f, g);
    }
    int32_t Reserved16(int32_t a, int32_t b) const { return CallSlot<int32_t>(effect_, slot::kReserved16, a, b); }
    void SaveState() const { CallSlot<void>(effect_, slot::kSaveState); }
    void LoadState() const { CallSlot<void>(effect_, slot::kLoadState); }
    void SetSampleRate(int32_t rate, int32_t selector) const
    {
        CallSlot<void>(effect_, slot::kSetSampleRate, rate, selector);
    }
    void SetPinValue(int32_t value, int32_t selector) const
    {
        CallSlot<void>(effect_, slot::kSetPinValue, value, selector);
    }
    void Reserved21(int32_t a, int32_t b, int32_t c) const { CallSlot<void>(effect_, slot::kReserved21, a, b, c); }
    int32_t ChangePinType(PinFormat* format) const
    {
        return CallSlot<int32_t>(effect_, slot::kChangePinType, int32_t{0}, int32_t{0}, format);
    }
    // Taking the array by reference makes the compiler refuse any length but 11. The elements
    // travel as eleven separate arguments, not as a pointer.
    int32_t Reserved23(const int32_t (&v)[11]) const
    {
        return CallSlot<int32_t>(effect_, slot::kReserved23, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                 v[9], v[10]);
    }
    int32_t StepParameter(int32_t a, int32_t b, int32_t index, double* value) const
    {
        return CallSlot<int32_t>(effect_, slot::kStepParameter, a, b, index, value);
    }
    void RegisterProperties() const { CallSlot<void>(effect_, slot::kRegisterProperties); }

private:
    void* effect_;
};

}  // namespace velmora::host
