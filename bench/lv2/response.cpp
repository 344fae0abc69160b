#include "bench/lv2/response.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace velmora::bench {

namespace {

constexpr size_t kSegment = 16384;
constexpr size_t kHop = kSegment / 2;
constexpr int kFitRounds = 8;
constexpr double kPi = 3.14159265358979323846;

std::complex<double> WindowedDft(const float* x, const std::vector<double>& window, double frequencyHz,
                                 double sampleRate)
{
    const std::complex<double> step = std::polar(1.0, -2.0 * kPi * frequencyHz / sampleRate);
    std::complex<double> rotation = 1.0;
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < window.size(); ++i) {
        sum += static_cast<double>(x[i]) * window[i] * rotation;
        rotation *= step;
    }
    return sum;
}

// Linear in log frequency between the points, constant beyond the ends.
double Interpolate(const std::vector<double>& hz, const std::vector<double>& values, double atHz)
{
    if (atHz <= hz.front())
        return values.front();
    if (atHz >= hz.back())
        return values.back();
    const size_t upper = static_cast<size_t>(std::upper_bound(hz.begin(), hz.end(), atHz) - hz.begin());
    const double t = std::log(atHz / hz[upper - 1]) / std::log(hz[upper] / hz[upper - 1]);
    return values[upper - 1] + t * (values[upper] - values[upper - 1]);
}

}  // namespace

std::vector<float> BenchNoise(size_t frames, uint32_t seed)
{
    std::vector<float> noise(frames);
    uint32_t state = seed * 2654435761u + 1u;
    for (float& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.5f;
        if (sample == 0.0f)
            sample = 0.125f;
    }
    return noise;
}

std::vector<double> MeasureResponseDb(Lv2Peer& peer, const std::vector<float>& noise, double sampleRate,
                                      const std::vector<double>& frequenciesHz)
{
    std::vector<float> output(noise.size());
    peer.Process(noise.data(), output.data(), noise.size());
    const auto latency = static_cast<size_t>(std::max<int64_t>(peer.Latency(), 0));
    std::vector<double> window(kSegment);
    for (size_t i = 0; i < kSegment; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(kSegment));

    std::vector<double> responseDb;
    for (const double hz : frequenciesHz) {
        std::complex<double> cross = 0.0;
        double power = 0.0;
        // The first segment lets every filter settle.
        for (size_t first = kSegment; first + kSegment + latency <= noise.size(); first += kHop) {
            const std::complex<double> x = WindowedDft(noise.data() + first, window, hz, sampleRate);
            const std::complex<double> y = WindowedDft(output.data() + first + latency, window, hz, sampleRate);
            cross += y * std::conj(x);
            power += std::norm(x);
        }
        responseDb.push_back(20.0 * std::log10(std::abs(cross) / power));
    }
    return responseDb;
}

void SetPeerGains(Lv2Peer& peer, const PeerBands& bands, const std::vector<double>& gainsDb)
{
    for (size_t b = 0; b < bands.bands.size(); ++b) {
        const double db = std::clamp(gainsDb[b], bands.minimumDb, bands.maximumDb);
        peer.Set(bands.bands[b].symbol, static_cast<float>(bands.linearGain ? std::pow(10.0, db / 20.0) : db));
    }
}

std::vector<double> FitPeerGains(const std::function<std::unique_ptr<Lv2Peer>()>& makePeer, const PeerBands& bands,
                                 const std::vector<double>& targetHz, const std::vector<double>& targetDb,
                                 const std::vector<float>& noise, double sampleRate, double* largestErrorDb)
{
    std::vector<double> gainsDb;
    for (const PeerBand& band : bands.bands)
        gainsDb.push_back(Interpolate(targetHz, targetDb, band.centreHz));
    double largest = 0.0;
    for (int round = 0; round <= kFitRounds; ++round) {
        std::unique_ptr<Lv2Peer> peer = makePeer();
        SetPeerGains(*peer, bands, gainsDb);
        const std::vector<double> measured = MeasureResponseDb(*peer, noise, sampleRate, targetHz);
        std::vector<double> errorDb(targetHz.size());
        largest = 0.0;
        for (size_t i = 0; i < targetHz.size(); ++i) {
            errorDb[i] = targetDb[i] - measured[i];
            largest = std::max(largest, std::fabs(errorDb[i]));
        }
        if (round == kFitRounds)
            break;
        // Neighbouring bands overlap, so only part of each error is taken.
        for (size_t b = 0; b < bands.bands.size(); ++b)
            gainsDb[b] += 0.7 * Interpolate(targetHz, errorDb, bands.bands[b].centreHz);
    }
    *largestErrorDb = largest;
    return gainsDb;
}

}  // namespace velmora::bench
