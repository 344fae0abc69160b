// Measures the magnitude response of two equalized versions of one input at
// the 30 band centres and says whether the second (a peer's) stays within a
// tolerance of the first (ours). The response is sqrt(Syy / Sxx) from Welch
// averages of Hann-windowed segments: delay-independent, so a peer's latency
// needs no alignment, and exact for a linear filter whose response is smooth
// over a window's main lobe (0.7 Hz wide at 65536 points and 48 kHz).
//
// Usage: velmora_response_check INPUT OURS PEER [--channel C] [--tolerance-db T]
// Exit status 0 when the peer agrees, 1 when it does not, 2 on a usage or
// read error.
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/channel_state.h"
#include "host/audio/audio_file.h"

namespace {

// At 48 kHz the bins lie about 0.73 Hz apart.
constexpr int kSegmentLength = 65536;
// The transform of real input has only N/2 + 1 distinct bins, here 32769.
constexpr int kBinCount = kSegmentLength / 2 + 1;

struct Options {
    std::string input, ours, peer;
    // Counted from 0 here, but from 1 on the command line and in messages.
    int channel = 0;
    double toleranceDb = 0.5;
};

// Appends one channel of the file to samples and reports its sample rate. The channel must not be
// negative, which ParseOptions has already ruled out.
bool ReadChannel(const std::string& path, int channel, std::vector<double>* samples, int32_t* sampleRate)
{
    std::string error;
    auto source = velmora::host::audio::OpenAudioSource(path, &error);
    if (!source) {
        std::fprintf(stderr, "velmora_response_check: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    const int channels = source->Info().channels;
    if (channel >= channels) {
        std::fprintf(stderr, "velmora_response_check: %s has no channel %d\n", path.c_str(), channel + 1);
        return false;
    }
    *sampleRate = source->Info().sampleRate;
    std::vector<double> frames(static_cast<size_t>(channels) * 8192);
    for (;;) {
        // Read returns a number of frames, not of samples; 0 or less ends the loop.
        const int64_t read = source->Read(frames.data(), 8192);
        if (read <= 0)
            break;
        for (int64_t f = 0; f < read; ++f)
            samples->push_back(frames[static_cast<size_t>(f * channels + channel)]);
    }
    return true;
}

// Welch power spectrum, one value per bin.
std::vector<double> PowerSpectrum(const std::vector<double>& samples)
{
    std::vector<double> window(kSegmentLength);
    for (int n = 0; n < kSegmentLength; ++n)
        window[static_cast<size_t>(n)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / kSegmentLength);
    double* segment = fftw_alloc_real(kSegmentLength);
    fftw_complex* spectrum = fftw_alloc_complex(kBinCount);
    // The plan is tied to these two buffers, so each segment is copied into the same place before
    // it is run. FFTW_ESTIMATE picks a plan without timing trial transforms.
    fftw_plan plan = fftw_plan_dft_r2c_1d(kSegmentLength, segment, spectrum, FFTW_ESTIMATE);
    std::vector<double> power(kBinCount, 0.0);
    // Segments overlap by half, and a tail too short for a whole one is left out: 131072 samples
    // give starts at 0, 32768 and 65536.
    for (size_t start = 0; start + kSegmentLength <= samples.size(); start += kSegmentLength / 2) {
        for (int n = 0; n < kSegmentLength; ++n)
            segment[n] = samples[start + static_cast<size_t>(n)] * window[static_cast<size_t>(n)];
        fftw_execute(plan);
        for (int k = 0; k < kBinCount; ++k)
            power[static_cast<size_t>(k)] += spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    fftw_free(segment);
    return power;
}

double GainDbAt(const std::vector<double>& inPower, const std::vector<double>& outPower, double hz, int32_t rate)
{
    // Takes the nearest bin without interpolating: 1000 Hz at 48 kHz is 1365.33, so bin 1365 at
    // about 999.8 Hz is used. Both spectra are read at the same bin, so the rounding does not
    // favour either.
    const auto bin = static_cast<size_t>(std::lround(hz * kSegmentLength / rate));
    // The factor is 10 because these are powers; a ratio of 4 is 6.02 dB.
    return 10.0 * std::log10(outPower[bin] / inPower[bin]);
}

// Options may stand before, between or after the files. Anything that is not a known option
// followed by a value counts as a file name, so a stray argument beside the three files fails the
// count.
bool ParseOptions(int argc, char** argv, Options* options)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--channel" && i + 1 < argc)
            options->channel = std::atoi(argv[++i]) - 1;
        else if (arg == "--tolerance-db" && i + 1 < argc)
            options->toleranceDb = std::atof(argv[++i]);
        else
            files.push_back(arg);
    }
    if (files.size() != 3 || options->channel < 0)
        return false;
    options->input = files[0];
    options->ours = files[1];
    options->peer = files[2];
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: velmora_response_check INPUT OURS PEER [--channel C] [--tolerance-db T]\n");
        return 2;
    }
    std::vector<double> input, ours, peer;
    int32_t rate = 0, oursRate = 0, peerRate = 0;
    if (!ReadChannel(options.input, options.channel, &input, &rate) ||
        !ReadChannel(options.ours, options.channel, &ours, &oursRate) ||
        !ReadChannel(options.peer, options.channel, &peer, &peerRate))
        return 2;
    // Versions of one input may differ in length, for instance by a tail. Cutting all three to the
    // shortest gives each spectrum the same number of segments, which the ratios depend on.
    const size_t length = std::min({input.size(), ours.size(), peer.size()});
    // At least one whole segment is needed, or the spectra would be all zeros. The rates have to
    // match because one bin number is used for all three files.
    if (length < kSegmentLength || oursRate != rate || peerRate != rate) {
        std::fprintf(stderr, "velmora_response_check: the files need one rate and at least %d frames\n",
                     kSegmentLength);
        return 2;
    }
    input.resize(length);
    ours.resize(length);
    peer.resize(length);
    const std::vector<double> inPower = PowerSpectrum(input);
    const std::vector<double> oursPower = PowerSpectrum(ours);
    const std::vector<double> peerPower = PowerSpectrum(peer);

    // Keeps its sign, so the report shows whether the peer lies above or below ours at that band.
    double worstDb = 0.0;
    int worstBand = 0;
    std::printf("%6s %10s %9s %9s %9s\n", "band", "Hz", "ours dB", "peer dB", "diff dB");
    for (int band = 0; band < velmora::kBandCount; ++band) {
        const double hz = velmora::kBandCentreHz[static_cast<size_t>(band)];
        const double oursDb = GainDbAt(inPower, oursPower, hz, rate);
        const double peerDb = GainDbAt(inPower, peerPower, hz, rate);
        // Both gains are relative to the same input spectrum, so the difference depends only on
        // the two outputs: ours at 5.80 dB and the peer at 5.50 dB give -0.30.
        const double diffDb = peerDb - oursDb;
        std::printf("%6d %10.1f %9.2f %9.2f %9.2f\n", band + 1, hz, oursDb, peerDb, diffDb);
        // Sizes are compared without the sign, and of two equal ones the lower band is kept.
        if (!(std::fabs(diffDb) <= std::fabs(worstDb)) || band == 0) {
            worstDb = diffDb;
            worstBand = band;
        }
    }
    // A difference exactly equal to the tolerance still passes.
    const bool agrees = std::fabs(worstDb) <= options.toleranceDb;
    std::printf("curve check %s: largest difference %.2f dB at band %d (%.1f Hz), tolerance %.2f dB\n",
                agrees ? "passed" : "FAILED", worstDb, worstBand + 1,
                velmora::kBandCentreHz[static_cast<size_t>(worstBand)], options.toleranceDb);
    return agrees ? 0 : 1;
}
