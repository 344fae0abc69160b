// The processing matrix: sample rates × host blocks × pin formats × both
// algorithms × cut filters off and on. Every case runs the test signal and
// then silence through one fresh effect and checks the outputs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/validate/check_table.h"
#include "host/validate/effect_setup.h"
#include "host/validate/levels.h"
#include "host/validate/test_signal.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kProcessingGroup = "processing";

// startBlock is what the host reports at Start; runBlock what it then gives.
struct BlockPlan {
    int32_t startBlock;
    int32_t runBlock;
};

constexpr int32_t kRates[] = {8000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};
constexpr BlockPlan kBlocks[] = {{1, 1},       {17, 17},     {64, 64},       {512, 512}, {1000, 1000},
                                 {4096, 4096}, {8192, 8192}, {10000, 10000}, {512, 1500}};
constexpr PinSampleFormat kFormats[] = {PinSampleFormat::kInt8, PinSampleFormat::kInt16, PinSampleFormat::kInt32,
                                        PinSampleFormat::kFloat32, PinSampleFormat::kFloat64};
constexpr int kAlgorithms = 2;
constexpr int kCutSettings = 2;
constexpr int kMatrixSize =
    static_cast<int>(std::size(kBlocks) * std::size(kRates) * std::size(kFormats)) * kAlgorithms * kCutSettings;
constexpr int32_t kFirLength = 4096;
// Channels 3..5 share one buffer for input and output.
constexpr unsigned kInPlaceChannels = 0x38;
// IIR tails (the band filters, the cut filters) fall below -200 dB of full
// scale, where the effect cuts them, within this: a +9 dB band at 24.8 Hz
// takes about 4 s. The FIR path has no tail beyond its length.
constexpr double kIirTailSeconds = 10.0;

struct MatrixCase {
    int32_t rate;
    BlockPlan blocks;
    PinSampleFormat format;
    int32_t algorithm;
    bool cuts;
};

// Case i of the full matrix, digit by digit.
MatrixCase CaseOf(int index)
{
    MatrixCase c;
    c.blocks = kBlocks[static_cast<size_t>(index) % std::size(kBlocks)];
    index /= static_cast<int>(std::size(kBlocks));
    c.rate = kRates[static_cast<size_t>(index) % std::size(kRates)];
    index /= static_cast<int>(std::size(kRates));
    c.format = kFormats[static_cast<size_t>(index) % std::size(kFormats)];
    index /= static_cast<int>(std::size(kFormats));
    c.algorithm = index % kAlgorithms;
    c.cuts = (index / kAlgorithms) % kCutSettings == 1;
    return c;
}

std::string CaseName(const MatrixCase& c)
{
    char text[160];
    std::snprintf(text, sizeof text, "%d Hz, block %d%s, %s, %s%s", c.rate, c.blocks.runBlock,
                  c.blocks.runBlock != c.blocks.startBlock ? " (started with 512)" : "", PinSampleFormatName(c.format),
                  c.algorithm == algorithm::kFir ? "FIR 4096" : "biquad", c.cuts ? ", cut filters" : "");
    return text;
}

// The host rounds to an integer pin's scale on the way in.
double PinScale(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8:
        return 128.0;
    case PinSampleFormat::kInt16:
        return 32768.0;
    case PinSampleFormat::kInt32:
        return 2147483648.0;
    case PinSampleFormat::kFloat32:
    case PinSampleFormat::kFloat64:
        return 0.0;
    }
    return 0.0;
}

// One LSB of an integer pin (the effect truncates toward zero), the
// rounding of a float pin.
double Tolerance(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8:
        return 1.0 / 128.0 + 1e-9;
    case PinSampleFormat::kInt16:
        return 1.0 / 32768.0 + 1e-9;
    case PinSampleFormat::kInt32:
        return 1.0 / 2147483648.0 + 1e-9;
    case PinSampleFormat::kFloat32:
        return 1e-6;
    case PinSampleFormat::kFloat64:
        return 1e-9;
    }
    return 1e-9;
}

struct CaseResult {
    bool finite = true;
    bool inputsKept = true;
    bool inPlaceSame = true;
    bool silent = true;
    int64_t silentAfterFrames = -1;  // frames after the input went silent
    bool delayOk = true;
    int64_t measuredLatency = -1;
    std::string delayFault;
};

