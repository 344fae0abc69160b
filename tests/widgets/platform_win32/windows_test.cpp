// Classes, windows and messages of the win32 backend against the real
// window manager.

#include <cstring>
#include <string>

#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

using WindowClasses = Win32Test;
using Windows = Win32Test;
using Messaging = Win32Test;

// Takes one class through its whole life: registered, found with the same fields, refused a second
// time, kept while a window uses it, and removed once that window is gone.
TEST_F(WindowClasses, RegisterOnceFindAndRemoveOnlyWithoutWindows)
{
    // A name of its own, so that removing it leaves the fixture's shared class registered.
    constexpr const char* name = "VelmoraWin32ClassTest";
    const WindowClassSpec spec{name, &Record, cs::DblClks | cs::VRedraw, module, nullptr, SystemCursor(idc::Arrow),
                               nullptr};
    ASSERT_TRUE(AddWindowClass(spec));
    WindowClassSpec found{};
    ASSERT_TRUE(FindWindowClass(module, name, &found));
    EXPECT_EQ(found.procedure, &Record);
    EXPECT_EQ(found.style, cs::DblClks | cs::VRedraw);
    EXPECT_EQ(found.cursor, SystemCursor(idc::Arrow));
    EXPECT_EQ(found.background, nullptr);
    EXPECT_FALSE(AddWindowClass(spec));

    WindowHandle window = Make(ws::Popup, {0, 0, 10, 10}, nullptr, nullptr, name);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(RemoveWindowClass(module, name));
    EXPECT_TRUE(DeleteWindow(window));
    EXPECT_TRUE(RemoveWindowClass(module, name));
    EXPECT_FALSE(FindWindowClass(module, name, nullptr));
    EXPECT_FALSE(RemoveWindowClass(module, name));
}

// System classes are found without naming a module. For an unregistered class Make returns null
// and adds nothing to the windows TearDown destroys.
TEST_F(WindowClasses, TheEditControlIsASystemClass)
{
    EXPECT_TRUE(FindWindowClass(nullptr, kEditClass, nullptr));
    EXPECT_EQ(Make(ws::Popup, {0, 0, 10, 10}, nullptr, nullptr, "VelmoraNoSuchClass"), nullptr);
}

TEST_F(Windows, CreationSendsNcCreateCreateSizeMoveWithTheCreationRecord)
{
    WindowHandle host = MakeHost();
    int param = 0;
    std::string className;
    Rect createdAt{};
    void* createParam = nullptr;
    // Runs inside Make, while WM_CREATE is being sent. The creation record is only valid during
    // that message, so the fields are copied out, with the class name as a string of its own.
    State().onMessage = [&](const Seen& seen) {
        if (seen.message == wm::Create) {
            const auto* record = reinterpret_cast<const CreateRecord*>(seen.lparam);
            createParam = record->creationParam;
            className = record->className;
            createdAt = {record->x, record->y, record->x + record->width, record->y + record->height};
        }
    };
    WindowHandle child = Make(ws::Child | ws::Visible, {10, 20, 50, 40}, host, &param);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Messages(child, {wm::NcCreate, wm::Create, wm::Size, wm::Move, wm::ShowWindow}),
              (std::vector<unsigned>{wm::NcCreate, wm::Create, wm::Size, wm::Move, wm::ShowWindow}));
    EXPECT_EQ(createParam, &param);
    EXPECT_EQ(className, kClassName);
    EXPECT_EQ(createdAt.left, 10);
    EXPECT_EQ(createdAt.bottom, 40);
    const std::vector<Seen> sizes = Of(child, wm::Size);
    ASSERT_EQ(sizes.size(), 1U);
    // WM_SIZE carries the client width in the low word and the height in the high word: 50 - 10 =
    // 40 and 40 - 20 = 20, as the child has no border.
    EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(sizes[0].lparam)), 40);
    EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(sizes[0].lparam)), 20);
    EXPECT_TRUE(IsWindowShown(child));
    EXPECT_EQ(ParentOf(child), host);
}

// Creation can be refused at two points: WM_NCCREATE by returning FALSE, WM_CREATE by returning
// -1. The second case must answer WM_NCCREATE with TRUE, or WM_CREATE would not be sent. SetUp
// puts both answers back for the next test.
TEST_F(Windows, RefusedCreationGivesNoWindow)
{
    struct Case {
        LResult nccreate;
        LResult create;
    };
    for (const Case& refusal : {Case{FALSE, 0}, Case{TRUE, -1}}) {
        State().nccreateResult = refusal.nccreate;
        State().createResult = refusal.create;
        EXPECT_EQ(Make(ws::Popup, {0, 0, 10, 10}, nullptr), nullptr)
            << "WM_NCCREATE " << refusal.nccreate << ", WM_CREATE " << refusal.create;
    }
}

