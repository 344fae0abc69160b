/*
 * Measures a plug-in's magnitude response with noise and adjusts a peer's band gains until that
 * response meets a target. FitPeerGains starts from the target read at the peer's own band centres
 * and then repeats rounds: it nudges each band to see what it moves, solves for a damped step, and
 * keeps the step if the squared error falls. Each such trial builds a new plug-in instance, sets
 * its gains and measures it, so trials do not influence each other. The noise is reproducible from
 * its seed, which lets results be compared directly.
 */
#include "bench/lv2/response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>

namespace velmora::bench {

namespace {

constexpr size_t kSegment = 16384;
constexpr size_t kHop = kSegment / 2;
// Limits the cost of a fit: a round needs one trial per band and up to four steps, so a peer with
// 32 bands takes at most 1 + 8 × 36 = 289 trials.
constexpr int kFitRounds = 8;
constexpr int kStepAttempts = 4;
constexpr double kProbeDb = 1.0;
constexpr double kInitialLambda = 0.01;
// The fit stops early once the largest error is this small.
constexpr double kGoodEnoughDb = 0.2;
constexpr double kSixthOctave = 1.122462048309373;  // 2^(1/6)
constexpr double kPi = 3.14159265358979323846;

// Evaluates the spectrum at one exact frequency, which need not fall on an FFT bin. It reads
// window.size() samples from x, and the phase counts from the first of them, so two calls are
// comparable in phase only if their starting points correspond.
std::complex<double> WindowedDft(const float* x, const std::vector<double>& window, double frequencyHz,
                                 double sampleRate)
{
    const std::complex<double> step = std::polar(1.0, -2.0 * kPi * frequencyHz / sampleRate);
    std::complex<double> rotation = 1.0;
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < window.size(); ++i) {
        sum += static_cast<double>(x[i]) * window[i] * rotation;
        // Turning a phasor by a constant step replaces a sine and a cosine for every sample.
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
    // The two returns above leave atHz strictly inside the range, so upper is at least 1 and below
    // the size. Given 0 dB at 1000 Hz and 6 dB at 2000 Hz, 1414 Hz gives t = 0.5 and 3 dB. The
    // frequencies have to ascend.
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
        // The top 24 bits fit a float exactly. A value of 8388608 is the midpoint and would give
        // 0, which the next line replaces.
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
    // Read after Process, since the plug-in reports its latency while running. A negative report
    // counts as 0.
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
            // Summing the complex products before taking the magnitude lets output that is
            // unrelated to the input average out, where summing output power would count it as
            // gain.
            cross += y * std::conj(x);
            power += std::norm(x);
        }
        responseDb.push_back(20.0 * std::log10(std::abs(cross) / power));
    }
    return responseDb;
}

// Gains are matched to bands by position, so gainsDb needs an entry for each band. Clamping
// happens in dB, before any conversion; for a port with linear gain, 6 dB is written as about
// 1.995.
void SetPeerGains(Lv2Peer& peer, const PeerBands& bands, const std::vector<double>& gainsDb)
{
    for (size_t b = 0; b < bands.bands.size(); ++b) {
        const double db = std::clamp(gainsDb[b], bands.minimumDb, bands.maximumDb);
        peer.Set(bands.bands[b].symbol, static_cast<float>(bands.linearGain ? std::pow(10.0, db / 20.0) : db));
    }
}

namespace {

// Solves (JᵀJ + λI) step = Jᵀ error by Gaussian elimination: more bands than
// centres, or bands beyond the centres, leave the plain system singular.
std::vector<double> RegularisedStep(const std::vector<std::vector<double>>& jacobian,
                                    const std::vector<double>& errorDb, double lambda)
{
    const size_t bands = jacobian.empty() ? 0 : jacobian[0].size();
    // Each row has one extra column for the right-hand side, so row swaps and eliminations carry
    // it along.
    std::vector<std::vector<double>> a(bands, std::vector<double>(bands + 1, 0.0));
    for (size_t j = 0; j < bands; ++j) {
        for (size_t k = 0; k < bands; ++k)
            for (size_t i = 0; i < jacobian.size(); ++i)
                a[j][k] += jacobian[i][j] * jacobian[i][k];
        // The damping shortens the step. For one band with slope 0.5 and an error of 1 dB, λ =
        // 0.01 gives 0.5 / 0.26 = 1.92 dB where the plain solution is 2 dB.
        a[j][j] += lambda;
        for (size_t i = 0; i < jacobian.size(); ++i)
            a[j][bands] += jacobian[i][j] * errorDb[i];
    }
    for (size_t p = 0; p < bands; ++p) {
        size_t pivot = p;
        for (size_t r = p + 1; r < bands; ++r)
            if (std::fabs(a[r][p]) > std::fabs(a[pivot][p]))
                pivot = r;
        std::swap(a[p], a[pivot]);
        // Clears the column above the pivot as well as below it, so no back substitution is needed
        // and each unknown is one division at the end.
        for (size_t r = 0; r < bands; ++r) {
            if (r == p || a[p][p] == 0.0)
                continue;
            const double factor = a[r][p] / a[p][p];
            for (size_t k = p; k <= bands; ++k)
                a[r][k] -= factor * a[p][k];
        }
    }
    std::vector<double> step(bands, 0.0);
    for (size_t j = 0; j < bands; ++j)
        step[j] = a[j][j] != 0.0 ? a[j][bands] / a[j][j] : 0.0;
    return step;
}

}  // namespace

