// A host that runs Process on its own audio thread, inside its exclusive
// section as the real host does, while a window or host thread changes every
// setting that resets or replaces what Process works on. A Process call that
// sees the effect's buffers, filters or switches replaced while it runs is
// flagged here; ThreadSanitizer (preset native-tsan) flags any access to
// shared state that the section does not order.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "host/exclusive_section.h"
#include "shell/plugin.h"

namespace velmora::testing {
namespace {

// Samples in every pin buffer; block lengths announced later must not exceed it.
constexpr int32_t kHostBlock = 1000;

// What a reset or a replacement changes and a running Process relies on.
struct ProcessView {
    int32_t sampleRate, firLength, firBlock, workLength, blockAligned, bypass, algorithm;
    // Four buffers shared by all channels come first, then five per channel, so channel c begins
    // at 4 + 5 * c: channel 1 owns slots 9 to 13.
    const void* pointers[4 + 5 * kChannelCount];

    // Copies settings and addresses but not what the buffers hold. Process may therefore write
    // samples and history without being flagged, while a buffer swapped for another shows up.
    static ProcessView Of(const PlugIn& e)
    {
        // The initializer fills the first four pointers and sets the rest to null; the loop then
        // adds those of each channel.
        ProcessView view{e.sampleRate,   e.firLength, e.firBlock,  e.workLength,
                         e.blockAligned, e.bypass,    e.algorithm, {e.inWork, e.outWork, e.firScratch, e.fftSpec}};
        for (int c = 0; c < kChannelCount; ++c) {
            const ChannelState& channel = e.channels[c];
            const void* own[5] = {channel.firHistory, channel.firKernel, channel.firOutput, channel.highCutFilter,
                                  channel.lowCutFilter};
            for (int i = 0; i < 5; ++i)
                view.pointers[4 + 5 * c + i] = own[i];
        }
        return view;
    }
    bool operator==(const ProcessView&) const = default;
};

// Plays the host: it owns the effect, the audio thread and the exclusive section, and answers the
// effect's callbacks. The thread that changes settings works through effect directly, and the
// audio thread reports back through the atomic counters.
class ThreadedHost {
public:
    ThreadedHost()
    {
        // Set before the effect is built, so that callbacks during construction already find their
        // host. Only one ThreadedHost may exist at a time.
        current_ = this;
        effect = new PlugIn(&Callback, 0, nullptr);
        for (int c = 0; c < kChannelCount; ++c) {
            in_[c].resize(kHostBlock);
            out_[c].resize(kHostBlock);
            // A sine of amplitude 0.5, with a different frequency for each channel, keeps the
            // input finite and bounded.
            for (int i = 0; i < kHostBlock; ++i)
                in_[c][static_cast<size_t>(i)] = 0.5 * std::sin(0.01 * (c + 1) * i);
            inPins_[c] = {in_[c].data(), format::kFloat64, 0, kHostBlock};
            outPins_[c] = {out_[c].data(), format::kFloat64, 0, kHostBlock};
            inputs_[c] = &inPins_[c];
            outputs_[c] = &outPins_[c];
        }
    }
    ~ThreadedHost()
    {
        // The effect goes first, while current_ still points to a host that can answer it. The
        // audio thread must have been joined by then.
        effect->DeletingDestructor(1);
        current_ = nullptr;
    }

    void StartAudio()
    {
        // Both snapshots and the output check lie inside the section, so a setter that respects
        // the section cannot change anything between them. A difference means that something was
        // replaced without it.
        audio_ = std::thread([this] {
            while (!stop_.load()) {
                section_.Enter();
                const ProcessView before = ProcessView::Of(*effect);
                effect->Process(inputs_, outputs_, 0);
                if (!(ProcessView::Of(*effect) == before))
                    overlaps.fetch_add(1);
                for (const std::vector<double>& out : out_)
                    for (double v : out)
                        if (!std::isfinite(v))
                            nonFinite.fetch_add(1);
                section_.Leave();
                // Counted after the section is left, so a waiting thread sees only finished
                // blocks.
                blocks.fetch_add(1);
                std::this_thread::yield();
            }
        });
    }
    void StopAudio()
    {
        stop_.store(true);
        audio_.join();
    }
    // Returns once the audio thread has run at least one more whole block.
    void WaitForABlock() const
    {
        // Two counts are needed because a block may already be running. With 10 seen, block 11 may
        // have begun before the change, but block 12 starts after it and runs completely.
        const int64_t seen = blocks.load();
        while (blocks.load() < seen + 2)
            std::this_thread::yield();
    }