// Reads the order of destruction from the journal. WM_DESTROY reaches a parent before its
// children, so they still exist at that point, while WM_NCDESTROY reaches the children first.
TEST_F(Windows, DestroyGoesDownWithWmDestroyAndUpWithWmNcDestroy)
{
    WindowHandle top = Make(ws::Popup, {0, 0, 100, 100}, nullptr);
    WindowHandle child = Make(ws::Child | ws::Visible, {0, 0, 100, 100}, top);
    WindowHandle grandchild = Make(ws::Child | ws::Visible, {0, 0, 50, 50}, child);
    WindowHandle owned = Make(ws::Popup, {0, 0, 20, 20}, top);
    State().journal.clear();

    ASSERT_TRUE(DeleteWindow(top));

    std::vector<std::pair<WindowHandle, unsigned>> order;
    for (const Seen& seen : State().journal) {
        if ((seen.message == wm::Destroy || seen.message == wm::NcDestroy) && seen.window != owned)
            order.emplace_back(seen.window, seen.message);
    }
    const std::vector<std::pair<WindowHandle, unsigned>> expected{
        {top, wm::Destroy},          {child, wm::Destroy}, {grandchild, wm::Destroy},
        {grandchild, wm::NcDestroy}, {child, wm::NcDestroy}, {top, wm::NcDestroy}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsLiveWindow(owned));
    EXPECT_EQ(Of(owned, wm::NcDestroy).size(), 1U);

    // Owned popups go first, completely, before the owner hears WM_DESTROY.
    std::vector<std::pair<WindowHandle, unsigned>> ownedAndOwner;
    for (const Seen& seen : State().journal) {
        if ((seen.message == wm::Destroy || seen.message == wm::NcDestroy) && (seen.window == owned || seen.window == top))
            ownedAndOwner.emplace_back(seen.window, seen.message);
    }
    const std::vector<std::pair<WindowHandle, unsigned>> ownedFirst{
        {owned, wm::Destroy}, {owned, wm::NcDestroy}, {top, wm::Destroy}, {top, wm::NcDestroy}};
    EXPECT_EQ(ownedAndOwner, ownedFirst);
}

// Focus and capture sit on the grandchild while its parent is deleted. Capture must end up with no
// window; for focus it is enough that the dead window lost it, wherever it went.
TEST_F(Windows, FocusAndCaptureLeaveADestroyedWindow)
{
    WindowHandle host = MakeHost();
    WindowHandle child = Make(ws::Child | ws::Visible, {0, 0, 100, 100}, host);
    WindowHandle grandchild = Make(ws::Child | ws::Visible, {0, 0, 50, 50}, child);
    GiveFocus(grandchild);
    TakeCapture(grandchild);
    ASSERT_EQ(FocusWindow(), grandchild);
    ASSERT_TRUE(DeleteWindow(child));
    EXPECT_NE(FocusWindow(), grandchild);
    EXPECT_EQ(CaptureWindow(), nullptr);
    EXPECT_FALSE(IsLiveWindow(grandchild));
}

TEST_F(Windows, ZOrderParentsAndPlacement)
{
    WindowHandle host = MakeHost();
    WindowHandle first = Make(ws::Child | ws::Visible, {0, 0, 10, 10}, host);
    WindowHandle second = Make(ws::Child | ws::Visible, {5, 5, 15, 15}, host);
    WindowHandle owned = Make(ws::Popup, {0, 0, 10, 10}, host);
    // A new child goes below its earlier siblings, so the first one made stays on top.
    EXPECT_EQ(TopChildOf(host), first);
    EXPECT_EQ(WindowBelow(first), second);
    // For a popup the parent query gives the owner, and null for one without an owner.
    EXPECT_EQ(ParentOf(owned), host);
    EXPECT_EQ(ParentOf(host), nullptr);

    ASSERT_TRUE(PlaceWindow(second, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize));
    EXPECT_EQ(TopChildOf(host), second);
    ASSERT_TRUE(PlaceWindow(second, ZOrderBottom(), 0, 0, 0, 0, swp::NoMove | swp::NoSize));
    EXPECT_EQ(TopChildOf(host), first);

    // Position is relative to the host's client area, which starts at (100, 50) on the screen: 100
    // + 30 = 130 and 50 + 40 = 90. Screen point (131, 92) is therefore client point (1, 2).
    ASSERT_TRUE(PlaceWindow(first, nullptr, 30, 40, 25, 15, swp::NoZOrder));
    const Rect onScreen = WindowRectOf(first);
    EXPECT_EQ(onScreen.left, 130);
    EXPECT_EQ(onScreen.top, 90);
    const Rect client = ClientRectOf(first);
    EXPECT_EQ(client.right, 25);
    EXPECT_EQ(client.bottom, 15);
    EXPECT_EQ(ScreenToClientPoint(first, {131, 92}).x, 1);
    EXPECT_EQ(ClientToScreenPoint(first, {1, 2}).y, 92);
}

