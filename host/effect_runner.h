#pragma once

// Drives one effect through a whole run exactly as the real host does: load,
// register the properties, write the parameters in their representations,
// start with the host's block length and pin format, run blocks inside the
// exclusive section, stop, unload.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/equalizer_state.h"
#include "engine/fir_length.h"
#include "host/host.h"
#include "host/pin_memory.h"
#include "host/pin_samples.h"
#include "host/state_chunk.h"

namespace velmora::host {

struct EffectSettings {
    int32_t algorithm = algorithm::kFir;
    int32_t firLength = kFirLengthDefault;
    std::array<CurveDb, kEffectChannels> curvesDb{};
    double masterGainDb = 0.0;
    bool mute = false;
    bool bypass = false;
    bool highCut = false;
    bool lowCut = false;
    int32_t blockLength = 1024;
    PinSampleFormat pinFormat = PinSampleFormat::kFloat64;
};

// The delay from input to output in samples for these settings.
int64_t LatencySamples(const EffectSettings& settings);
// The host's configuration for a run at this rate with these settings.
HostConfig HostConfigFor(const EffectSettings& settings, int32_t sampleRate);
// A chunk holding the settings' curves and cut filters, with no presets,
// groups or display switches.
std::vector<uint8_t> BuildChunk(const EffectSettings& settings);

// One block's pin samples in the pins' own representation, for the six
// input and six output pins, pinBytes each; unused pins are null. All of
// them lie in memory, zeroed when the block is made.
struct PinBlock {
    std::array<uint8_t*, kEffectChannels> input{};
    std::array<uint8_t*, kEffectChannels> output{};
    size_t pinBytes = 0;
    PinMemory memory;

    bool Empty() const { return pinBytes == 0; }
};

// The pin blocks of a ring of slots in one piece of memory. Each slot's
// output pins are its input pins: the effect reads a block's input before it
// writes that block's output (in-place pins), so the ring needs half the
// memory and the samples stay where the decoder left them.
struct PinRing {
    PinMemory memory;
    std::vector<PinBlock> slots;  // their own memory is empty
};

class EffectRunner {
public:
    EffectRunner() = default;
    EffectRunner(const EffectRunner&) = delete;
    EffectRunner& operator=(const EffectRunner&) = delete;
    ~EffectRunner();

    // Work on the effect after the settings are applied and before Start;
    // false with a reason ends the run there.
    using Preparation = std::function<bool(Host& host, const EffectSlots& effect, std::string* error)>;

    // Makes the effect from the opened plug-in (which must outlive the run)
    // and brings it to running state; false with a reason otherwise.
    bool Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate, int channels,
               std::string* error, const Preparation& prepare = {});
    // One block: frames (at most the block length) of interleaved samples at
    // full scale 1.0, channels wide, to the pins, through Process, and back
    // into output. Allocates nothing; a short block is padded with silence.
    void Run(const double* input, double* output, int frames);

    // The same in three steps, so that the conversions can run on other
    // threads than Process: ToPins and FromPins touch only the block given.
    // A pin block holds one host block, or with MakePinBlock(frames) a run of
    // whole host blocks (frames rounded up to a multiple of the block length)
    // that RunBlocks hands to Process one block after the other; ToPins pads
    // whatever the frames leave of the pins with silence.
    PinBlock MakePinBlock() const;
    PinBlock MakePinBlock(int frames) const;
    // slots in-place pin blocks of MakePinBlock(frames)'s length.
    PinRing MakeInPlacePinRing(int slots, int frames) const;
    void ToPins(const double* input, int frames, PinBlock& block) const;
    void RunBlock(PinBlock& block);
    void RunBlocks(PinBlock& block, int frames);
    void FromPins(const PinBlock& block, int frames, double* output) const;
    // Only channels [first, end) reach the effect; the other pins carry no
    // data, as the pins beyond the file's channels do. All channels unless
    // told; the conversions always cover every channel of the file.
    void OwnChannels(int first, int end);
    // The curves of the channels this instance does not own are left flat,
    // which spares their designs: for an instance whose setting nobody reads
    // back. The preparation still gives every channel what it gives.
    void SkipCurvesOfOtherChannels() { curvesOfOthers_ = false; }
    // Stop and UnLoadEffect.
    void End();
    // The host's window the next Begin makes the effect with (LoadEffect's
    // parent); none unless told.
    void SetParentWindow(NativeWindow parent) { parent_ = parent; }

    Host& HostSide() { return host_; }
    // The running effect; null before Begin and after End.
    EffectSlots Effect() const { return EffectSlots(effect_); }
    // Latency as the effect reports its settings back (GetParameter).
    int64_t Latency() const { return latency_; }
    // The settings as the effect reports them once it runs: algorithm,
    // resolution, master gain, mute, bypass and the cut filters.
    const EffectSettings& Reported() const { return reported_; }

private:
    void ApplySettings();
    void ApplyCutFilters();
    void ReadBackSettings(bool prepared);
    int32_t ReadBackInt(int32_t index, int32_t fallback) const;
    bool Owns(size_t channel) const;
    static size_t PinFrames(const PinBlock& block, size_t sampleBytes);
    // Bytes of one pin of a block of whole host blocks holding frames.
    size_t PinBytesFor(int frames) const;

    const PluginModule* module_ = nullptr;
    NativeWindow parent_ = nullptr;
    Host host_;
    void* effect_ = nullptr;
    bool running_ = false;
    EffectSettings settings_;
    EffectSettings reported_;
    int channels_ = 0;
    int ownedFirst_ = 0;
    int ownedEnd_ = kEffectChannels;
    bool curvesOfOthers_ = true;
    size_t sampleBytes_ = 0;
    int64_t latency_ = 0;
    PinBlock ownBlock_;
    std::array<PinBuffer, kEffectChannels> inputs_{};
    std::array<PinBuffer, kEffectChannels> outputs_{};
    std::array<PinBuffer*, kEffectChannels> inputPointers_{};
    std::array<PinBuffer*, kEffectChannels> outputPointers_{};
};

}  // namespace velmora::host
