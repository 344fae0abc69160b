// Our LV2 bundle side by side with the installed LV2 graphic equalizers, in
// one client and one run: each peer's band gains are fitted until its
// response is that of our FIR equalizer within 0.5 dB at our band centres on
// the benchmark's curve (a peer that does not get there is reported, not
// timed); then every plug-in runs the same noise in blocks of 4096, the
// rounds alternating between them, and the medians are compared with ours in
// the same kind of mode.
//   velmora_bench_lv2 CURVE_FILE [ROUNDS]   (LV2_PATH must reach our bundle)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <lilv/lilv.h>

#include "bench/lv2/lv2_peer.h"
#include "bench/lv2/response.h"
#include "engine/channel_state.h"

namespace {

using velmora::bench::Lv2Peer;
using velmora::bench::PeerBands;

constexpr double kSampleRate = 48000.0;
constexpr int32_t kBlock = 4096;
constexpr double kCurveToleranceDb = 0.5;
// 262144 frames. MeasureResponseDb leaves out the first 16384 and then steps by 8192, so a plug-in
// without latency is averaged over 29 segments at each centre.
constexpr size_t kMeasureFrames = 1 << 18;
// 245760 frames, or 5.12 s at 48 kHz. This is a whole number of blocks, so a timed pass has no
// padded block in it.
constexpr size_t kTimedFrames = 60 * kBlock;

// One plug-in in one mode; the same URI may appear several times with different settings. The
// label and mode are only printed, while the kind decides which of our two times the result is
// divided by.
struct Contender {
    std::string label;
    std::string mode;
    std::string kind;  // "FIR" or "IIR": what it is compared with
    std::string uri;
    // Port symbols and values written right after instantiation, before the band gains.
    std::vector<std::pair<std::string, float>> settings;
    PeerBands bands;
    bool ours;
};

// Our ports take dB as it is. Symbols count from 1 with two digits, so index 0 becomes band01 and
// index 9 becomes band10.
PeerBands OurBands()
{
    PeerBands bands{{}, -18.0, 18.0, false};
    for (size_t b = 0; b < velmora::kBandCentreHz.size(); ++b) {
        char symbol[16];
        std::snprintf(symbol, sizeof symbol, "band%02d", static_cast<int>(b + 1));
        bands.bands.push_back({symbol, velmora::kBandCentreHz[b]});
    }
    return bands;
}

// The 32 bands of the suite's graphic equalizer take linear factors.
PeerBands SuiteBands()
{
    // The position in this list is also the port number: g_0 is 16 Hz and g_31 is 20000 Hz.
    // Inserting or reordering values would attach gains to the wrong bands.
    const double hz[] = {16,   20,   25,   31.5, 40,   50,   63,    80,    100,   125,  160,
                         200,  250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000,
                         2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    // The limits are in dB even though the ports take factors, because SetPeerGains clamps first
    // and converts afterwards; +36 dB is written as about 63.1.
    PeerBands bands{{}, -36.0, 36.0, true};
    for (size_t b = 0; b < std::size(hz); ++b)
        bands.bands.push_back({"g_" + std::to_string(b), hz[b]});
    return bands;
}

// These ports take dB and count from 1, so 32 Hz is band1. The list has to ascend, since
// CentresInRange reads the peer's range from its first and last entries.
PeerBands ThirtyOneBands()
{
    const double hz[] = {32,  40,   50,   63,   79,   100,  126,  158,  200,  251,  316,   398,   501,   631,  794,
                         999, 1257, 1584, 1997, 2514, 3165, 3986, 5017, 6318, 7963, 10032, 12662, 16081, 20801};
    PeerBands bands{{}, -12.0, 12.0, false};
    for (size_t b = 0; b < std::size(hz); ++b)
        bands.bands.push_back({"band" + std::to_string(b + 1), hz[b]});
    return bands;
}

// Our FIR entry has to stay first: main takes the fitting target from the first of our entries it
// measures, and every peer after it is fitted to that target.
std::vector<Contender> Contenders()
{
    const std::string ours = "http://velmora.audio/lv2/koralin-6/mono";
    const std::string suite = "http://lsp-plug.in/plugins/lv2/graph_equalizer_x32_mono";
    return {
        {"KORALIN-6 (ours)", "FIR 4096", "FIR", ours, {{"algorithm", 0}, {"fir_length", 4096}}, OurBands(), true},
        {"KORALIN-6 (ours)", "biquad", "IIR", ours, {{"algorithm", 1}}, OurBands(), true},
        {"LSP Graphic Equalizer x32", "IIR", "IIR", suite, {{"mode", 0}}, SuiteBands(), false},
        {"LSP Graphic Equalizer x32", "FIR", "FIR", suite, {{"mode", 1}}, SuiteBands(), false},
        {"LSP Graphic Equalizer x32", "FFT", "FIR", suite, {{"mode", 2}}, SuiteBands(), false},
        {"ZamGEQ31", "IIR", "IIR", "urn:zamaudio:ZamGEQ31", {}, ThirtyOneBands(), false},
    };
}

// Gains may be spread over lines in any way, separated by white space. A file that cannot be
// opened adds no values and so fails the count at the end, as does one with too many.
bool ReadCurve(const char* path, std::vector<double>* gainsDb)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Without a # find returns npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream numbers(line);
        double gain = 0.0;
        // Text that is not a number ends this line only; reading goes on with the next one.
        while (numbers >> gain)
            gainsDb->push_back(gain);
    }
    return gainsDb->size() == velmora::kBandCentreHz.size();
}

