/*
 * Builds the equalizer, host and parent window a display needs around it, and makes the signals
 * played through them. The constructor sets the host's viewBars before creating the display, so
 * the display can read it from its first call on.
 */
#include "tests/display/display_fixture.h"

#include <cmath>
#include <random>

namespace velmora::testing {

HostedDisplay::HostedDisplay(const DisplaySetting& setting)
    : eq({.sampleRate = setting.sampleRate, .firLength = setting.firLength, .algorithm = setting.algorithm,
          .blockLength = 512})
{
    host.viewBars = setting.viewBars;
    display = std::make_unique<DisplayVelmora>(host, parent.window, platform::Rect{0, 0, 490, 160},
                                               static_cast<double>(setting.sampleRate));
}

HostedDisplay::~HostedDisplay()
{
    // The display goes first, while the parent window, host and equalizer it was built on still
    // exist.
    display.reset();
}

void HostedDisplay::Play(const std::vector<double>& signal)
{
    eq.Run(signal, 512, 0);
}

std::vector<double> SineSignal(double hz, double sampleRate, size_t length, double amplitude)
{
    std::vector<double> x(length);
    for (size_t n = 0; n < length; ++n)
        x[n] = amplitude * std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(n) / sampleRate);
    return x;
}

// Paul Kellett's economy pink filter over white noise: within 0.5 dB of
// -3 dB an octave from 40 Hz up at 44.1 kHz.
std::vector<double> PinkNoise(size_t length, unsigned seed, double amplitude)
{
    // The seed fixes the generator's sequence, so a repeated run with the same standard library
    // gets the same noise.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    double b0 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    std::vector<double> x(length);
    for (double& v : x) {
        const double w = white(generator);
        b0 = 0.99765 * b0 + w * 0.0990460;
        b1 = 0.96300 * b1 + w * 0.2965164;
        b2 = 0.57000 * b2 + w * 1.0526913;
        v = amplitude * 0.25 * (b0 + b1 + b2 + w * 0.1848);
    }
    return x;
}

}  // namespace velmora::testing
