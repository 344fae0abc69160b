/*
 * Supplies the default behaviour behind the host's function table, so an effect overrides only the
 * operations it needs. Requests the other way pass through CallHost, which adds the effect itself
 * as first argument. The relay and request operations forward to the host, while the remaining
 * defaults do nothing or return a fixed answer.
 */
#include "shell/qv_effect.h"

#include <new>

namespace velmora {

QVEffect::QVEffect(HostCallback hostCallback, intptr_t hostArgument, NativeWindow parent)
    : callback(hostCallback), hostArg(hostArgument), parentWindow(parent)
{
}

int32_t QVEffect::CallHost(int32_t opcode, intptr_t a, intptr_t b)
{
    // Without a callback each request answers 0, so callers cannot tell a missing host from a host
    // that returned 0.
    return callback != nullptr ? callback(this, opcode, a, b) : 0;
}

QVEffect* QVEffect::DeletingDestructor(int32_t flags)
{
    // The qualified name destroys the base part only. Since the destructor is not virtual, a
    // derived class must override this slot to have its own members destroyed.
    this->QVEffect::~QVEffect();
    // Bit 0 asks for the memory to be released too; with 0 the caller keeps the storage. After a
    // release the returned pointer is only an address and must not be dereferenced.
    if ((flags & 1) != 0)
        ::operator delete(this);
    return this;
}

void QVEffect::GetName(char*) {}
void QVEffect::Start() {}
int32_t QVEffect::Process(PinBuffer**, PinBuffer**, int32_t) { return 1; }
void QVEffect::Stop() {}
bool QVEffect::GetPinName(int32_t, int32_t, char*) { return false; }
int32_t QVEffect::Request129() { return CallHost(opcode::kRequest129, 0, 0); }
int32_t QVEffect::Request130() { return CallHost(opcode::kRequest130, 0, 0); }
int32_t QVEffect::Relay2(int32_t a, int32_t b) { return CallHost(opcode::kRelay2, a, b); }
int32_t QVEffect::Relay3(int32_t a, int32_t b) { return CallHost(opcode::kRelay3, a, b); }
void QVEffect::SetParameter(int32_t, void*, int32_t) {}
int32_t QVEffect::GetParameter(int32_t, void*) { return 0; }
int32_t QVEffect::DescribePin(int32_t, int32_t, void*) { return 0; }
NativeWindow QVEffect::GetEditorWindow() { return nullptr; }
int32_t QVEffect::EffectReserved14(int32_t) { return 0; }
int32_t QVEffect::EffectReserved15(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 1; }
int32_t QVEffect::EffectReserved16(int32_t, int32_t) { return 1; }
void QVEffect::SaveState() {}
void QVEffect::LoadState() {}
void QVEffect::SetSampleRate(int32_t, int32_t) {}
void QVEffect::SetPinValue(int32_t, int32_t) {}
void QVEffect::EffectReserved21(int32_t, int32_t, int32_t) {}
int32_t QVEffect::ChangePinType(int32_t, int32_t, PinFormat*) { return 0; }
int32_t QVEffect::EffectReserved23(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t)
{
    return 0;
}
int32_t QVEffect::StepParameter(int32_t, int32_t, int32_t, double*) { return 0; }
void QVEffect::RegisterProperties() {}

}  // namespace velmora
