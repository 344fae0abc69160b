#pragma once

// A response display hosted in a plain parent window over a test equalizer,
// as the editor will host it: the host side records what the display asks
// of the effect.

#include <memory>
#include <vector>

#include "display/display_host.h"
#include "display/display_velmora.h"
#include "tests/engine/engine_fixture.h"
#include "tests/widgets/notification_parent.h"

namespace velmora::testing {

class TestDisplayHost final : public DisplayHost {
public:
    explicit TestDisplayHost(TestEqualizer& equalizer) : eq(equalizer) {}
    EqualizerState& Equalizer() override { return eq.state(); }
    ExclusiveBracket& Bracket() override { return eq.bracket; }
    int32_t CurrentIndex() override { return currentIndex; }
    bool Running() override { return running; }
    int32_t FftFloorDb() override { return fftFloorDb; }
    int32_t ViewBars() override { return viewBars; }
    double MasterGainDb() override { return masterGainDb; }
    void SetMasterGain(double gainDb) override
    {
        gainCalls.push_back(gainDb);
        masterGainDb = gainDb;
    }

    TestEqualizer& eq;
    int32_t currentIndex = 0;
    bool running = false;
    int32_t fftFloorDb = -80;
    int32_t viewBars = 0;
    double masterGainDb = 0.0;
    std::vector<double> gainCalls;
};

struct DisplaySetting {
    int32_t algorithm = algorithm::kFir;
    int32_t firLength = 4096;
    int32_t sampleRate = 44100;
    int32_t viewBars = 0;
};

// The equalizer, the host, a parent window at (100, 100) and the display in it.
class HostedDisplay {
public:
    explicit HostedDisplay(const DisplaySetting& setting = {});
    ~HostedDisplay();
    HostedDisplay(const HostedDisplay&) = delete;
    HostedDisplay& operator=(const HostedDisplay&) = delete;

    // Runs `signal` through channel 0 in 512-sample blocks, as Process does.
    void Play(const std::vector<double>& signal);

    TestEqualizer eq;
    TestDisplayHost host{eq};
    NotificationParent parent{100, 100, 490, 160};
    std::unique_ptr<DisplayVelmora> display;
};

// Test signals at full scale 32768 (the effect's default scale).
std::vector<double> SineSignal(double hz, double sampleRate, size_t length, double amplitude);
std::vector<double> PinkNoise(size_t length, unsigned seed, double amplitude);

}  // namespace velmora::testing