TEST_F(Windows, VisibilityEnablementAndTheirMessages)
{
    WindowHandle host = MakeHost();
    WindowHandle parent = Make(ws::Child | ws::Visible, {0, 0, 50, 50}, host);
    WindowHandle child = Make(ws::Child, {0, 0, 10, 10}, parent);
    // The result tells whether the window was visible before the call, so the same call gives
    // false and then true.
    EXPECT_FALSE(ShowWindowAs(child, sw::Show));
    EXPECT_TRUE(ShowWindowAs(child, sw::Show));
    EXPECT_TRUE(IsWindowShown(child));
    ShowWindowAs(parent, sw::Hide);
    EXPECT_FALSE(IsWindowShown(child)) << "shown needs every ancestor shown";
    // Hiding the parent leaves the child's own style bit set, so the child shows again along with
    // its parent.
    EXPECT_NE(static_cast<std::uint32_t>(ReadWindowLong(child, gwl::Style)) & ws::Visible, 0U);

    // The result tells whether input was disabled before. Three calls give only two WM_ENABLE
    // messages, since disabling twice changes nothing the second time.
    EXPECT_FALSE(EnableWindowInput(child, false));
    EXPECT_TRUE(EnableWindowInput(child, false));
    EXPECT_FALSE(IsWindowInputEnabled(child));
    EXPECT_TRUE(EnableWindowInput(child, true));
    const std::vector<Seen> enables = Of(child, wm::Enable);
    ASSERT_EQ(enables.size(), 2U);
    EXPECT_EQ(enables[0].wparam, 0U);
    EXPECT_EQ(enables[1].wparam, 1U);
    // Neither the repeated show nor hiding the parent sends the child another WM_SHOWWINDOW.
    EXPECT_EQ(Of(child, wm::ShowWindow).size(), 1U);
}

// The host outlives this test, so the property, text and user data are all cleared again before
// the end. Writing a long returns the old value, here 0.
TEST_F(Windows, LongsPropertiesAndText)
{
    WindowHandle host = MakeHost();
    int value = 0;
    EXPECT_EQ(WriteWindowLong(host, gwl::UserData, reinterpret_cast<LParam>(&value)), 0);
    EXPECT_EQ(ReadWindowLong(host, gwl::UserData), reinterpret_cast<LParam>(&value));
    EXPECT_EQ(static_cast<std::uint32_t>(ReadWindowLong(host, gwl::Style)) & ws::Popup, ws::Popup);
    EXPECT_EQ(reinterpret_cast<WindowProc>(ReadWindowLong(host, gwl::WndProc)), &Record);

    EXPECT_TRUE(SetWindowProperty(host, "AN_WP", &value));
    EXPECT_EQ(WindowProperty(host, "AN_WP"), &value);
    EXPECT_EQ(RemoveWindowProperty(host, "AN_WP"), &value);
    EXPECT_EQ(WindowProperty(host, "AN_WP"), nullptr);

    EXPECT_TRUE(WriteWindowText(host, "KORALIN-6"));
    // Six bytes hold five characters and the terminating null, so the text is cut to KORAL and the
    // result is 5.
    char text[6] = {};
    EXPECT_EQ(ReadWindowText(host, text, sizeof(text)), 5);
    EXPECT_STREQ(text, "KORAL");
    WriteWindowText(host, "");
    WriteWindowLong(host, gwl::UserData, 0);
}

