// The host writes parameters, changes the stream and reloads its saved chunk
// on a thread of its own while the editor's window belongs to the test's
// thread. What reaches the editor from the host's thread is posted to its
// window and shown there: no message is delivered on the host's thread, the
// host's calls never wait for the window, and once the window's loop has run
// the editor shows the host's last setting. ThreadSanitizer (preset
// native-tsan) flags any access the posting leaves unordered.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "host/host.h"
#include "shell/plugin.h"
#include "tests/editor/hosted_editor_test.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/window_class.h"

namespace velmora::testing {
namespace {

using namespace platform;

constexpr int kRounds = 24;
constexpr WParam kAnalyserTimer = 1;
constexpr int32_t kHostBlock = 1024;
constexpr double kLastGainDb = 4.5;
constexpr int32_t kLastChannel = 3;
constexpr int32_t kLastRate = 48000;

double LastCurveDb(int band)
{
    return 0.5 * band - 7.0;
}

class HostThreadEditorTest : public HostedEditorTest {
protected:
    void SetUp() override
    {
        HostedEditorTest::SetUp();
        windowThread_ = std::this_thread::get_id();
        headless::SetMessageSpy([this](const headless::MessageRecord& record) {
            if (std::this_thread::get_id() != windowThread_)
                foreignDeliveries.fetch_add(1);
            if (record.message == wm::Timer && record.wparam == kAnalyserTimer)
                analyserTicks.fetch_add(1);
        });
        OpenEffect();
    }

    void SetInt(int32_t index, int32_t value) { effect->SetParameter(index, &value, 0); }

    // Every routine that reaches the editor, as a property sheet and a
    // project would call them, ending on a known setting.
    void HostWrites()
    {
        for (int round = 0; round < kRounds; ++round) {
            SetInt(parameter::kBypass, round % 2);
            SetInt(parameter::kLinkBands, 1 - round % 2);
            double gainDb = -6.0 + 0.5 * round;
            effect->SetParameter(parameter::kMasterGain, &gainDb, 0);
            SetInt(parameter::kCurrentChannel, 1 + round % kChannelCount);
            double curve[kBandCount];
            for (int band = 0; band < kBandCount; ++band)
                curve[band] = (band + round) % 13 - 6.0;
            effect->SetParameter(parameter::kCurve, curve, 0);
            SetInt(parameter::kViewBars, round % 2);
            SetInt(parameter::kFftFloor, -80 - round);
            if (round % 6 == 0)
                SetInt(parameter::kPreset, round % 4);
            if (round % 8 == 0)
                SetInt(parameter::kAlgorithm, 1 - effect->algorithm);
            if (round % 4 == 0)
                SaveAndLoadState();
            effect->SetSampleRate(round % 2 == 0 ? 44100 : 32000, kSelectSampleRate);
        }
        SetInt(parameter::kBypass, 1);
        SetInt(parameter::kLinkBands, 0);
        double gainDb = kLastGainDb;
        effect->SetParameter(parameter::kMasterGain, &gainDb, 0);
        SetInt(parameter::kCurrentChannel, kLastChannel);
        double curve[kBandCount];
        for (int band = 0; band < kBandCount; ++band)
            curve[band] = LastCurveDb(band);
        effect->SetParameter(parameter::kCurve, curve, 0);
        // Linked bands would have shifted the whole curve with each band.
        SetInt(parameter::kLinkBands, 1);
        SetInt(parameter::kViewBars, 1);
        effect->SetSampleRate(kLastRate, kSelectSampleRate);
    }

    void SaveAndLoadState()
    {
        host.Chunk().Clear();
        effect->SaveState();
        host.Chunk().Rewind();
        effect->LoadState();
    }

