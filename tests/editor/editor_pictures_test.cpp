#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include "tests/widgets/gallery/win32_capture.h"
#else
#include "tests/widgets/gallery/headless_capture.h"
#include "widgets/platform/headless/test_driver.h"
#endif
#include "editor/layout.h"
#include "tests/editor/editor_scenes.h"
#include "tests/widgets/notification_parent.h"
#include "widgets/platform/canvas.h"

namespace velmora::testing {
namespace {

using namespace platform;

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

struct Agreement {
    int channelTolerance;   // a pixel differs when a channel is further off than this
    double differingShare;  // at most this share of the pixels may differ
};

double DifferingShare(const gallery::Page& page, int channelTolerance)
{
    gallery::Picture golden;
    if (!gallery::ReadPngFile(std::string(VELMORA_EDITOR_GOLDEN_DIR) + "/" + page.name + ".png", &golden) ||
        golden.width != page.picture.width || golden.height != page.picture.height) {
        ADD_FAILURE() << page.name << ": no golden picture of its size";
        return 1.0;
    }
    int differing = 0;
    for (std::int32_t y = 0; y < golden.height; ++y) {
        for (std::int32_t x = 0; x < golden.width; ++x)
            differing += ChannelDifference(golden.At(x, y), page.picture.At(x, y)) > channelTolerance ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(golden.width * golden.height);
}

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
        EXPECT_EQ(DifferingShare(page, 8), 0.0) << page.name << "; regenerate with tests/editor/golden/regenerate.sh";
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
        const double share = DifferingShare(page, 48);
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

// Cyan: green and blue well above red, at the centre of button k's face.
bool ShowsCyan(const gallery::Picture& picture, int k)
{
    const Rect button = editor_layout::ChannelButton(k);
    const std::uint32_t pixel = picture.At((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return std::min(green, blue) - red >= 60;
}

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
