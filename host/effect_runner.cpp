/*
 * Takes one effect from creation to unloading and moves audio through it. Begin creates the
 * effect, writes the settings, lets a preparation change them, reads back what the effect holds
 * and starts it. Run then converts interleaved samples to pins, processes them and converts back;
 * callers with pin blocks of their own take these steps separately. End undoes Begin, whether or
 * not the effect was started, and the destructor calls it too.
 */
#include "host/effect_runner.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/equalizer_state.h"

namespace velmora::host {

namespace {

constexpr int64_t kCutBypassDelay = 8;  // per switched-on cut filter

}  // namespace

int64_t LatencySamples(const EffectSettings& settings)
{
    int64_t latency = 0;
    if (settings.algorithm == algorithm::kFir) {
        const int64_t n = EffectiveFirLength(settings.firLength);
        // A block that is a whole multiple of the FIR length costs half that length, any other
        // block a full length more. With an effective length of 1024, a block of 2048 gives 512
        // and a block of 1000 gives 1536.
        latency = settings.blockLength % n == 0 ? n / 2 : n + n / 2;
    } else if (settings.bypass) {
        latency = kBiquadBypassDelay;
    }
    // Bypassed cut filters are replaced by a delay; running ones add none.
    if (settings.bypass)
        latency += kCutBypassDelay * ((settings.highCut ? 1 : 0) + (settings.lowCut ? 1 : 0));
    return latency;
}

HostConfig HostConfigFor(const EffectSettings& settings, int32_t sampleRate)
{
    HostConfig config;
    config.sampleRate = sampleRate;
    config.sampleType = settings.pinFormat == PinSampleFormat::kInt32 ? kSampleTypeInt32 : 0;
    config.pinFormatBits = PinFormatBits(settings.pinFormat);
    config.blockLength = settings.blockLength;
    return config;
}

std::vector<uint8_t> BuildChunk(const EffectSettings& settings)
{
    StateChunk state;
    for (int c = 0; c < kEffectChannels; ++c)
        state.SetCurve(c, settings.curvesDb[static_cast<size_t>(c)]);
    state.SetHighCut(settings.highCut ? 1 : 0);
    state.SetLowCut(settings.lowCut ? 1 : 0);
    return state.Bytes();
}

EffectRunner::~EffectRunner()
{
    End();
}

bool EffectRunner::Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate,
                         int channels, std::string* error, const Preparation& prepare)
{
    if (channels < 1 || channels > kEffectChannels || settings.blockLength < 1) {
        *error = "the effect takes 1 to 6 channels and a positive block length";
        return false;
    }
    // Must come before module_ is replaced, since an effect left from an earlier run is destroyed
    // with the module that made it.
    End();
    module_ = &module;
    settings_ = settings;
    channels_ = channels;
    sampleBytes_ = PinSampleBytes(settings.pinFormat);
    // The configuration is complete before the effect is created, so it already holds during
    // creation.
    host_.Config() = HostConfigFor(settings, sampleRate);
    effect_ = host_.CreateEffect(module, parent_);
    if (effect_ == nullptr) {
        *error = "the plug-in made no effect";
        return false;
    }

    const int32_t bits = PinFormatBits(settings.pinFormat);
    // All six pins are described, even for fewer channels. Their data stays null until RunBlocks
    // sets it, and pins beyond the run's channels keep null. The pointer arrays refer to this
    // runner's own members, so they are valid only as long as it stays in place.
    for (size_t c = 0; c < kEffectChannels; ++c) {
        inputs_[c] = {nullptr, bits, 0, settings.blockLength};
        outputs_[c] = {nullptr, bits, 0, settings.blockLength};
        inputPointers_[c] = &inputs_[c];
        outputPointers_[c] = &outputs_[c];
    }
    // Needs channels_, sampleBytes_ and the block length set above. Making it here is what lets
    // Run work without allocating.
    ownBlock_ = MakePinBlock();

    const EffectSlots slots(effect_);
    slots.RegisterProperties();
    ApplySettings();
    if (settings.highCut || settings.lowCut)
        ApplyCutFilters();
    if (prepare && !prepare(host_, slots, error)) {
        // running_ is still false here, so End destroys the effect without stopping it.
        End();
        return false;
    }
    // Reads after the preparation, so that the latency reflects its changes as well.
    ReadBackSettings(static_cast<bool>(prepare));
    slots.Start();
    running_ = true;
    return true;
}