    PlugIn* effect = nullptr;
    // Atomic because the callback reads it on whichever thread the effect calls from.
    std::atomic<int32_t> hostBlockLength{kHostBlock};
    std::atomic<int64_t> blocks{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> nonFinite{0};

private:
    static int32_t Callback(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
    {
        // The callback gets no pointer to the host, hence the static one.
        ThreadedHost& host = *current_;
        switch (opcode) {
        case opcode::kEnterExclusive:
            // Takes the same section the audio thread holds around Process; this is what makes a
            // setter wait for the running block.
            host.section_.Enter();
            return 0;
        case opcode::kLeaveExclusive:
            host.section_.Leave();
            return 0;
        case opcode::kGetStreamValue:
            // Selects no pin, and answers 44100 to every other stream value.
            return a == kSelectPinValue ? 0 : 44100;
        case opcode::kGetPinFormat: {
            auto* format = reinterpret_cast<PinFormat*>(b);
            format->SetFormat(format::kFloat64);
            format->SetBlockLength(host.hostBlockLength.load());
            return 0;
        }
        case opcode::kWriteChunk: {
            const auto* bytes = reinterpret_cast<const uint8_t*>(b);
            host.chunk_.insert(host.chunk_.end(), bytes, bytes + a);
            return 0;
        }
        case opcode::kReadChunk: {
            // Hands out at most what is left of the chunk: with 10 bytes stored and 8 read, a
            // request for 4 returns 2.
            const size_t count = std::min(static_cast<size_t>(a), host.chunk_.size() - host.chunkRead_);
            std::copy_n(host.chunk_.begin() + static_cast<std::ptrdiff_t>(host.chunkRead_), count,
                        reinterpret_cast<uint8_t*>(b));
            host.chunkRead_ += count;
            return static_cast<int32_t>(count);
        }
        default:
            return 0;
        }
    }

public:
    void SaveAndLoadState()
    {
        // Emptied and rewound, so that LoadState reads exactly what this SaveState wrote.
        chunk_.clear();
        chunkRead_ = 0;
        effect->SaveState();
        effect->LoadState();
    }

private:
    static inline ThreadedHost* current_ = nullptr;
    host::ExclusiveSection section_;
    std::thread audio_;
    std::atomic<bool> stop_{false};
    std::vector<double> in_[kChannelCount];
    std::vector<double> out_[kChannelCount];
    PinBuffer inPins_[kChannelCount];
    PinBuffer outPins_[kChannelCount];
    PinBuffer* inputs_[kChannelCount];
    PinBuffer* outputs_[kChannelCount];
    // Touched only by the thread that changes settings.
    std::vector<uint8_t> chunk_;
    size_t chunkRead_ = 0;
};

int32_t Int(int32_t value)
{
    return value;
}

// Runs every change while audio is running and lets a whole block pass after each one, so that
// both the change itself and the state it leaves behind meet a Process call.
TEST(Concurrency, NoResetOrReplacementOverlapsARunningProcess)
{
    ThreadedHost host;
    PlugIn& effect = *host.effect;
    // Started before the audio thread exists, so the first block already finds a running effect.
    effect.Start();
    host.StartAudio();
    const std::function<void(int)> changes[] = {
        [&](int i) {
            // Alternates between 0 and 1, so each round really changes the setting.
            int32_t v = Int(i % 2);
            effect.SetParameter(parameter::kBypass, &v, 0);
        },
        [&](int i) {
            int32_t v = Int(i % 2);
            effect.SetParameter(parameter::kMute, &v, 0);
        },
        [&](int i) {
            double v = (i % 7) - 3.0;
            effect.SetParameter(parameter::kMasterGain, &v, 0);
        },
        [&](int i) {
            int32_t v = Int((i / 2) % 2);
            effect.SetParameter(parameter::kAlgorithm, &v, 0);
        },
        [&](int i) {
            // Steps through 256, 512 and 1024, so each round asks for another size.
            int32_t v = 256 << (i % 3);
            effect.SetParameter(parameter::kFirResolution, &v, 0);
        },
        [&](int i) { effect.SetSampleRate(i % 2 == 0 ? 48000 : 44100, 1); },
        [&](int i) { effect.SetCutFilters(i % 2, (i / 2) % 2); },
        [&](int i) { effect.channels[i % kChannelCount].channelBypass = i % 2; },
        [&](int i) {
            // Raises a different band each round and leaves the others flat, so that no curve
            // equals the one before.
            EqCurve curve{};
            curve[static_cast<size_t>(i % kBandCount)] = 6.0;
            effect.SetParameter(parameter::kCurve, curve.data(), 0);
        },
        [&](int i) {
            PinFormat format{};
            format.SetFormat(format::kFloat64);
            format.SetBlockLength(i % 2 == 0 ? 512 : kHostBlock);
            // Stored before the effect is told, so that a format query made during the call
            // already gets the new length. Both lengths, 512 and 1000, fit the pin buffers.
            host.hostBlockLength.store(format.BlockLength());
            effect.SetParameter(parameter::kPinType, &format, 0);
        },
        [&](int) { host.SaveAndLoadState(); },
        [&](int) {
            // Stops and restarts the effect while the audio thread goes on calling Process, so
            // blocks may also fall between the two calls.
            effect.Stop();
            effect.Start();
        },
    };
    // Six rounds go through the three resolutions twice and reach both values of the settings that
    // change only every second round.
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& change : changes) {
            change(round);
            host.WaitForABlock();
        }
    }
    // Joins the audio thread first, so that the final Stop has no Process beside it and the
    // counters are final.
    host.StopAudio();
    effect.Stop();
    EXPECT_EQ(host.overlaps.load(), 0) << "a Process call saw a reset or a replacement";
    EXPECT_EQ(host.nonFinite.load(), 0);
}

}  // namespace
}  // namespace velmora::testing
