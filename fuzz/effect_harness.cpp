/*
 * Runs an effect against a stub host, so that a fuzz target can load something into it and have
 * its state and output checked. The host callback is a plain function with no harness at hand, so
 * the chunk it serves sits in variables shared by the whole process: one harness can load at a
 * time, and SetChunk has to come before LoadState. The targets check the state first, then the
 * processing.
 */
#include "fuzz/effect_harness.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"

namespace velmora::fuzzing {

namespace {
constexpr int32_t kBlockLength = 512;

const uint8_t* chunkData = nullptr;
size_t chunkSize = 0;
size_t chunkRead = 0;

int32_t Answer(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
{
    switch (opcode) {
    case opcode::kGetStreamValue: return a == kSelectPinValue ? 0 : 48000;
    case opcode::kGetPinFormat: {
        auto* format = reinterpret_cast<PinFormat*>(b);
        format->SetFormat(format::kFloat64);
        format->SetBlockLength(kBlockLength);
        return 0;
    }
    case opcode::kReadChunk: {
        // A request past the end gets what is left, then 0: a chunk of 10 bytes read 4 at a time
        // gives 4, 4, 2, 0.
        const size_t count = std::min(static_cast<size_t>(a), chunkSize - chunkRead);
        if (count > 0)
            std::memcpy(reinterpret_cast<void*>(b), chunkData + chunkRead, count);
        chunkRead += count;
        return static_cast<int32_t>(count);
    }
    default: return 0;
    }
}
}  // namespace

EffectHarness::EffectHarness() : effect_(new PlugIn(&Answer, 0, nullptr)) {}

EffectHarness::~EffectHarness()
{
    effect_->DeletingDestructor(1);
}

void EffectHarness::SetChunk(const uint8_t* data, size_t size)
{
    chunkData = data;
    chunkSize = size;
    // Rewinds, so that the same chunk set again is served from its first byte. The bytes are not
    // copied and must outlive the load.
    chunkRead = 0;
}

void EffectHarness::CheckInvariants()
{
    const PlugIn& e = *effect_;
    for (const ChannelState& channel : e.channels) {
        for (double gain : channel.curve)
            FUZZ_CHECK(std::isfinite(gain) && gain >= -18.0 && gain <= 18.0);
        FUZZ_CHECK(channel.dirty == 0);
    }
    FUZZ_CHECK(e.currentChannel >= 1 && e.currentChannel <= kChannelCount);
    FUZZ_CHECK(e.currentIndex == e.currentChannel - 1);
    FUZZ_CHECK(e.algorithm == 0 || e.algorithm == 1);
    FUZZ_CHECK(e.firLength >= kFirLengthMin && e.firLength <= kFirLengthMax);
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1536 & 1535
    // is 1024.
    FUZZ_CHECK((e.firLength & (e.firLength - 1)) == 0 && e.firBlock == 2 * e.firLength);
    const double gainDb = e.masterGainDb;
    FUZZ_CHECK(std::isfinite(gainDb) && std::fabs(gainDb) <= 12.0);
    FUZZ_CHECK(e.fftFloorDb >= -200 && e.fftFloorDb <= -20);
    FUZZ_CHECK(e.presetCount >= 0 && e.presetCount <= kPresetSlotCount);
}

void EffectHarness::CheckProcessing()
{
    PlugIn& e = *effect_;
    e.Start();
    std::vector<double> input(kBlockLength);
    for (int i = 0; i < kBlockLength; ++i)
        input[static_cast<size_t>(i)] = 8000.0 * std::sin(0.05 * i);
    std::vector<double> outputs[kChannelCount];
    PinBuffer in{input.data(), format::kFloat64, 0, kBlockLength};
    PinBuffer out[kChannelCount];
    PinBuffer* ins[kChannelCount];
    PinBuffer* outs[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
        // Sized before data() is taken below, since a later resize could move the samples.
        outputs[c].assign(kBlockLength, 0.0);
        out[c] = {outputs[c].data(), format::kFloat64, 0, kBlockLength};
        ins[c] = &in;
        outs[c] = &out[c];
    }
    for (int block = 0; block < 3; ++block)
        FUZZ_CHECK(e.Process(ins, outs, 0) == 1);
    for (const auto& channel : outputs)
        for (double v : channel)
            FUZZ_CHECK(std::isfinite(v));
    e.Stop();
}

}  // namespace velmora::fuzzing
