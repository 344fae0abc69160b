// Start, Stop, the host's stream settings and its step requests.

#include <cmath>

#include "engine/filter_resources.h"
#include "engine/design.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

namespace {
constexpr double kGainStepDb = 0.5;
constexpr int32_t kStepRequestA = 2;
constexpr int32_t kStepRequestB = 1;
}  // namespace

PinFormat PlugIn::AskPinFormat()
{
    PinFormat format{};
    CallHost(opcode::kGetPinFormat, 0, reinterpret_cast<intptr_t>(&format));
    return format;
}

void PlugIn::Start()
{
    running = 1;
    const PinFormat format = AskPinFormat();
    {
        ScopedExclusive section(exclusive);
        // A Start without a Stop must not leak the earlier buffers.
        FreeWorkBuffers(*this);
        AllocateWorkBuffers(*this, format.BlockLength());
        for (int c = 0; c < kChannelCount; ++c) {
            DesignChannels(c);
            ResetForStart(*this, channels[c]);
        }
    }
    editor->StartAnalyser();
}

void PlugIn::Stop()
{
    {
        ScopedExclusive section(exclusive);
        running = 0;
        FreeWorkBuffers(*this);
    }
    editor->StopAnalyser();
}

void PlugIn::SetSampleRate(int32_t rate, int32_t selector)
{
    // A negative rate would reach the designs and Process; 0 is kept, and
    // Process then writes nothing.
    if (selector != kSelectSampleRate || rate == sampleRate || rate < 0)
        return;
    {
        ScopedExclusive section(exclusive);
        sampleRate = rate;
        CreateCutFilters(*this, sampleRate);
        for (ChannelState& channel : channels)
            channel.dirty = 1;
        DesignChannels(kAllChannels);
    }
    editor->SampleRateChanged(static_cast<double>(rate));
    editor->RefreshResponse(currentIndex);
}

int32_t PlugIn::ChangePinType(int32_t, int32_t, PinFormat* format)
{
    ApplyPinFormat(format);
    return 0;
}

int32_t PlugIn::StepParameter(int32_t a, int32_t b, int32_t index, double* value)
{
    if (a != kStepRequestA || b != kStepRequestB || index != parameter::kMasterGain || value == nullptr)
        return 0;
    // Under the lock the gain's writers take: no write falls between the
    // test below and its store.
    const EditorSeam::Access held = editor->Lock();
    const double gainDb = masterGainDb;
    if (*value > 0)
        *value = gainDb + kGainStepDb;
    else if (*value < 0)
        *value = gainDb - kGainStepDb;
    if (std::fabs(gainDb) < 1e-6)
        masterGainDb = 0.0;
    return 1;
}

}  // namespace velmora
