#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include "tests/widgets/gallery/win32_capture.h"
#else
#include "tests/widgets/gallery/headless_capture.h"
#include "widgets/platform/headless/test_driver.h"
#endif
#include "tests/editor/channel_button_colours.h"
#include "tests/editor/editor_scenes.h"
#include "tests/editor/picture_agreement.h"
#include "tests/widgets/notification_parent.h"
#include "widgets/platform/canvas.h"

namespace velmora::testing {
namespace {

using namespace platform;

class EditorPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef _WIN32
        headless::Reset();
#endif
        SetUpWidgetTest();
        token = StartCanvasSystem();  // to decode the golden files
    }
    void TearDown() override
    {
        StopCanvasSystem(token);
        TearDownWidgetTest();
#ifndef _WIN32
        headless::Reset();
#endif
    }
    std::uintptr_t token = 0;
};

#ifndef _WIN32
// The last bit of anti-aliasing between builds of the same cairo and
// FreeType may move a channel by 8 of 255, nothing more.
TEST_F(EditorPictures, HeadlessPicturesMatchTheGoldenOnes)
{
    for (const gallery::Page& page : RenderEditorScenes(&gallery::HeadlessShot))
        EXPECT_EQ(DifferingShare(VELMORA_EDITOR_GOLDEN_DIR, page, 8), 0.0)
            << page.name << "; regenerate with tests/editor/golden/regenerate.sh";
}
#else
// The bitmaps come out of GDI exactly; the graph's curves, the read-outs'
// and the lists' glyphs are rasterised by Wine's GDI+ and FreeType instead
// of cairo (see the display's pictures). Measured: 0.51 % (default), 0.99 %
// (strong curve with the analyser), 0.58 % (list and menu) and 0.52 % (save
// menu) of the pixels differ by more than 48 of 255. 1.2 % still catches the
// smallest thing a scene could lose: the two-row menu is 0.8 % of the face.
TEST_F(EditorPictures, WinePicturesAgreeWithTheHeadlessOnes)
{
    for (const gallery::Page& page : RenderEditorScenes(&gallery::GrabScreen)) {
        const double share = DifferingShare(VELMORA_EDITOR_GOLDEN_DIR, page, 48);
        RecordProperty(page.name, std::to_string(share));
        EXPECT_LE(share, 0.012) << page.name;
    }
}
#endif

#ifndef _WIN32
const gallery::Capture kScreen = &gallery::HeadlessShot;
#else
const gallery::Capture kScreen = &gallery::GrabScreen;
#endif

// The usual gesture in the windows of this screen (real GDI windows under
// Wine), with the messages the keyboard and the mouse send: group A formed,
// the curve copied, channels 1 and 3 cyan while SHIFT is held; the picture
// itself is compared with the golden one by the tests above.
TEST_F(EditorPictures, GroupGestureFormsGroupAAndShowsItInCyan)
{
    const GroupGesture played = PlayGroupGesture(kScreen);
    EXPECT_EQ(played.groupA, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(played.curveCopied);
    EXPECT_EQ(played.buttonsWhileHeld, (std::vector<std::int32_t>{1, 0, 1, 0, 0, 0}));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(ShowsCyan(played.whileHeld.picture, k), k == 0 || k == 2) << "button " << k + 1;
    EXPECT_EQ(played.buttonsAfter, (std::vector<std::int32_t>{3, 0, 0, 0, 0, 0})) << "SHIFT released";
    EXPECT_FALSE(played.grouping);
}

}  // namespace
}  // namespace velmora::testing