TEST_F(Windows, ScrollBarStyleTakesClientWidthAfterFrameChange)
{
    WindowHandle host = MakeHost();
    WindowHandle child = Make(ws::Child | ws::Visible, {0, 0, 100, 80}, host);
    const auto style = static_cast<std::uint32_t>(ReadWindowLong(child, gwl::Style));
    WriteWindowLong(child, gwl::Style, static_cast<LParam>(style | ws::VScroll));
    // A changed style bit does not move the client edge by itself; FrameChanged makes the window
    // work out its frame again, and the other flags keep position, size and order.
    PlaceWindow(child, nullptr, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::FrameChanged);
    EXPECT_EQ(ClientRectOf(child).right, 100 - ScrollBarThickness());

    // pos is kept within min .. max - page + 1.
    EXPECT_EQ(WriteScrollBar(child, sb::Vert, {0, 140, 80, 120}, sif::Range | sif::Page | sif::Pos, true), 61);
    // Range and page are stored as given, but position 120 is pulled back to 140 - 80 + 1 = 61.
    ScrollBarState state{};
    ASSERT_TRUE(ReadScrollBar(child, sb::Vert, &state));
    EXPECT_EQ(state.max, 140);
    EXPECT_EQ(state.page, 80U);
    EXPECT_EQ(state.pos, 61);
    // Only the position is flagged, so the zeros for range and page are ignored; 10 lies within 0
    // to 61 and is kept.
    EXPECT_EQ(WriteScrollBar(child, sb::Vert, {0, 0, 0, 10}, sif::Pos, true), 10);
}

TEST_F(Messaging, SendRunsNowAndPostWaitsForTheLoopInOrder)
{
    WindowHandle host = MakeHost();
    // Record answers App + 1 with twice wparam, so 42 proves that it ran before the call returned.
    EXPECT_EQ(SendMessageTo(host, wm::App + 1, 21, 0), 42);
    ASSERT_EQ(Of(host, wm::App + 1).size(), 1U);

    for (WParam n = 0; n < 3; ++n)
        ASSERT_TRUE(PostMessageTo(host, wm::App + 2, n, 0));
    EXPECT_TRUE(Of(host, wm::App + 2).empty());
    EXPECT_GE(DispatchPending(), 3);
    const std::vector<Seen> posted = Of(host, wm::App + 2);
    ASSERT_EQ(posted.size(), 3U);
    for (WParam n = 0; n < 3; ++n)
        EXPECT_EQ(posted[n].wparam, n);
    EXPECT_EQ(DefaultProcedure(host, wm::App + 3, 0, 0), 0);
}

// Kept outside the test because a window procedure is a plain function and cannot capture
// anything.
WindowProc subclassPrevious = nullptr;
int seenBySubclass = 0;

LResult VELMORA_WINDOW_PROC CountingSubclass(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::App + 1)
        ++seenBySubclass;
    // Passes everything on, so Record still journals the message and supplies its result.
    return CallProcedure(subclassPrevious, window, message, wparam, lparam);
}

// Sends App + 1 with 5 through the swapped procedure: the counter goes up once and Record's
// answer, 10, comes back. The host is shared, so the old procedure is put back at the end.
TEST_F(Messaging, SubclassedProcedureSeesMessagesFirst)
{
    WindowHandle host = MakeHost();
    seenBySubclass = 0;
    subclassPrevious =
        reinterpret_cast<WindowProc>(WriteWindowLong(host, gwl::WndProc, reinterpret_cast<LParam>(&CountingSubclass)));
    EXPECT_EQ(subclassPrevious, &Record);
    EXPECT_EQ(SendMessageTo(host, wm::App + 1, 5, 0), 10);
    EXPECT_EQ(seenBySubclass, 1);
    EXPECT_EQ(reinterpret_cast<WindowProc>(
                  WriteWindowLong(host, gwl::WndProc, reinterpret_cast<LParam>(subclassPrevious))),
              &CountingSubclass);
}

TEST_F(Messaging, KeyStateFollowsTheThreadKeyboard)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit means the key is down; KeyState returns it as the sign, so a pressed key reads
    // negative.
    keys[vk::Shift] = 0x80;
    SetKeyboardState(keys);
    EXPECT_LT(KeyState(vk::Shift), 0);
    keys[vk::Shift] = 0;
    SetKeyboardState(keys);
    EXPECT_GE(KeyState(vk::Shift), 0);
}

TEST_F(Messaging, CursorsAndIcons)
{
    CursorHandle arrow = SystemCursor(idc::Arrow);
    CursorHandle hand = SystemCursor(idc::Hand);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(arrow, hand);
    // Sets a known cursor first, since each call returns the one shown before it.
    ShowCursorShape(arrow);
    EXPECT_EQ(ShowCursorShape(hand), arrow);
    EXPECT_EQ(CurrentCursor(), hand);
    ShowCursorShape(arrow);
    EXPECT_EQ(ModuleIcon(module, 399), nullptr);
}

}  // namespace
}  // namespace velmora::testing
