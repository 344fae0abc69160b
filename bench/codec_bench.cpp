// The command-line tool's frame codec: a file's interleaved samples into one
// double array per channel (with the non-finite count) and back (with the
// peak), 4096 frames a call as the WAV reader hands them over. "hot" keeps
// every array in the cache; "ring" walks the arrays through 32 MiB, so that
// each call meets memory the cache no longer holds, as the tool's pin ring
// does after the other threads had it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/audio/frame_codec.h"

namespace velmora::host::audio {
namespace {

constexpr size_t kCallFrames = 4096;
constexpr size_t kRingBytes = size_t{32} << 20;

// Items are samples (frames times channels): 1e9 / items_per_second is the
// cost of one sample in nanoseconds.
void SetPerSampleCounter(benchmark::State& state, size_t samplesPerIteration)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samplesPerIteration));
}

// Signal at about -20 dB, as the benchmark's input file: finite, never clips.
std::vector<double> Signal(size_t count)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> uniform(-0.1, 0.1);
    std::vector<double> samples(count);
    for (double& sample : samples)
        sample = uniform(generator);
    return samples;
}

// The channel arrays of every call: one place when hot, else consecutive
// places through the ring.
class Planes {
public:
    Planes(size_t channels, bool ring)
        : channels_(channels),
          callCount_(ring ? std::max<size_t>(1, kRingBytes / (channels * kCallFrames * sizeof(double))) : 1),
          memory_(callCount_ * channels * kCallFrames)
    {
        const std::vector<double> signal = Signal(memory_.size());
        std::memcpy(memory_.data(), signal.data(), memory_.size() * sizeof(double));
    }
    // The arrays of call number call.
    void Arrays(size_t call, double** arrays)
    {
        double* base = memory_.data() + (call % callCount_) * channels_ * kCallFrames;
        for (size_t c = 0; c < channels_; ++c)
            arrays[c] = base + c * kCallFrames;
    }

private:
    size_t channels_;
    size_t callCount_;
    std::vector<double> memory_;
};

std::vector<uint8_t> EncodedSignal(SampleFormat format, size_t channels)
{
    Planes planes(channels, false);
    double* arrays[kMaxFileChannels];
    planes.Arrays(0, arrays);
    std::vector<uint8_t> bytes(kCallFrames * channels * static_cast<size_t>(BytesPerSample(format)));
    EncodeFramesPeak(arrays, channels, kCallFrames, format, bytes.data());
    return bytes;
}

void Decode(benchmark::State& state, SampleFormat format, bool ring)
{
    const auto channels = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> bytes = EncodedSignal(format, channels);
    Planes planes(channels, ring);
    double* arrays[kMaxFileChannels];
    size_t call = 0;
    for (auto _ : state) {
        planes.Arrays(call++, arrays);
        benchmark::DoNotOptimize(
            DecodeFrames(bytes.data(), format, kCallFrames, channels, arrays, NonFinite::kReplace));
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, kCallFrames * channels);
}

void Encode(benchmark::State& state, SampleFormat format, bool ring)
{
    const auto channels = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> bytes(kCallFrames * channels * static_cast<size_t>(BytesPerSample(format)));
    Planes planes(channels, ring);
    double* arrays[kMaxFileChannels];
    size_t call = 0;
    for (auto _ : state) {
        planes.Arrays(call++, arrays);
        benchmark::DoNotOptimize(EncodeFramesPeak(arrays, channels, kCallFrames, format, bytes.data()));
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, kCallFrames * channels);
}

// Every fixed channel count and one beyond them for float32, the benchmark's
// format; the other formats at the widths files commonly have.
void FloatWidths(benchmark::internal::Benchmark* bench)
{
    for (int channels : {1, 2, 3, 4, 5, 6, 8})
        bench->Arg(channels);
}

void CommonWidths(benchmark::internal::Benchmark* bench)
{
    for (int channels : {2, 6})
        bench->Arg(channels);
}

BENCHMARK_CAPTURE(Decode, float32_hot, SampleFormat::kFloat32, false)->Apply(FloatWidths);
BENCHMARK_CAPTURE(Decode, float32_ring, SampleFormat::kFloat32, true)->Arg(6);
BENCHMARK_CAPTURE(Encode, float32_hot, SampleFormat::kFloat32, false)->Apply(FloatWidths);
BENCHMARK_CAPTURE(Encode, float32_ring, SampleFormat::kFloat32, true)->Arg(6);
BENCHMARK_CAPTURE(Decode, pcm16_hot, SampleFormat::kPcm16, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Decode, pcm24_hot, SampleFormat::kPcm24, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Decode, pcm32_hot, SampleFormat::kPcm32, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Decode, float64_hot, SampleFormat::kFloat64, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Encode, pcm16_hot, SampleFormat::kPcm16, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Encode, pcm24_hot, SampleFormat::kPcm24, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Encode, pcm32_hot, SampleFormat::kPcm32, false)->Apply(CommonWidths);
BENCHMARK_CAPTURE(Encode, float64_hot, SampleFormat::kFloat64, false)->Apply(CommonWidths);

}  // namespace
}  // namespace velmora::host::audio

BENCHMARK_MAIN();