// Returns indices into targetHz, not frequencies. The bands must not be empty and have to ascend;
// a lowest band of 32 Hz admits centres from about 28.5 Hz.
std::vector<size_t> CentresInRange(const PeerBands& bands, const std::vector<double>& targetHz)
{
    const double lowest = bands.bands.front().centreHz / kSixthOctave;
    const double highest = bands.bands.back().centreHz * kSixthOctave;
    std::vector<size_t> inRange;
    for (size_t i = 0; i < targetHz.size(); ++i)
        if (targetHz[i] >= lowest && targetHz[i] <= highest)
            inRange.push_back(i);
    return inRange;
}

namespace {

// Outcome of one set of gains. The gains are the clamped ones actually used, and worst is an index
// into the full target list, not into the checked centres.
struct Trial {
    std::vector<double> gainsDb;
    std::vector<double> errorDb;  // target − measured at the checked centres
    double squares = 0.0;
    double largest = 0.0;
    size_t worst = 0;
};

}  // namespace

std::vector<double> FitPeerGains(const std::function<std::unique_ptr<Lv2Peer>()>& makePeer, const PeerBands& bands,
                                 const std::vector<double>& targetHz, const std::vector<double>& targetDb,
                                 const std::vector<float>& noise, double sampleRate, FitResult* result)
{
    const std::vector<size_t> checked = CentresInRange(bands, targetHz);
    std::vector<double> checkedHz;
    checkedHz.reserve(checked.size());
    for (const size_t i : checked)
        checkedHz.push_back(targetHz[i]);
    // Gains are clamped here and kept that way in the result, so the next step starts from values
    // the plug-in can really have.
    auto trial = [&](std::vector<double> gainsDb) {
        for (size_t j = 0; j < gainsDb.size(); ++j)
            gainsDb[j] = std::clamp(gainsDb[j], bands.minimumDb, bands.maximumDb);
        std::unique_ptr<Lv2Peer> peer = makePeer();
        SetPeerGains(*peer, bands, gainsDb);
        const std::vector<double> measured = MeasureResponseDb(*peer, noise, sampleRate, checkedHz);
        Trial t{gainsDb, {}, 0.0, 0.0, 0};
        for (size_t k = 0; k < checked.size(); ++k) {
            t.errorDb.push_back(targetDb[checked[k]] - measured[k]);
            t.squares += t.errorDb[k] * t.errorDb[k];
            if (std::fabs(t.errorDb[k]) >= t.largest) {
                t.largest = std::fabs(t.errorDb[k]);
                t.worst = checked[k];
            }
        }
        return t;
    };

    std::vector<double> first;
    for (const PeerBand& band : bands.bands)
        first.push_back(Interpolate(targetHz, targetDb, band.centreHz));
    Trial current = trial(first);
    Trial best = current;
    double lambda = kInitialLambda;
    for (int round = 0; round < kFitRounds && best.largest > kGoodEnoughDb; ++round) {
        // How each band moves the response around the present gains.
        std::vector<std::vector<double>> jacobian(checked.size(), std::vector<double>(bands.bands.size()));
        for (size_t j = 0; j < bands.bands.size(); ++j) {
            std::vector<double> probe = current.gainsDb;
            // Probes downwards when there is no room above: with a maximum of 12 dB, a band at
            // 11.5 is tried at 10.5. Otherwise the clamp would shorten the move while the slope
            // was still divided by the full 1 dB.
            const double stepDb = probe[j] + kProbeDb <= bands.maximumDb ? kProbeDb : -kProbeDb;
            probe[j] += stepDb;
            const Trial moved = trial(probe);
            for (size_t k = 0; k < checked.size(); ++k)
                jacobian[k][j] = (current.errorDb[k] - moved.errorDb[k]) / stepDb;
        }
        // Levenberg–Marquardt: a step that does not lower the squared error
        // is retried shorter.
        for (int attempt = 0; attempt < kStepAttempts; ++attempt) {
            const std::vector<double> step = RegularisedStep(jacobian, current.errorDb, lambda);
            std::vector<double> candidate = current.gainsDb;
            for (size_t j = 0; j < candidate.size(); ++j)
                candidate[j] += step[j];
            const Trial next = trial(candidate);
            if (next.squares < current.squares) {
                current = next;
                lambda = std::max(lambda / 3.0, kInitialLambda / 100.0);
                break;
            }
            // λ carries over between rounds. If all four attempts fail, it has grown 256-fold and
            // the next round tries shorter steps from the same gains.
            lambda *= 4.0;
        }
        // Steps are accepted on the sum of squares, which can fall while the largest error rises:
        // errors of 0.5, 0.5, 0.5 sum to 0.75, and 0, 0, 0.8 to 0.64. The best by largest error is
        // therefore kept apart.
        if (current.largest < best.largest)
            best = current;
        if (std::getenv("VELMORA_BENCH_VERBOSE") != nullptr)
            std::fprintf(stderr, "round %d: largest %.2f dB at %.0f Hz\n", round, best.largest, targetHz[best.worst]);
    }
    result->largestErrorDb = best.largest;
    result->worstHz = targetHz[best.worst];
    result->checkedCentres = checked.size();
    return best.gainsDb;
}

}  // namespace velmora::bench