struct Rows {
    Check finite{kProcessingGroup, "no NaN or infinity out"};
    Check inputs{kProcessingGroup, "input pins unchanged"};
    Check inPlace{kProcessingGroup, "in-place pins give the separate pins' output"};
    Check silence{kProcessingGroup, "silence in gives silence out after the tail"};
    Check latency{kProcessingGroup, "measured latency equals the derived latency"};
};

class CaseRunner {
public:
    explicit CaseRunner(const MatrixCase& matrixCase) : case_(matrixCase) {}

    CaseResult Run(const PluginModule& module)
    {
        HostConfig config;
        config.sampleRate = case_.rate;
        config.blockLength = case_.blocks.startBlock;
        config.pinFormatBits = PinFormatBits(case_.format);
        config.sampleType = case_.format == PinSampleFormat::kInt32 ? kSampleTypeInt32 : 0;
        ValidationEffect effect(module, config);
        EffectSettings settings = Settings();
        ApplySettings(effect, settings);
        effect.Start();
        derivedLatency_ = LatencySamples(settings);
        RunSignal(effect);
        RunSilence(effect);
        effect.Stop();
        CheckDelay();
        return result_;
    }

    int64_t DerivedLatency() const { return derivedLatency_; }

private:
    double AsOnThePin(double sample) const
    {
        const double scale = PinScale(case_.format);
        if (case_.format == PinSampleFormat::kFloat32)
            return static_cast<float>(sample);
        return scale == 0.0 ? sample : std::nearbyint(sample * scale) / scale;
    }

    EffectSettings Settings() const
    {
        EffectSettings settings;
        settings.algorithm = case_.algorithm;
        settings.firLength = kFirLength;
        settings.highCut = case_.cuts;
        settings.lowCut = case_.cuts;
        settings.blockLength = case_.blocks.startBlock;
        settings.pinFormat = case_.format;
        // Channels 0 and 3 stay flat, so that their output is the input
        // delayed; the others equalize.
        for (int c : {1, 2, 4, 5})
            settings.curvesDb[static_cast<size_t>(c)] = ZigzagCurve();
        return settings;
    }

    void Note(const BlockFaults& faults, const ChannelBlock& output)
    {
        result_.finite = result_.finite && !faults.nonFinite;
        result_.inputsKept = result_.inputsKept && !faults.inputChanged;
        // Bit for bit, so that a NaN on both sides is the same output.
        const size_t bytes = static_cast<size_t>(output.frames) * sizeof(double);
        for (int c = 0; c < 3; ++c)
            result_.inPlaceSame =
                result_.inPlaceSame && std::memcmp(output.Channel(c), output.Channel(c + 3), bytes) == 0;
    }

    void RunSignal(ValidationEffect& effect)
    {
        const int64_t block = case_.blocks.runBlock;
        const int64_t wanted = std::max<int64_t>(3 * block, derivedLatency_ + 2 * kFirLength);
        signalFrames_ = (wanted + block - 1) / block * block;
        ChannelBlock input;
        ChannelBlock output;
        for (int64_t frame = 0; frame < signalFrames_; frame += block) {
            FillSignal(&input, static_cast<int>(block), frame, signalFrames_);
            Note(effect.Run(input, &output, kInPlaceChannels), output);
            for (int i = 0; i < block; ++i)
                impulseIn_.push_back(AsOnThePin(input.Channel(0)[i]));
            impulseOut_.insert(impulseOut_.end(), output.Channel(0), output.Channel(0) + block);
        }
    }

    // Silence until every output has stayed exactly zero for a stretch as
    // long as the FIR and a block, within the longest tail allowed.
    void RunSilence(ValidationEffect& effect)
    {
        const int64_t block = case_.blocks.runBlock;
        const bool iir = case_.algorithm == algorithm::kBiquad || case_.cuts;
        const int64_t tail =
            derivedLatency_ + kFirLength + (iir ? static_cast<int64_t>(kIirTailSeconds * case_.rate) : 0);
        const int64_t quietWanted = std::max<int64_t>(block, 2 * kFirLength);
        ChannelBlock input;
        input.Resize(static_cast<int>(block));
        ChannelBlock output;
        int64_t quiet = 0;
        int64_t lastSound = 0;
        for (int64_t done = 0; quiet < quietWanted && done < tail + quietWanted; done += block) {
            Note(effect.Run(input, &output, kInPlaceChannels), output);
            bool zero = true;
            for (double sample : output.samples)
                zero = zero && sample == 0.0;
            quiet = zero ? quiet + block : 0;
            if (!zero)
                lastSound = done + block;
        }
        result_.silent = quiet >= quietWanted;
        result_.silentAfterFrames = lastSound;
    }

