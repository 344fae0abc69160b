/*
 * Computes the x and y arrays of the display's curves from a channel's settings, its running
 * filters or its recent samples. Results point into arrays of this object, so a later call for the
 * same curve overwrites them. The sample rate and the response half must be set before the grids
 * are of use.
 */
#include "display/response_curves.h"

#include "dsp/primitives.h"

namespace velmora {

namespace {
constexpr int kAnalyserOrder = 13;  // 8192 points
// The history array is sized by one constant and the transform reads the other's length, so they
// must agree.
static_assert(analyser::kFftLength == kAnalyserLength);
}  // namespace

ResponseCurves::ResponseCurves(const BandTable& bandHz)
    : bandHz_(bandHz),
      frame_(std::make_unique<analyser::FrameBuffers>()),
      history_(std::make_unique<double[]>(kAnalyserLength)),
      analyserLevels_(std::make_unique<double[]>(analyser::kBins))
{
    // The staircase's x values depend only on the band frequencies, so they are built once and
    // Band fills in y alone.
    response::BuildStaircaseX(bandHz_.data(), bandX_);
    // Scaling is left to the inverse transform; PackToAmplitudes scales the forward result.
    FftInitAlloc(&analyserSpec_, kAnalyserOrder, kFftDivInvByN, 0);
    int bytes = 0;
    FftGetBufSize(analyserSpec_, &bytes);
    if (bytes > 0)
        analyserBuffer_ = std::make_unique<uint8_t[]>(static_cast<size_t>(bytes));
}

ResponseCurves::~ResponseCurves()
{
    FftFree(analyserSpec_);
}

void ResponseCurves::SetDisplaySampleRate(double sampleRate)
{
    displayRate = sampleRate;
    response::ComputeLogGrid(responseGrid, responseHalf, displayRate);
    response::ComputeLogGrid(analyserGrid, analyser::kBins, displayRate);
}

// Uses the rate set last. The analyser grid has a fixed number of bins and stays as it is.
void ResponseCurves::RebuildResponseGrid(int32_t algorithm, int32_t firLength)
{
    responseHalf = algorithm != algorithm::kFir ? kBiquadResponseHalf : firLength;
    response::ComputeLogGrid(responseGrid, responseHalf, displayRate);
}

CurvePoints ResponseCurves::Band(const EqCurve& curve)
{
    response::BuildStaircaseY(curve.data(), bandY_);
    return {response::kStaircasePoints, bandX_, bandY_};
}

CurvePoints ResponseCurves::Smooth(const EqCurve& curve)
{
    response::BuildTargetCurve(bandHz_.data(), curve.data(), targetX_, targetY_);
    return {response::kTargetPoints, targetX_, targetY_};
}

CurvePoints ResponseCurves::Real(EqualizerState& state, int channel, ExclusiveBracket& bracket)
{
    const int32_t half = meter_.Measure(state, channel, bracket);
    // The empty result has count 0, which SetCurveData refuses, so the graph keeps its previous
    // curve.
    if (half <= 0)
        return {};
    // A resolution change that reached the filters before the display
    // rebuilt its grid: the measured bins decide.
    if (half != responseHalf) {
        responseHalf = half;
        response::ComputeLogGrid(responseGrid, responseHalf, displayRate);
    }
    // The y values are written from index 0 while the used x values begin at start, hence the
    // offset on x only.
    const int32_t count = response::InterpolateOnGrid(responseGrid, meter_.LevelsDb(), half, responseGrid.y);
    return {count, responseGrid.x + responseGrid.start, responseGrid.y};
}

CurvePoints ResponseCurves::AnalyserFrame(const EqualizerState& state, int channel, ExclusiveBracket& bracket,
                                          const analyser::FrameSettings& settings)
{
    // The transform works on this copy, not on the effect's own history.
    CopyAnalyserHistory(state, channel, history_.get(), bracket);
    const int32_t count = analyser::ComputeAnalyserFrame(history_.get(), *frame_, analyserLevels_.get(), settings,
                                                         analyserSpec_, analyserBuffer_.get(), analyserGrid,
                                                         analyserY_);
    return {count, analyserGrid.x + analyserGrid.start, analyserY_};
}

// The levels are in dB, so after clearing, the next smoothed frame blends with 0 dB rather than
// with silence.
void ResponseCurves::ClearAnalyserLevels()
{
    VecZero(analyserLevels_.get(), analyser::kBins);
}

}  // namespace velmora
