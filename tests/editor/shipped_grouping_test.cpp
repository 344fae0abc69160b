// The grouping gesture in the shipped DLL's editor, under the real window
// manager: SHIFT pressed on the editor, a click on channel 3, the picture
// taken while SHIFT is held, SHIFT released. The headless editor_group_a
// scene plays the same gesture on the same curve.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/layout.h"
#include "tests/editor/channel_button_colours.h"
#include "tests/editor/picture_agreement.h"
#include "tests/editor/shipped_editor.h"
#include "tests/widgets/gallery/win32_capture.h"
#include "widgets/platform/canvas.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace layout = editor_layout;

Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(ShippedEditorTest, ShiftAndAClickFormGroupAAndShowItInCyan)
{
    const std::uintptr_t token = StartCanvasSystem();  // to decode the golden file
    Load();
    ShowEditor();
    std::vector<double> curve(30);
    for (int band = 0; band < 30; ++band)
        curve[static_cast<std::size_t>(band)] = 9.0 * std::cos(band * 0.25);
    Slots().SetParameter(parameter::kCurve, curve.data());
    RunLoop();
    // A press on the face between the display and the sliders gives the
    // editor the focus, as the user's first click does.
    const Point face{20, 188};
    ASSERT_EQ(WindowAt(face), Editor());
    ClickAt(face);
    host.ClearLog();

    PressShift();
    ClickAt(Centre(layout::ChannelButton(2)));
    const gallery::Page page{"editor_group_a", ClientArea(Editor(), gallery::GrabScreen(Editor()))};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(ShowsCyan(page.picture, k), k == 0 || k == 2) << "button " << k + 1;
    // As the editor's own Wine pictures: at most 1.2 % of the pixels more
    // than 48 of 255 off the headless golden picture.
    const double share = DifferingShare(VELMORA_EDITOR_GOLDEN_DIR, page, 48);
    RecordProperty("editor_group_a", std::to_string(share));
    EXPECT_LE(share, 0.012);
    EXPECT_TRUE(SawExclusiveSection()) << "channel 3 designed with its new curve";
    EXPECT_TRUE(Notices().empty()) << "forming the group notifies the host of nothing";
    ReleaseShift();

    // Outside grouping channel 3 becomes current with channel 1's curve.
    ClickAt(Centre(layout::ChannelButton(2)));
    EXPECT_EQ(IntParameter(parameter::kCurrentChannel), 3);
    EXPECT_EQ(Curve(), curve);
    Unload();
    StopCanvasSystem(token);
}

}  // namespace
}  // namespace velmora::testing
