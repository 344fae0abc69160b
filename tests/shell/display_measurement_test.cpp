// A host that runs Process on its own audio thread inside its exclusive
// section, as the real host does, while the display's thread measures the
// running filters and copies the analyser history through the effect's own
// bracket: the audio must be bit-identical to a run with no display at all.
// Also run under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "display/response_curves.h"
#include "host/exclusive_section.h"
#include "shell/plugin.h"

namespace velmora::testing {
namespace {

constexpr int32_t kHostBlock = 512;
constexpr int kBlocks = 120;

struct Setting {
    const char* name;
    int32_t algorithm;
    int32_t highCut;
    int32_t lowCut;
};

class AudioHost {
public:
    explicit AudioHost(const Setting& setting)
    {
        current_ = this;
        effect = new PlugIn(&Callback, 0, nullptr);
        effect->SetAlgorithm(setting.algorithm);
        effect->SetCutFilters(setting.highCut, setting.lowCut);
        std::mt19937 generator(9);
        std::uniform_real_distribution<double> gain(-18.0, 18.0);
        for (int32_t c = 0; c < kChannelCount; ++c) {
            double curve[kBandCount];
            for (double& g : curve)
                g = gain(generator);
            effect->SetCurve(curve, c);
        }
        effect->DesignChannels(redesign::kAllChannels);
        effect->Start();
        std::uniform_real_distribution<double> sample(-0.5, 0.5);
        for (int c = 0; c < kChannelCount; ++c) {
            in_[c].resize(static_cast<size_t>(kBlocks * kHostBlock));
            for (double& v : in_[c])
                v = sample(generator);
            out_[c].assign(in_[c].size(), 0.0);
        }
    }
    ~AudioHost()
    {
        effect->Stop();
        effect->DeletingDestructor(1);
        current_ = nullptr;
    }
    AudioHost(const AudioHost&) = delete;
    AudioHost& operator=(const AudioHost&) = delete;

    // Every block inside the host's section, as the host runs them.
    void RunAllBlocks()
    {
        PinBuffer inPins[kChannelCount];
        PinBuffer outPins[kChannelCount];
        PinBuffer* inputs[kChannelCount];
        PinBuffer* outputs[kChannelCount];
        for (int b = 0; b < kBlocks; ++b) {
            for (int c = 0; c < kChannelCount; ++c) {
                inPins[c] = {in_[c].data() + b * kHostBlock, format::kFloat64, 0, kHostBlock};
                outPins[c] = {out_[c].data() + b * kHostBlock, format::kFloat64, 0, kHostBlock};
                inputs[c] = &inPins[c];
                outputs[c] = &outPins[c];
            }
            section_.Enter();
            effect->Process(inputs, outputs, 0);
            section_.Leave();
            blocks.fetch_add(1);
            std::this_thread::yield();
        }
    }
    const std::vector<double>& Output(int c) const { return out_[c]; }
    std::vector<std::vector<double>> Outputs() const { return {std::begin(out_), std::end(out_)}; }

    PlugIn* effect = nullptr;
    std::atomic<int> blocks{0};

private:
    static int32_t Callback(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
    {
        AudioHost& host = *current_;
        switch (opcode) {
        case opcode::kEnterExclusive:
            host.section_.Enter();
            return 0;
        case opcode::kLeaveExclusive:
            host.section_.Leave();
            return 0;
        case opcode::kGetStreamValue:
            return a == kSelectPinValue ? 0 : 44100;
        case opcode::kGetPinFormat: {
            auto* format = reinterpret_cast<PinFormat*>(b);
            format->SetFormat(format::kFloat64);
            format->SetBlockLength(kHostBlock);
            return 0;
        }
        default:
            return 0;
        }
    }

    static inline AudioHost* current_ = nullptr;
    host::ExclusiveSection section_;
    std::vector<double> in_[kChannelCount];
    std::vector<double> out_[kChannelCount];
};

class DisplayWhileProcessing : public ::testing::TestWithParam<Setting> {};

TEST_P(DisplayWhileProcessing, AudioIsBitIdenticalToARunWithoutTheDisplay)
{
    // The host's callback knows one effect at a time: the reference run ends first.
    std::vector<std::vector<double>> expected;
    {
        AudioHost reference(GetParam());
        reference.RunAllBlocks();
        expected = reference.Outputs();
    }

    AudioHost measured(GetParam());
    // The audio starts with the display's first measurement, so that on a
    // loaded machine the blocks cannot all be done before the display runs.
    std::atomic<bool> displayStarted{false};
    std::thread audio([&] {
        while (!displayStarted.load())
            std::this_thread::yield();
        measured.RunAllBlocks();
    });
    // The display's thread: the "real" curve and an analyser frame of each
    // channel in turn, as often as it can while the audio runs.
    ResponseCurves curves(measured.effect->bandFrequency);
    curves.RebuildResponseGrid(measured.effect->algorithm, measured.effect->firLength);
    curves.SetDisplaySampleRate(44100.0);
    int measurements = 0;
    int channel = 0;
    do {
        displayStarted.store(true);
        EXPECT_GT(curves.Real(*measured.effect, channel, measured.effect->exclusive).count, 0);
        curves.AnalyserFrame(*measured.effect, channel, measured.effect->exclusive, {true, -80});
        ++measurements;
        channel = (channel + 1) % kChannelCount;
    } while (measured.blocks.load() < kBlocks);
    audio.join();
    EXPECT_GT(measurements, 0);
    for (int c = 0; c < kChannelCount; ++c)
        ASSERT_EQ(measured.Output(c), expected[static_cast<size_t>(c)]) << "channel " << c + 1;
}

INSTANTIATE_TEST_SUITE_P(Algorithms, DisplayWhileProcessing,
                         ::testing::Values(Setting{"Fir", 0, 0, 0}, Setting{"FirBothCuts", 0, 1, 1},
                                           Setting{"Biquad", 1, 0, 0}, Setting{"BiquadHighCut", 1, 1, 0}),
                         [](const ::testing::TestParamInfo<Setting>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmora::testing