    void ExpectTheLastSetting()
    {
        EXPECT_EQ(editor->bypassButton->state, 1);
        EXPECT_EQ(editor->linkButton->state, 1);
        EXPECT_STREQ(editor->display->GainLine()->text, "4.5");
        for (int k = 0; k < kChannelCount; ++k)
            EXPECT_EQ(editor->channelButtons[k]->state,
                      k == kLastChannel - 1 ? channel_button::kCurrent : channel_button::kNormal)
                << "channel " << k + 1;
        for (int band = 0; band < kBandCount; ++band) {
            EXPECT_EQ(editor->bandSliders[band]->value, static_cast<float>(LastCurveDb(band))) << band;
            char shown[16];
            std::snprintf(shown, sizeof shown, "%.1f", LastCurveDb(band));
            EXPECT_STREQ(editor->display->ValueLine(band)->text, shown) << band;
        }
        EXPECT_EQ(editor->display->Curve(1)->visible, 1) << "the band bars";
        EXPECT_EQ(editor->rate, static_cast<double>(kLastRate));
        EXPECT_EQ(foreignDeliveries.load(), 0) << "messages delivered on the host's thread";
    }

    std::atomic<int> foreignDeliveries{0};
    std::atomic<int> analyserTicks{0};

private:
    std::thread::id windowThread_;
};

// The window's thread runs no loop until the host's thread is done: a call
// that waited for the window would never return.
TEST_F(HostThreadEditorTest, HostCallsNeverWaitForTheWindow)
{
    std::thread hostThread([this] { HostWrites(); });
    hostThread.join();
    EXPECT_EQ(foreignDeliveries.load(), 0);
    headless::Pump();
    ExpectTheLastSetting();
}

TEST_F(HostThreadEditorTest, HostCallsWhileTheWindowRunsItsLoop)
{
    std::atomic<bool> done{false};
    std::thread hostThread([this, &done] {
        HostWrites();
        done.store(true);
    });
    int handled = 0;
    while (!done.load()) {
        handled += headless::Pump();
        std::this_thread::yield();
    }
    hostThread.join();
    headless::Pump();
    EXPECT_GT(handled, 0) << "the window handled nothing while the host wrote";
    ExpectTheLastSetting();
}

// Three threads as a real host has them: the host's thread starts the effect,
// writes the parameters and stops it; the audio thread runs Process inside
// the host's exclusive section meanwhile; the window's thread runs its loop
// with the analyser on, its 120 ms timer ticking on the virtual clock, so
// each tick copies the output history and draws a frame.
TEST_F(HostThreadEditorTest, HostAndAudioThreadsWhileTheAnalyserRuns)
{
    editor->display->SetSwitches(1, 0, 0, 1);
    std::vector<double> samples[kChannelCount];
    PinBuffer inPins[kChannelCount];
    PinBuffer outPins[kChannelCount];
    PinBuffer* inputs[kChannelCount];
    PinBuffer* outputs[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
        samples[c].resize(2 * kHostBlock);
        for (int i = 0; i < kHostBlock; ++i)
            samples[c][static_cast<std::size_t>(i)] = 0.3 * std::sin(0.05 * (c + 1) * i);
        inPins[c] = {samples[c].data(), format::kFloat64, 0, kHostBlock};
        outPins[c] = {samples[c].data() + kHostBlock, format::kFloat64, 0, kHostBlock};
        inputs[c] = &inPins[c];
        outputs[c] = &outPins[c];
    }
    std::atomic<bool> started{false};
    std::atomic<bool> stopAudio{false};
    std::atomic<bool> done{false};
    std::thread audioThread([&] {
        while (!started.load())
            std::this_thread::yield();
        while (!stopAudio.load()) {
            host.RunProcess(effect, inputs, outputs);
            std::this_thread::yield();
        }
    });
    std::thread hostThread([&] {
        effect->Start();
        started.store(true);
        HostWrites();
        stopAudio.store(true);
        audioThread.join();
        effect->Stop();
        done.store(true);
    });
    while (!done.load()) {
        headless::AdvanceClock(120);
        std::this_thread::yield();
    }
    hostThread.join();
    headless::Pump();
    ExpectTheLastSetting();
    EXPECT_GT(analyserTicks.load(), 0) << "the analyser never ran while the audio did";
    EXPECT_EQ(headless::LiveObjects().timers, 0) << "the analyser's timer outlived Stop";
}

}  // namespace
}  // namespace velmora::testing