// Any return other than 1 from GetParameter yields the fallback, so callers pass the value they
// would otherwise assume.
int32_t EffectRunner::ReadBackInt(int32_t index, int32_t fallback) const
{
    int32_t value = 0;
    return EffectSlots(effect_).GetParameter(index, &value) == 1 ? value : fallback;
}

void EffectRunner::ApplySettings()
{
    const EffectSlots slots(effect_);
    int32_t algorithm = settings_.algorithm;
    slots.SetParameter(parameter::kAlgorithm, &algorithm);
    // The resolution is disabled in the property sheet while the biquad runs.
    // A host writes only a resolution that changes: the effect rebuilds its
    // FIR resources and designs every channel on each write.
    if (settings_.algorithm == algorithm::kFir &&
        ReadBackInt(parameter::kFirResolution, 0) != EffectiveFirLength(settings_.firLength)) {
        int32_t firLength = settings_.firLength;
        slots.SetParameter(parameter::kFirResolution, &firLength);
    }
    // The effect counts channels from 1 and the settings from 0: channel 3 takes curvesDb[2]. The
    // current channel is written first, because the curve goes to whichever channel is current.
    for (int32_t channel = 1; channel <= kEffectChannels; ++channel) {
        if (!curvesOfOthers_ && !Owns(static_cast<size_t>(channel - 1)))
            continue;
        int32_t current = channel;
        slots.SetParameter(parameter::kCurrentChannel, &current);
        CurveDb curve = settings_.curvesDb[static_cast<size_t>(channel - 1)];
        slots.SetParameter(parameter::kCurve, curve.data());
    }
    // Puts the current channel back to the first, as the loop leaves it at the last one written.
    int32_t first = 1;
    slots.SetParameter(parameter::kCurrentChannel, &first);
    double gainDb = settings_.masterGainDb;
    slots.SetParameter(parameter::kMasterGain, &gainDb);
    int32_t mute = settings_.mute ? 1 : 0;
    slots.SetParameter(parameter::kMute, &mute);
    int32_t bypass = settings_.bypass ? 1 : 0;
    slots.SetParameter(parameter::kBypass, &bypass);
    PinFormat pinFormat{};
    pinFormat.SetFormat(PinFormatBits(settings_.pinFormat));
    pinFormat.SetBlockLength(settings_.blockLength);
    slots.SetParameter(parameter::kPinType, &pinFormat);
}

// What the effect holds after the settings and any preparation, for the
// latency and the run's summary. The cut filters live only in its chunk,
// which is read when a preparation may have changed them.
void EffectRunner::ReadBackSettings(bool prepared)
{
    // Starts from the requested settings, so whatever cannot be read back keeps its requested
    // value.
    reported_ = settings_;
    reported_.algorithm = ReadBackInt(parameter::kAlgorithm, settings_.algorithm);
    reported_.firLength = ReadBackInt(parameter::kFirResolution, EffectiveFirLength(settings_.firLength));
    reported_.bypass = ReadBackInt(parameter::kBypass, settings_.bypass ? 1 : 0) != 0;
    reported_.mute = ReadBackInt(parameter::kMute, settings_.mute ? 1 : 0) != 0;
    double gainDb = settings_.masterGainDb;
    if (EffectSlots(effect_).GetParameter(parameter::kMasterGain, &gainDb) == 1)
        reported_.masterGainDb = gainDb;
    StateChunk state;
    // Without a preparation the cut filters are reported as requested and the effect's state is
    // not saved at all.
    if (prepared && StateChunk::FromBytes(SaveEffectState(host_, EffectSlots(effect_)), &state)) {
        reported_.highCut = state.HighCut() != 0;
        reported_.lowCut = state.LowCut() != 0;
    }
    latency_ = LatencySamples(reported_);
}

