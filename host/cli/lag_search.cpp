#include "host/cli/lag_search.h"

#include <algorithm>
#include <cmath>

#include "dsp/fft.h"

namespace velmora::host::cli {

namespace {

// The channels' sum of the first frames, zero-padded to length.
std::vector<double> Mix(const std::vector<double>& interleaved, int channels, size_t length)
{
    std::vector<double> mix(length, 0.0);
    const auto width = static_cast<size_t>(channels);
    const size_t frames = std::min(interleaved.size() / width, static_cast<size_t>(kLagSearchFrames));
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < width; ++c)
            mix[f] += interleaved[f * width + c];
    return mix;
}

// In the packed layout the imaginary part of bin k sits at 2k, k = 1..N/2-1.
void Conjugate(std::vector<double>& packed)
{
    for (size_t i = 2; i + 1 < packed.size(); i += 2)
        packed[i] = -packed[i];
}

}  // namespace

int64_t FindLag(const std::vector<double>& a, const std::vector<double>& b, int channels, int64_t maxLagFrames)
{
    const auto width = static_cast<size_t>(channels);
    const auto framesA = static_cast<int64_t>(std::min(a.size() / width, static_cast<size_t>(kLagSearchFrames)));
    const auto framesB = static_cast<int64_t>(std::min(b.size() / width, static_cast<size_t>(kLagSearchFrames)));
    // Room for every lag between the two without wrapping round.
    int order = 1;
    while ((int64_t{1} << order) < framesA + framesB)
        ++order;
    const auto length = static_cast<size_t>(int64_t{1} << order);
    std::vector<double> spectrumA = Mix(a, channels, length);
    std::vector<double> spectrumB = Mix(b, channels, length);
    FftSpec* spec = nullptr;
    if (FftInitAlloc(&spec, order, kFftDivInvByN, 0) != 0 || spec == nullptr)
        return 0;
    FftFwdRealToPackInPlace(spectrumA.data(), spec, nullptr);
    FftFwdRealToPackInPlace(spectrumB.data(), spec, nullptr);
    // correlation[k] = sum over n of a[n] b[n + k]: B's spectrum times A's conjugate.
    Conjugate(spectrumA);
    PackMulInPlace(spectrumA.data(), spectrumB.data(), static_cast<int32_t>(length));
    FftInvPackToRealInPlace(spectrumB.data(), spec, nullptr);
    FftFree(spec);

    int64_t bestLag = 0;
    double best = 0.0;
    const int64_t reach = std::min<int64_t>(maxLagFrames, static_cast<int64_t>(length) / 2 - 1);
    for (int64_t lag = -reach; lag <= reach; ++lag) {
        const auto index = static_cast<size_t>(lag >= 0 ? lag : static_cast<int64_t>(length) + lag);
        // The earliest of equal peaks, so that a silent pair gives 0.
        if (spectrumB[index] > best || (spectrumB[index] == best && std::llabs(lag) < std::llabs(bestLag))) {
            best = spectrumB[index];
            bestLag = lag;
        }
    }
    return best > 0.0 ? bestLag : 0;
}

}  // namespace velmora::host::cli
