#pragma once

// The picture of a fit: the measured response, the target, the equalizer's
// real response with the fitted gains and the corrected response (measured
// plus equalizer), over 20 Hz .. 20 kHz on the display's own graph, drawn in
// a window of the tool's and saved as PNG.

#include <cstdint>
#include <memory>
#include <string>

#include "host/cli/fit_curves.h"
#include "widgets/base_wnd.h"

namespace velmora {
class QVGraph;
}  // namespace velmora

namespace velmora::host::cli {

class FitPicture {
public:
    FitPicture(const FitCurves& curves, const std::string& title);
    ~FitPicture();
    FitPicture(const FitPicture&) = delete;
    FitPicture& operator=(const FitPicture&) = delete;

    bool Save(const std::string& path);

private:
    void DrawScale(platform::SurfaceHandle surface) const;
    void DrawLegend(platform::SurfaceHandle surface) const;
    void DrawText(platform::SurfaceHandle surface, const char* text, platform::Rect rect, unsigned format,
                  platform::ColorRef colour) const;

    std::string title_;
    float lowDb_ = -12.0f;
    float highDb_ = 12.0f;
    std::uintptr_t canvasToken_ = 0;
    platform::FontHandle font_ = nullptr;
    std::unique_ptr<BaseWnd> window_;
    std::unique_ptr<QVGraph> graph_;
};

}  // namespace velmora::host::cli
