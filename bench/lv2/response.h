#pragma once

// The curve check: a plug-in's magnitude response at our 30 band centres,
// measured on noise, and the fitting of a peer's own band gains until its
// response matches a target there.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/lv2/lv2_peer.h"

namespace velmora::bench {

// Noise in (-0.25, 0.25), never exactly 0.
std::vector<float> BenchNoise(size_t frames, uint32_t seed);

// |H| in dB at each frequency: output aligned by the reported latency,
// Hann-windowed segments of 16384 frames, cross spectrum over input power.
std::vector<double> MeasureResponseDb(Lv2Peer& peer, const std::vector<float>& noise, double sampleRate,
                                      const std::vector<double>& frequenciesHz);

// The gains of a peer's bands: symbol, centre frequency, and how a gain in
// dB is written to the port (some take linear factors).
struct PeerBand {
    std::string symbol;
    double centreHz;
};

struct PeerBands {
    std::vector<PeerBand> bands;
    double minimumDb;
    double maximumDb;
    bool linearGain;
};

struct FitResult {
    double largestErrorDb = 0.0;  // at the checked centres, after the fit
    double worstHz = 0.0;         // where it is
    size_t checkedCentres = 0;
};

// The target frequencies a peer's bands reach: from a sixth of an octave
// below its lowest band to a sixth above its highest.
std::vector<size_t> CentresInRange(const PeerBands& bands, const std::vector<double>& targetHz);

// Gains for the peer's bands that give the target (dB at targetHz) at the
// centres in its range: start from the target at each band's centre, then
// Levenberg–Marquardt rounds, each on a fresh estimate of how every band
// moves the response.
std::vector<double> FitPeerGains(const std::function<std::unique_ptr<Lv2Peer>()>& makePeer, const PeerBands& bands,
                                 const std::vector<double>& targetHz, const std::vector<double>& targetDb,
                                 const std::vector<float>& noise, double sampleRate, FitResult* result);

void SetPeerGains(Lv2Peer& peer, const PeerBands& bands, const std::vector<double>& gainsDb);

}  // namespace velmora::bench
