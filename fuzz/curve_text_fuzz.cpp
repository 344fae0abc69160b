// Curve texts from arbitrary bytes: whatever is accepted must be a sorted list
// of distinct positive frequencies with finite levels, and the curve read off
// it must be safe for a channel.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "presets/curve_exchange.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ResponsePoint> points;
    std::string error;
    if (!ParseCurveText(text, &points, &error)) {
        FUZZ_CHECK(points.empty() && !error.empty());
        return 0;
    }
    FUZZ_CHECK(!points.empty());
    for (size_t i = 0; i < points.size(); ++i) {
        FUZZ_CHECK(std::isfinite(points[i].frequencyHz) && points[i].frequencyHz > 0.0);
        FUZZ_CHECK(std::isfinite(points[i].gainDb));
        FUZZ_CHECK(i == 0 || points[i - 1].frequencyHz < points[i].frequencyHz);
    }
    const EqCurve curve = CurveFromPoints(points, kBandCentreHz);
    for (double gain : curve)
        FUZZ_CHECK(std::isfinite(gain) && gain >= -18.0 && gain <= 18.0);
    // What we write, we read back to the same curve.
    std::vector<ResponsePoint> again;
    FUZZ_CHECK(ParseCurveText(FormatGraphicEq(curve, kBandCentreHz), &again, &error));
    FUZZ_CHECK(CurveFromPoints(again, kBandCentreHz) == curve);
    return 0;
}