// What the fitting stage hands to the timing and report stages. The contender pointer refers to an
// element of main's vector, which therefore has to outlive this and must not be resized.
struct Prepared {
    const Contender* contender;
    std::vector<double> gainsDb;
    double deviationDb;
    double worstHz;
    size_t checkedCentres;
    bool passed;
    std::unique_ptr<Lv2Peer> peer;
    std::vector<double> nsPerSample;
};

// Works on a copy, so the caller's order is kept. An even count gives the upper of the two middle
// values: of four, the third smallest.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora::bench;
    std::vector<double> curveDb;
    if (argc < 2 || !ReadCurve(argv[1], &curveDb)) {
        std::fprintf(stderr, "usage: velmora_bench_lv2 CURVE_FILE [ROUNDS] (a file of 30 gains in dB)\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, and the lower limit turns that into one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    UridMap map;
    const std::vector<double> centresHz(velmora::kBandCentreHz.begin(), velmora::kBandCentreHz.end());
    // Fixed seeds give every contender identical samples, in this run and in later ones.
    const std::vector<float> measureNoise = BenchNoise(kMeasureFrames, 11);
    const std::vector<float> timedNoise = BenchNoise(kTimedFrames, 5);

    const std::vector<Contender> contenders = Contenders();
    std::vector<Prepared> prepared;
    // Every peer is fitted to the curve as our FIR equalizer realises it
    // (within a few tenths of a dB of the curve). Our biquad mode's own
    // response is the spec'd design of overlapping peaking sections, several
    // dB from a steep curve; matching that shape is not what makes the work
    // alike.
    std::vector<double> target;
    for (const Contender& contender : contenders) {
        LilvNode* uri = lilv_new_uri(world, contender.uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        // A plug-in left out here never reaches the prepared list, so it counts neither as behind
        // nor as failed in the verdict.
        if (plugin == nullptr) {
            std::printf("%s %s: not installed\n", contender.label.c_str(), contender.mode.c_str());
            continue;
        }
        // Each call gives a new instance with the contender's mode already set. The fit calls it
        // for every trial, so no filter state or earlier gains leak from one trial into the next.
        auto make = [&, plugin]() {
            auto peer = std::make_unique<Lv2Peer>(world, plugin, map, kSampleRate, kBlock);
            for (const auto& [symbol, value] : contender.settings)
                peer->Set(symbol, value);
            return peer;
        };
        // Our entries keep these starting values for the gains, the number of centres and the
        // pass; only peers replace them with the outcome of a fit.
        Prepared entry{&contender, curveDb, 0.0, 0.0, centresHz.size(), true, nullptr, {}};
        if (contender.ours) {
            auto peer = make();
            SetPeerGains(*peer, contender.bands, curveDb);
            const std::vector<double> measured = MeasureResponseDb(*peer, measureNoise, kSampleRate, centresHz);
            if (target.empty())
                target = measured;
            // For ours the deviation is taken from the curve itself and is only reported. The >=
            // lets the first centre set worstHz even when its deviation is 0.
            for (size_t i = 0; i < curveDb.size(); ++i)
                if (std::fabs(measured[i] - curveDb[i]) >= entry.deviationDb) {
                    entry.deviationDb = std::fabs(measured[i] - curveDb[i]);
                    entry.worstHz = centresHz[i];
                }
        } else {
            FitResult fit;
            entry.gainsDb = FitPeerGains(make, contender.bands, centresHz, target, measureNoise, kSampleRate, &fit);
            entry.deviationDb = fit.largestErrorDb;
            entry.worstHz = fit.worstHz;
            entry.checkedCentres = fit.checkedCentres;
            entry.passed = entry.deviationDb <= kCurveToleranceDb;
        }
        // Timing uses another new instance with the final gains, so that ours and the peers start
        // from the same condition however many instances the measuring took.
        entry.peer = make();
        SetPeerGains(*entry.peer, contender.bands, entry.gainsDb);
        prepared.push_back(std::move(entry));
    }

    std::vector<float> output(kTimedFrames);
    // One untimed pass each keeps the costs of a first run, such as touching new memory, out of
    // the measured rounds.
    for (Prepared& entry : prepared)
        if (entry.passed)
            entry.peer->Process(timedNoise.data(), output.data(), kTimedFrames);
    // Every round visits all contenders in turn, so slow changes in the machine's speed fall on
    // all of them and not on whichever runs last.
    for (int round = 0; round < rounds; ++round)
        for (Prepared& entry : prepared) {
            if (!entry.passed)
                continue;
            const auto start = std::chrono::steady_clock::now();
            entry.peer->Process(timedNoise.data(), output.data(), kTimedFrames);
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            entry.nsPerSample.push_back(took.count() / static_cast<double>(kTimedFrames));
        }

    // Slot 0 holds our FIR time and slot 1 our IIR time; the same index is worked out from the
    // kind when a peer is compared below.
    double oursNs[2] = {0.0, 0.0};
    for (const Prepared& entry : prepared)
        if (entry.contender->ours)
            oursNs[entry.contender->kind == "FIR" ? 0 : 1] = Median(entry.nsPerSample);
    std::printf("\nblock %d, %.0f Hz, mono, %zu frames a round, median of %d rounds\n\n", kBlock, kSampleRate,
                kTimedFrames, rounds);
    std::printf("| plug-in | mode | curve check (largest deviation at our band centres) | ns per sample and channel "
                "| ours faster by |\n|---|---|---|---:|---:|\n");
    int behind = 0;
    for (const Prepared& entry : prepared) {
        const Contender& c = *entry.contender;
        const char* check = c.ours ? "reference" : entry.passed ? "pass" : "FAIL, not timed";
        char deviation[128];
        std::snprintf(deviation, sizeof deviation, "%s, %.2f dB at %.0f Hz%s (%zu centres)", check, entry.deviationDb,
                      entry.worstHz, c.ours ? " from the curve itself" : "", entry.checkedCentres);
        if (!entry.passed) {
            std::printf("| %s | %s | %s | – | – |\n", c.label.c_str(), c.mode.c_str(), deviation);
            continue;
        }
        const double ns = Median(entry.nsPerSample);
        const double oursForKind = oursNs[c.kind == "FIR" ? 0 : 1];
        if (c.ours) {
            std::printf("| %s | %s | %s | %.2f | – |\n", c.label.c_str(), c.mode.c_str(), deviation, ns);
            continue;
        }
        // Above 1 means ours is faster: a peer at 6.0 ns against our 4.0 ns prints 1.50×, while
        // one at 3.0 ns gives 0.75 and counts as behind.
        const double ratio = ns / oursForKind;
        behind += ratio < 1.0 ? 1 : 0;
        std::printf("| %s | %s | %s | %.2f | %.2f× |\n", c.label.c_str(), c.mode.c_str(), deviation, ns, ratio);
    }
    // A peer whose fit failed has no time to compare, so it also keeps the goal from being met.
    int failed = 0;
    for (const Prepared& entry : prepared)
        failed += entry.passed ? 0 : 1;
    std::printf("\ngoal (ahead of every peer in its kind of mode): %s\n",
                behind == 0 && failed == 0 ? "met" : "NOT met");
    // The instances were made from the world's plug-in data, so they have to be freed before the
    // world is.
    prepared.clear();
    lilv_world_free(world);
    return behind == 0 && failed == 0 ? 0 : 1;
}