    // Channel 0 is flat: its output must be its input moved by the derived
    // latency, the impulse at frame 0 landing exactly there. The cut
    // filters shift the phase, so they are left out of this one.
    void CheckDelay()
    {
        if (case_.cuts)
            return;
        const auto peak = std::max_element(impulseOut_.begin(), impulseOut_.end(),
                                           [](double a, double b) { return std::fabs(a) < std::fabs(b); });
        result_.measuredLatency = peak - impulseOut_.begin();
        const double tolerance = Tolerance(case_.format);
        const auto latency = static_cast<size_t>(derivedLatency_);
        for (size_t t = 0; t < impulseOut_.size() && result_.delayFault.empty(); ++t) {
            const double expected = t < latency ? 0.0 : impulseIn_[t - latency];
            if (std::fabs(impulseOut_[t] - expected) > tolerance) {
                char text[160];
                std::snprintf(text, sizeof text, "frame %zu is %.9g, the input delayed by %lld gives %.9g", t,
                              impulseOut_[t], static_cast<long long>(derivedLatency_), expected);
                result_.delayFault = text;
            }
        }
        result_.delayOk = result_.delayFault.empty() && result_.measuredLatency == derivedLatency_;
    }

    MatrixCase case_;
    int64_t derivedLatency_ = 0;
    int64_t signalFrames_ = 0;
    std::vector<double> impulseIn_;
    std::vector<double> impulseOut_;
    CaseResult result_;
};

void Record(Rows& rows, const MatrixCase& c, const CaseRunner& runner, const CaseResult& result)
{
    const std::string name = CaseName(c);
    rows.finite.Case(result.finite, name);
    rows.inputs.Case(result.inputsKept, name);
    rows.inPlace.Case(result.inPlaceSame, name);
    rows.silence.CaseLazy(result.silent, [&] {
        return name + ": still sounding " + std::to_string(result.silentAfterFrames) +
               " frames after the input went silent";
    });
    if (!c.cuts)
        rows.latency.CaseLazy(result.delayOk, [&] {
            return name + ": derived " + std::to_string(runner.DerivedLatency()) + ", measured " +
                   std::to_string(result.measuredLatency) +
                   (result.delayFault.empty() ? std::string() : "; " + result.delayFault);
        });
}

}  // namespace

void CheckProcessing(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    const auto started = Clock::now();
    const int cases = ForLevel<int>(options.level, {9, 45, 180, 480, kMatrixSize});
    Rows rows;
    double longestTailSeconds = 0.0;
    for (int k = 0; k < cases; ++k) {
        // Evenly spread over the full matrix.
        const MatrixCase c = CaseOf(static_cast<int>(static_cast<int64_t>(k) * kMatrixSize / cases));
        CaseRunner runner(c);
        const CaseResult result = runner.Run(module);
        Record(rows, c, runner, result);
        if (result.silent)
            longestTailSeconds = std::max(longestTailSeconds, static_cast<double>(result.silentAfterFrames) / c.rate);
    }
    const double seconds = SecondsSince(started);
    for (Check* check : {&rows.finite, &rows.inputs, &rows.inPlace, &rows.silence, &rows.latency}) {
        check->Note(std::to_string(cases) + " of the " + std::to_string(kMatrixSize) + " cases");
        if (check == &rows.silence) {
            char longest[64];
            std::snprintf(longest, sizeof longest, "; the longest tail %.2f s", longestTailSeconds);
            check->Note(std::to_string(cases) + " of the " + std::to_string(kMatrixSize) + " cases" + longest);
        }
        table.Add(check->Finish(seconds));
    }
}

}  // namespace velmora::host::validate