// A chunk of the settings alone when the effect's own cannot be edited.
void EffectRunner::ApplyCutFilters()
{
    const EffectSlots slots(effect_);
    if (!SetEffectCutFilters(host_, slots, settings_.highCut, settings_.lowCut))
        LoadEffectState(host_, slots, BuildChunk(settings_));
}

PinBlock EffectRunner::MakePinBlock() const
{
    return MakePinBlock(settings_.blockLength);
}

size_t EffectRunner::PinBytesFor(int frames) const
{
    const size_t blockLength = static_cast<size_t>(settings_.blockLength);
    // Rounds up to whole host blocks, at least one. With a block length of 1024, 1500 frames give
    // 2 blocks, or 16384 bytes at 8 bytes a sample; 0 or negative frames give 1 block.
    const size_t blocks =
        std::max<size_t>(1, (static_cast<size_t>(std::max(frames, 1)) + blockLength - 1) / blockLength);
    return blocks * blockLength * sampleBytes_;
}

PinBlock EffectRunner::MakePinBlock(int frames) const
{
    const size_t bytes = PinBytesFor(frames);
    const auto channels = static_cast<size_t>(channels_);
    PinBlock block;
    // One piece holds all input pins followed by all output pins. For two channels the order is
    // input 0, input 1, output 0, output 1.
    block.memory = PinMemory(2 * channels * bytes);
    // As a vector of the size would: the tool cannot run without its pins.
    if (block.memory.Data() == nullptr)
        throw std::bad_alloc();
    block.pinBytes = bytes;
    for (size_t c = 0; c < channels; ++c) {
        block.input[c] = block.memory.Data() + c * bytes;
        block.output[c] = block.memory.Data() + (channels + c) * bytes;
    }
    return block;
}

PinRing EffectRunner::MakeInPlacePinRing(int slots, int frames) const
{
    const size_t bytes = PinBytesFor(frames);
    const auto channels = static_cast<size_t>(channels_);
    const auto count = static_cast<size_t>(std::max(slots, 1));
    PinRing ring;
    ring.memory = PinMemory(count * channels * bytes);
    if (ring.memory.Data() == nullptr)
        throw std::bad_alloc();
    ring.slots.resize(count);
    // The channels of a slot lie side by side, and the slots follow each other: with two channels,
    // channel 1 of slot 2 begins at 5 times the pin size. The pointers lead into the ring's
    // memory, so a slot must not be used after that is gone.
    for (size_t slot = 0; slot < count; ++slot) {
        PinBlock& block = ring.slots[slot];
        block.pinBytes = bytes;
        for (size_t c = 0; c < channels; ++c) {
            block.input[c] = ring.memory.Data() + (slot * channels + c) * bytes;
            block.output[c] = block.input[c];
        }
    }
    return ring;
}

size_t EffectRunner::PinFrames(const PinBlock& block, size_t sampleBytes)
{
    // Before the first Begin the sample size is 0; the block then counts as holding no frames,
    // which avoids a division by zero.
    return sampleBytes == 0 ? 0 : block.pinBytes / sampleBytes;
}

bool EffectRunner::Owns(size_t channel) const
{
    return static_cast<int>(channel) >= ownedFirst_ && static_cast<int>(channel) < ownedEnd_;
}

