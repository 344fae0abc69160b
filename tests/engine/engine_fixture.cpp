/*
 * Builds an equalizer for the engine tests, drives it block by block and measures the results. The
 * constructor sets the lengths and algorithm first and then creates the resources, whose FIR part
 * also designs the channels; the destructor frees them in reverse. Run sends a signal through one
 * channel, while the free functions make test signals and read a response in decibels.
 */
#include "engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine/process.h"

namespace velmora::testing {

TestEqualizer::TestEqualizer(const EqualizerOptions& options)
    : sampleRate(options.sampleRate), state_(std::make_unique<EqualizerState>())
{
    EqualizerState& s = *state_;
    s.bandFrequency = kBandCentreHz;
    // Both lengths must be set before CreateFirResources, which makes the FIR buffers to fit them.
    s.firLength = options.firLength;
    s.firBlock = 2 * options.firLength;
    s.algorithm = options.algorithm;
    CreateCutFilters(s, sampleRate);
    CreateBandFilters(s);
    CreateFirResources(s, sampleRate, bracket);
    AllocateWorkBuffers(s, options.blockLength);
}

TestEqualizer::~TestEqualizer()
{
    FreeWorkBuffers(*state_);
    FreeFirResources(*state_);
    FreeBandFilters(*state_);
    FreeCutFilters(*state_);
}

void TestEqualizer::SetCurve(int c, const EqCurve& curve)
{
    state_->channels[c].curve = curve;
    state_->channels[c].dirty = 1;
    DesignActive(*state_, sampleRate, c, bracket);
}

std::vector<double> TestEqualizer::Run(const std::vector<double>& input, int32_t blockLength, int c)
{
    std::vector<double> in = input;
    std::vector<double> out(input.size(), 0.0);
    PinSet inputs;
    PinSet outputs;
    // The last block may be shorter: 1000 samples in blocks of 300 go as 300, 300, 300 and 100.
    // blockLength must be positive, since a step of 0 would never end the loop. Filter state
    // carries over from one Run to the next.
    for (size_t first = 0; first < input.size(); first += static_cast<size_t>(blockLength)) {
        const auto count = static_cast<int32_t>(std::min(input.size() - first, static_cast<size_t>(blockLength)));
        inputs.pins[c] = {in.data() + first, format::kFloat64, 0, count};
        outputs.pins[c] = {out.data() + first, format::kFloat64, 0, count};
        ProcessBlock(*state_, sampleRate, inputs.pointers, outputs.pointers);
    }
    return out;
}

PinSet::PinSet()
{
    // The pointers refer to this object's own pins, so a copied PinSet would still point into the
    // original.
    for (int c = 0; c < kChannelCount; ++c) {
        pins[c] = {nullptr, format::kFloat64, 0, 0};
        pointers[c] = &pins[c];
    }
}

std::vector<double> Impulse(size_t length, size_t at)
{
    std::vector<double> x(length, 0.0);
    x[at] = 1.0;
    return x;
}

std::vector<double> Noise(size_t length, unsigned seed)
{
    // A fixed seed gives the same samples on each call, so two equalizers can be fed identical
    // noise.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1000.0, 1000.0);
    std::vector<double> x(length);
    for (double& v : x)
        v = uniform(generator);
    return x;
}

EqCurve FlatCurve(double gainDb)
{
    EqCurve curve;
    curve.fill(gainDb);
    return curve;
}

double MagnitudeDbAt(const std::vector<double>& impulseResponse, double sampleRate, double hz)
{
    constexpr int kOrder = 20;
    constexpr size_t kLength = size_t{1} << kOrder;
    std::vector<double> spectrum(kLength, 0.0);
    std::copy_n(impulseResponse.begin(), std::min(impulseResponse.size(), kLength), spectrum.begin());
    FftSpec* spec = nullptr;
    FftInitAlloc(&spec, kOrder, kFftDivInvByN, 0);
    FftFwdRealToPackInPlace(spectrum.data(), spec, nullptr);
    FftFree(spec);
    auto binDb = [&](size_t k) {
        // The packed spectrum holds the real DC value first, then real and imaginary pairs, so bin
        // k sits at 2k - 1 and 2k. This holds for k from 1 to 2^19 - 1; DC needs its own branch
        // below.
        const double re = spectrum[2 * k - 1];
        const double im = spectrum[2 * k];
        return 10.0 * std::log10(re * re + im * im);
    };
    // For example, 1000 Hz at 44100 Hz falls at position 23777.23, so the result lies between bins
    // 23777 and 23778, about 23 percent of the way up.
    const double position = hz * static_cast<double>(kLength) / sampleRate;
    const auto below = static_cast<size_t>(position);
    if (below == 0) {
        const double dc = 20.0 * std::log10(std::fabs(spectrum[0]));
        return dc + position * (binDb(1) - dc);
    }
    const double fraction = position - static_cast<double>(below);
    return binDb(below) + fraction * (binDb(below + 1) - binDb(below));
}

}  // namespace velmora::testing
