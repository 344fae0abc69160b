/*
 * Implements an effect whose operations log their calls and arguments, plus the load, unload and
 * property functions that put it into a plugin module. After UseRecordingEffect, loading creates
 * the effect, whose constructor already queries the host, and stores its address in last.
 * Unloading saves the log in lastOperations before the object goes away. The static members
 * outlive each effect and are shared by all tests in the process, so a test that sets one must set
 * it back.
 */
#include "tests/host/recording_effect.h"

#include <cstring>

namespace velmora::testing {

int32_t RecordingEffect::reportedFirLength = 0;
host::Host* RecordingEffect::observedHost = nullptr;
RecordingEffect* RecordingEffect::last = nullptr;
std::vector<const char*> RecordingEffect::lastOperations;

namespace {

// SetParameter receives an untyped pointer, so the index alone decides how many bytes may be read.
// A parameter that is not four bytes wide needs its own case here, or the copy is cut short or
// runs past the value.
size_t RepresentationBytes(int32_t index)
{
    switch (index) {
    case parameter::kMasterGain:
        return sizeof(double);
    case parameter::kCurve:
        return sizeof(host::CurveDb);
    case parameter::kPinType:
        return PinFormat::kSize;
    default:
        return sizeof(int32_t);
    }
}

QVEffect* LoadRecording(HostCallback callback, intptr_t hostArg, NativeWindow parent)
{
    // last only observes; the effect is freed through UnloadRecording.
    RecordingEffect::last = new RecordingEffect(callback, hostArg, parent);
    return RecordingEffect::last;
}

int32_t UnloadRecording(QVEffect* effect)
{
    // Bit 0 of the argument asks for the memory to be freed too. A null effect is accepted and
    // still reports 1.
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    return 1;
}

void DefProps(char* name, int32_t* kind, int32_t* props)
{
    // strncpy pads the nine letters with zeros up to 12 bytes, so name is terminated and must have
    // room for 12.
    std::strncpy(name, "RECORDING", 12);
    *kind = 0;
    if (props != nullptr)
        props[0] = props[1] = 6;
}

}  // namespace

RecordingEffect::RecordingEffect(HostCallback hostCallback, intptr_t hostArgument, NativeWindow parent)
    : QVEffect(hostCallback, hostArgument, parent)
{
    // These calls run before the load function has returned, so the host must be able to answer
    // while it does not yet have the effect's address.
    askedPinValue = CallHost(opcode::kGetStreamValue, kSelectPinValue, 1);
    askedSampleRate = CallHost(opcode::kGetStreamValue, kSelectSampleRate, 1);
    askedSampleType = CallHost(opcode::kGetSampleType, 1, 0);
}

QVEffect* RecordingEffect::DeletingDestructor(int32_t flags)
{
    operations.push_back("destroy");
    // The log is a member and dies with the object, so it is copied out first.
    lastOperations = operations;
    // Destroying an older effect must not clear the pointer to a newer one.
    if (last == this)
        last = nullptr;
    // Without bit 0 the object stays alive. With it, the returned address must not be followed.
    if ((flags & 1) != 0)
        delete this;
    return this;
}

void RecordingEffect::Start()
{
    operations.push_back("Start");
    PinFormat format{};
    // The host gets the address of a local and has to fill it before the call returns.
    CallHost(opcode::kGetPinFormat, 0, reinterpret_cast<intptr_t>(&format));
    startFormat = format.Format();
    startBlockLength = format.BlockLength();
    running = true;
}

void RecordingEffect::Stop()
{
    operations.push_back("Stop");
    running = false;
}

int32_t RecordingEffect::Process(PinBuffer** inputs, PinBuffer** outputs, int32_t)
{
    RecordedBlock block{};
    block.count = inputs[0]->count;
    // -1 means that no host is observed, which keeps it apart from a depth of 0.
    block.exclusiveDepth = observedHost != nullptr ? observedHost->Exclusive().Depth() : -1;
    for (int pin = 0; pin < 6; ++pin) {
        block.inputHasData[pin] = inputs[pin]->data != nullptr;
        block.outputHasData[pin] = outputs[pin]->data != nullptr;
        block.inputFormat[pin] = inputs[pin]->format;
        // A pin lacking either buffer is not copied; the flags above have already recorded which
        // one was absent.
        if (inputs[pin]->data == nullptr || outputs[pin]->data == nullptr)
            continue;
        const host::PinSampleFormat formats[] = {host::PinSampleFormat::kInt8, host::PinSampleFormat::kInt16,
                                                 host::PinSampleFormat::kInt32, host::PinSampleFormat::kFloat32,
                                                 host::PinSampleFormat::kFloat64};
        size_t bytes = 0;
        // The sample width is found by matching the pin's format bits. A count of 480 in kInt32
        // gives 4 * 480 = 1920 bytes; an unknown format leaves bytes at 0 and copies nothing.
        for (host::PinSampleFormat f : formats)
            if (host::PinFormatBits(f) == inputs[pin]->format)
                bytes = host::PinSampleBytes(f) * static_cast<size_t>(inputs[pin]->count);
        std::memcpy(outputs[pin]->data, inputs[pin]->data, bytes);
        const auto* first = static_cast<const uint8_t*>(inputs[pin]->data);
        block.lastPinBytes.assign(first, first + bytes);
    }
    blocks.push_back(block);
    return 1;
}

void RecordingEffect::SetParameter(int32_t index, void* value, int32_t)
{
    operations.push_back("SetParameter");
    const auto* first = static_cast<const uint8_t*>(value);
    parameters.push_back({index, std::vector<uint8_t>(first, first + RepresentationBytes(index))});
}

int32_t RecordingEffect::GetParameter(int32_t index, void* out)
{
    // Other indexes, or a length of 0, return 0 and leave out untouched.
    if (index == parameter::kFirResolution && reportedFirLength != 0) {
        std::memcpy(out, &reportedFirLength, sizeof reportedFirLength);
        return 1;
    }
    return 0;
}

void RecordingEffect::SaveState()
{
    operations.push_back("SaveState");
    std::vector<uint8_t> chunk(host::chunk::kSize, 0);
    for (size_t offset = 1576; offset < host::chunk::kSize; offset += 4)
        std::memcpy(chunk.data() + offset, &kRecordedSwitchValue, 4);
    // One call per field, as the equalizer writes it; the host only appends.
    CallHost(opcode::kWriteChunk, 1568, reinterpret_cast<intptr_t>(chunk.data()));
    // The last 24 bytes: eight zero bytes, then four words holding kRecordedSwitchValue.
    CallHost(opcode::kWriteChunk, 1592 - 1568, reinterpret_cast<intptr_t>(chunk.data() + 1568));
}

void RecordingEffect::LoadState()
{
    operations.push_back("LoadState");
    // The filler makes bytes the host did not write stand out from zeros it did write.
    loadedChunk.assign(host::chunk::kSize, 0xEE);
    CallHost(opcode::kReadChunk, static_cast<intptr_t>(loadedChunk.size()),
             reinterpret_cast<intptr_t>(loadedChunk.data()));
}

void RecordingEffect::RegisterProperties()
{
    operations.push_back("RegisterProperties");
}

void UseRecordingEffect(host::PluginModule* module)
{
    // Only these three entries change, and they must be set before the module is asked to load an
    // effect.
    module->loadEffect = &LoadRecording;
    module->unloadEffect = &UnloadRecording;
    module->defProps = &DefProps;
}

}  // namespace velmora::testing