// Both ends are limited to the effect's channels, and end never falls below first: a reversed pair
// such as 4 and 2 becomes the empty range from 4 to 4. With the curves of other channels skipped,
// the range must be set before Begin, which writes the curves.
void EffectRunner::OwnChannels(int first, int end)
{
    ownedFirst_ = std::clamp(first, 0, kEffectChannels);
    ownedEnd_ = std::clamp(end, ownedFirst_, kEffectChannels);
}

void EffectRunner::ToPins(const double* input, int frames, PinBlock& block) const
{
    const auto stride = static_cast<size_t>(channels_);
    const size_t capacity = PinFrames(block, sampleBytes_);
    // Frames beyond what the pins hold are ignored, and a negative count is taken as none.
    const auto count = std::min(static_cast<size_t>(std::max(frames, 0)), capacity);
    const auto padding = (capacity - count) * sampleBytes_;
    std::array<void*, kEffectChannels> pins{};
    for (size_t c = 0; c < stride; ++c)
        pins[c] = block.input[c];
    InterleavedToPins(input, stride, count, settings_.pinFormat, pins.data());
    // Blocks are reused, so without this the samples of an earlier block would follow a short one
    // into the effect. Zero bytes are silence in integer and floating-point formats alike. With
    // 1000 frames in pins of 1024 at 8 bytes, the last 192 bytes are cleared.
    if (padding > 0)
        for (size_t c = 0; c < stride; ++c)
            std::memset(block.input[c] + count * sampleBytes_, 0, padding);
}

void EffectRunner::RunBlock(PinBlock& block)
{
    RunBlocks(block, settings_.blockLength);
}

// Each Process call gets the next host block of the pins in place: no copy.
void EffectRunner::RunBlocks(PinBlock& block, int frames)
{
    const size_t blockLength = static_cast<size_t>(settings_.blockLength);
    const size_t capacity = PinFrames(block, sampleBytes_);
    const size_t wanted = std::min(static_cast<size_t>(std::max(frames, 1)), capacity);
    // Only whole host blocks are passed on, and one runs even for 0 frames. With a block length of
    // 1024 and pins of 2048, 1500 frames take two calls, at frames 0 and 1024, the second with its
    // tail of silence.
    for (size_t first = 0; first + blockLength <= capacity && first < wanted; first += blockLength) {
        const size_t offset = first * sampleBytes_;
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
            // Set anew for each call, as the offset moves and the caller may pass a different
            // block each time. Null hides a channel that is not owned from the effect.
            inputs_[c].data = Owns(c) ? block.input[c] + offset : nullptr;
            outputs_[c].data = Owns(c) ? block.output[c] + offset : nullptr;
        }
        host_.RunProcess(effect_, inputPointers_.data(), outputPointers_.data());
    }
}

void EffectRunner::FromPins(const PinBlock& block, int frames, double* output) const
{
    const auto stride = static_cast<size_t>(channels_);
    const auto count = std::min(static_cast<size_t>(std::max(frames, 0)), PinFrames(block, sampleBytes_));
    std::array<const void*, kEffectChannels> pins{};
    // Includes the channels that are not owned: their output is whatever the pin holds, which in
    // an in-place block is the input unless something else wrote to it.
    for (size_t c = 0; c < stride; ++c)
        pins[c] = block.output[c];
    PinsToInterleaved(pins.data(), stride, count, settings_.pinFormat, output);
}

void EffectRunner::Run(const double* input, double* output, int frames)
{
    ToPins(input, frames, ownBlock_);
    RunBlock(ownBlock_);
    FromPins(ownBlock_, frames, output);
}

// Does nothing when there is no effect, so it may be called repeatedly. Stop comes before the
// destruction and only for an effect that was started. The latency and the reported settings stay
// readable afterwards.
void EffectRunner::End()
{
    if (effect_ != nullptr) {
        if (running_)
            EffectSlots(effect_).Stop();
        host_.DestroyEffect(*module_, effect_);
    }
    running_ = false;
    effect_ = nullptr;
}

}  // namespace velmora::host
