// What every backend of the window layer must do alike; these run natively
// against the headless backend and cross-built under Wine against win32.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "tests/widgets/platform/recorder.h"
#include "widgets/platform/window.h"

#ifndef _WIN32
#include "widgets/platform/headless/test_driver.h"
#endif

namespace velmora::testing {
namespace {

using namespace platform;

// Only the address matters: it lies within the test program, which lets ModuleOfAddress find the
// program's own module.
int moduleAnchor = 0;

struct Subclass {
    WindowProc previous = nullptr;
    int seen = 0;
};
// Kept at file level because a window procedure is given no context of its own. The test that uses
// it resets it first.
Subclass subclass;

// Counts one message and hands every message on to the procedure it replaced, so the window
// behaves as before. The previous procedure must be filled in before any message arrives here.
LResult VELMORA_WINDOW_PROC CountingProcedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::App + 9)
        ++subclass.seen;
    return CallProcedure(subclass.previous, window, message, wparam, lparam);
}

// Gives each test an empty journal, a freshly registered window class and a list of the windows
// made through Make, which are destroyed at the end.
class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef _WIN32
        headless::Reset();
#endif
        module = ModuleOfAddress(&moduleAnchor);
        Recorder::Journal().clear();
        ASSERT_TRUE(Recorder::RegisterTestClass(module));
    }

    void TearDown() override
    {
        // Some handles are already dead here, deleted by the test or gone with a parent, so each
        // is checked first. The windows must go before the class, which cannot be removed while
        // one of them lives.
        for (WindowHandle window : made) {
            if (IsLiveWindow(window))
                DeleteWindow(window);
        }
        DispatchPending();
        Recorder::UnregisterTestClass(module);
    }

    WindowHandle Make(Recorder& recorder, std::uint32_t style, Rect rect, WindowHandle parent = nullptr)
    {
        WindowHandle window = recorder.Create(style, rect, parent);
        made.push_back(window);
        return window;
    }

    // A shown popup holding children; shown without activation so that no
    // focus moves on its own.
    WindowHandle MakeHost(Recorder& recorder)
    {
        // The rectangle holds edges, not a size: the host is 200 x 200 with its corner at (100,
        // 50), so a child's screen position is its own plus those two numbers.
        WindowHandle host = Make(recorder, ws::Popup | ws::ClipChildren, {100, 50, 300, 250});
        ShowWindowAs(host, sw::ShowNa);
        DispatchPending();
        return host;
    }

    // Recorders outlive the windows that point at them.
    Recorder& Rec()
    {
        // Each recorder has its own allocation, so references handed out earlier stay valid when
        // the vector grows.
        recorders.push_back(std::make_unique<Recorder>());
        return *recorders.back();
    }

    ModuleHandle module = nullptr;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<WindowHandle> made;
};

TEST_F(WindowLayer, ClassCanBeRegisteredOnceAndRemovedOnlyWithoutWindows)
{
    const WindowClassSpec again{Recorder::kClassName, &CountingProcedure, 0, module, nullptr, nullptr, nullptr};
    EXPECT_FALSE(AddWindowClass(again));

    WindowClassSpec found{};
    ASSERT_TRUE(FindWindowClass(module, Recorder::kClassName, &found));
    // The refused second registration asked for style 0, so finding the double-click style shows
    // that the first class was left as it was.
    EXPECT_EQ(found.style & cs::DblClks, cs::DblClks);

    Recorder& recorder = Rec();
    WindowHandle window = Make(recorder, ws::Popup, {0, 0, 10, 10});
    ASSERT_NE(window, nullptr);
    // Removal must fail while a window of the class exists and work as soon as that window is
    // gone.
    EXPECT_FALSE(RemoveWindowClass(module, Recorder::kClassName));
    DeleteWindow(window);
    EXPECT_TRUE(RemoveWindowClass(module, Recorder::kClassName));
    EXPECT_FALSE(FindWindowClass(module, Recorder::kClassName, nullptr));
    EXPECT_FALSE(FindWindowClass(module, "VELMORA_NEVER_REGISTERED", nullptr));
}

TEST_F(WindowLayer, CreationMessagesArriveBeforeNewWindowReturns)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& child = Rec();
    bool visibleDuringCreate = true;
    void* creationParam = nullptr;
    child.handlers[wm::Create] = [&](WindowHandle window, WParam, LParam lparam) -> LResult {
        // The window was asked for with the visible style, but it must not count as shown while it
        // is still handling its creation message.
        visibleDuringCreate = IsWindowShown(window);
        creationParam = reinterpret_cast<const CreateRecord*>(lparam)->creationParam;
        return 0;
    };
    WindowHandle window = Make(child, ws::Child | ws::Visible, {10, 20, 50, 40}, parent);
    ASSERT_NE(window, nullptr);

    // The list serves as both filter and expected order: other messages are left out, and the
    // named ones must arrive in just this sequence.
    const std::vector<unsigned> expected{wm::NcCreate, wm::Create, wm::Size, wm::Move, wm::ShowWindow};
    EXPECT_EQ(child.Messages(expected), expected);
    EXPECT_EQ(creationParam, &child);
    EXPECT_FALSE(visibleDuringCreate);
    EXPECT_TRUE(IsWindowShown(window));
    const Received size = child.Of(wm::Size).front();
    // The size is packed into lparam with the width in the low word and the height in the high
    // word: 50 - 10 = 40 and 40 - 20 = 20.
    EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(size.lparam)), 40);
    EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(size.lparam)), 20);
    EXPECT_EQ(child.Of(wm::ShowWindow).front().wparam, 1U);
}

// A result of -1 from the creation message refuses the window. The caller gets null, but the
// half-made window must still receive its final message once, so that anything tied to it can be
// released.
TEST_F(WindowLayer, RefusedCreationGivesNoWindow)
{
    Recorder& recorder = Rec();
    recorder.handlers[wm::Create] = [](WindowHandle, WParam, LParam) -> LResult { return -1; };
    EXPECT_EQ(Make(recorder, ws::Popup, {0, 0, 10, 10}), nullptr);
    EXPECT_EQ(recorder.Count(wm::NcDestroy), 1);
}

TEST_F(WindowLayer, DestructionGoesDownThenFinishesFromTheLeaves)
{
    Recorder& top = Rec();
    Recorder& middle = Rec();
    Recorder& leaf = Rec();
    WindowHandle p = Make(top, ws::Popup, {0, 0, 100, 100});
    WindowHandle c = Make(middle, ws::Child, {0, 0, 50, 50}, p);
    WindowHandle g = Make(leaf, ws::Child, {0, 0, 10, 10}, c);
    // The journal is shared by all recorders, so it shows the order between windows, which no
    // single recorder could. Clearing it here leaves only the messages of the destruction.
    Recorder::Journal().clear();
    ASSERT_TRUE(DeleteWindow(p));

    std::vector<WindowHandle> destroyed;
    std::vector<WindowHandle> finished;
    for (const Received& r : Recorder::Journal()) {
        if (r.message == wm::Destroy)
            destroyed.push_back(r.window);
        if (r.message == wm::NcDestroy)
            finished.push_back(r.window);
    }
    // The first message runs from parent to child and the last from child to parent. A window
    // therefore still has its children when it is told to go, and has none left when it finishes.
    EXPECT_EQ(destroyed, (std::vector<WindowHandle>{p, c, g}));
    EXPECT_EQ(finished, (std::vector<WindowHandle>{g, c, p}));
    EXPECT_FALSE(IsLiveWindow(p));
    EXPECT_FALSE(IsLiveWindow(g));
}

// A window destroyed with its parent or owner, and a timer with its window,
// are no longer counted; a timer set again is one timer.
TEST_F(WindowLayer, CountsFollowWindowsAndTimersGoneWithTheirParent)
{
    const ObjectCounts before = LiveObjects();
    WindowHandle p = Make(Rec(), ws::Popup, {0, 0, 100, 100});
    WindowHandle c = Make(Rec(), ws::Child, {0, 0, 50, 50}, p);
    WindowHandle g = Make(Rec(), ws::Child, {0, 0, 10, 10}, c);
    // A popup given another window is owned by it and is not its child, yet it must disappear with
    // it all the same.
    WindowHandle owned = Make(Rec(), ws::Popup, {0, 0, 10, 10}, p);
    ASSERT_TRUE(StartTimer(c, 3, 1000));
    // The same window and number again replaces the running timer, so the four calls leave three
    // timers.
    ASSERT_TRUE(StartTimer(c, 3, 500));
    ASSERT_TRUE(StartTimer(g, 4, 1000));
    ASSERT_TRUE(StartTimer(owned, 5, 1000));
    EXPECT_EQ(LiveObjects().windows, before.windows + 4);
    EXPECT_EQ(LiveObjects().timers, before.timers + 3);
    ASSERT_TRUE(StopTimer(g, 4));
    // Stopping a timer twice must fail and must not lower the count again.
    EXPECT_FALSE(StopTimer(g, 4));
    EXPECT_EQ(LiveObjects().timers, before.timers + 2);

    // Deleting the top window takes the other three with it, and also the two timers still running
    // on the child and the owned popup.
    ASSERT_TRUE(DeleteWindow(p));
    EXPECT_FALSE(IsLiveWindow(owned));
    EXPECT_EQ(LiveObjects().windows, before.windows);
    EXPECT_EQ(LiveObjects().timers, before.timers);
    // The handle is stale by now. The call must report failure and leave the window count where it
    // is.
    EXPECT_FALSE(DeleteWindow(g)) << "gone with its parent";
    EXPECT_EQ(LiveObjects().windows, before.windows);
}

TEST_F(WindowLayer, SentMessagesRunAtOnceAndPostedOnesInOrderLater)
{
    Recorder& recorder = Rec();
    WindowHandle window = Make(recorder, ws::Popup, {0, 0, 10, 10});
    recorder.handlers[wm::App + 5] = [](WindowHandle, WParam wparam, LParam) -> LResult {
        return static_cast<LResult>(wparam * 2);
    };
    recorder.Clear();
    // The handler doubles its parameter, so 42 can only come back if the message ran within the
    // call and its result reached the sender.
    EXPECT_EQ(SendMessageTo(window, wm::App + 5, 21, 0), 42);
    EXPECT_EQ(recorder.Messages(), (std::vector<unsigned>{wm::App + 5}));

    recorder.Clear();
    ASSERT_TRUE(PostMessageTo(window, wm::App + 1, 1, 0));
    ASSERT_TRUE(PostMessageTo(window, wm::App + 2, 2, 0));
    // Nothing may arrive before the queue is dispatched; after that both messages come in the
    // order they were posted.
    EXPECT_EQ(recorder.Count(wm::App + 1), 0);
    DispatchPending();
    EXPECT_EQ(recorder.Messages({wm::App + 1, wm::App + 2}), (std::vector<unsigned>{wm::App + 1, wm::App + 2}));
}

TEST_F(WindowLayer, FocusMovesWithKillFocusThenSetFocus)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& a = Rec();
    Recorder& b = Rec();
    WindowHandle first = Make(a, ws::Child | ws::Visible, {0, 0, 20, 20}, parent);
    WindowHandle second = Make(b, ws::Child | ws::Visible, {30, 0, 50, 20}, parent);

    GiveFocus(first);
    ASSERT_EQ(FocusWindow(), first);
    Recorder::Journal().clear();
    // Returns the window that had the focus before.
    EXPECT_EQ(GiveFocus(second), first);
    EXPECT_EQ(FocusWindow(), second);

    std::vector<Received> focusMessages;
    for (const Received& r : Recorder::Journal()) {
        if (r.message == wm::KillFocus || r.message == wm::SetFocus)
            focusMessages.push_back(r);
    }
    ASSERT_EQ(focusMessages.size(), 2U);
    EXPECT_EQ(focusMessages[0].window, first);
    EXPECT_EQ(focusMessages[0].message, wm::KillFocus);
    // Each message names the other side in wparam: the loser is told who gets the focus, and the
    // winner who had it.
    EXPECT_EQ(focusMessages[0].wparam, reinterpret_cast<WParam>(second));
    EXPECT_EQ(focusMessages[1].window, second);
    EXPECT_EQ(focusMessages[1].message, wm::SetFocus);
    EXPECT_EQ(focusMessages[1].wparam, reinterpret_cast<WParam>(first));

    // Giving the focus to the window that already has it must send nothing.
    b.Clear();
    GiveFocus(second);
    EXPECT_EQ(b.Count(wm::SetFocus), 0);

    // A window with its input disabled cannot take the focus, so the second one has to keep it.
    EnableWindowInput(first, false);
    EXPECT_FALSE(IsWindowInputEnabled(first));
    GiveFocus(first);
    EXPECT_EQ(FocusWindow(), second);
}

TEST_F(WindowLayer, CaptureChangeIsReportedToTheWindowThatLosesIt)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& a = Rec();
    Recorder& b = Rec();
    WindowHandle first = Make(a, ws::Child | ws::Visible, {0, 0, 20, 20}, parent);
    WindowHandle second = Make(b, ws::Child | ws::Visible, {30, 0, 50, 20}, parent);

    TakeCapture(first);
    EXPECT_EQ(CaptureWindow(), first);
    // Taking the capture returns the window that held it, and that window is told in lparam who
    // has it now.
    EXPECT_EQ(TakeCapture(second), first);
    ASSERT_EQ(a.Count(wm::CaptureChanged), 1);
    EXPECT_EQ(a.Of(wm::CaptureChanged).front().lparam, reinterpret_cast<LParam>(second));
    DropCapture();
    EXPECT_EQ(CaptureWindow(), nullptr);
    // The second window hears of a change only when the capture is dropped, and then lparam is 0
    // because no window takes over.
    ASSERT_EQ(b.Count(wm::CaptureChanged), 1);
    EXPECT_EQ(b.Of(wm::CaptureChanged).front().lparam, 0);
}

TEST_F(WindowLayer, TimerTicksWhileTheLoopRunsAndStopsWhenKilled)
{
    Recorder& recorder = Rec();
    WindowHandle window = Make(recorder, ws::Popup, {0, 0, 10, 10});
    ASSERT_TRUE(StartTimer(window, 7, 50));
    DispatchFor(180);
    const int ticks = recorder.Count(wm::Timer);
    // Real timers run late under load; between one tick and the three a
    // punctual clock gives (plus one for a late first wait).
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 4);
    for (const Received& r : recorder.Of(wm::Timer))
        EXPECT_EQ(r.wparam, 7U);
    ASSERT_TRUE(StopTimer(window, 7));
    recorder.Clear();
    // 120 ms would be long enough for two more ticks of 50 ms, so an empty record shows that the
    // timer has really stopped.
    DispatchFor(120);
    EXPECT_EQ(recorder.Count(wm::Timer), 0);
    EXPECT_FALSE(StopTimer(window, 7));
}

TEST_F(WindowLayer, GeometryOfAChildFollowsItsParent)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& recorder = Rec();
    WindowHandle child = Make(recorder, ws::Child | ws::Visible, {10, 20, 70, 60}, parent);

    // The rectangle {10, 20, 70, 60} gives a client area of 60 x 40. With the host at (100, 50)
    // the child lies at (110, 70) on the screen, and its client point (5, 6) at (115, 76).
    const Rect client = ClientRectOf(child);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
    const Rect onScreen = WindowRectOf(child);
    EXPECT_EQ(onScreen.left, 110);
    EXPECT_EQ(onScreen.top, 70);
    const Point screen = ClientToScreenPoint(child, {5, 6});
    EXPECT_EQ(screen.x, 115);
    EXPECT_EQ(screen.y, 76);
    const Point back = ScreenToClientPoint(child, screen);
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 6);
    EXPECT_EQ(ParentOf(child), parent);

    // The position is relative to the parent: 100 + 30 = 130. The two zeros for the size are
    // ignored because of the flag, so the client width stays 60.
    ASSERT_TRUE(PlaceWindow(child, ZOrderTop(), 30, 40, 0, 0, swp::NoSize | swp::NoZOrder));
    EXPECT_EQ(WindowRectOf(child).left, 130);
    EXPECT_EQ(ClientRectOf(child).right, 60);
}

TEST_F(WindowLayer, NewChildrenGoBelowTheirSiblingsAndCanBeRaised)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& a = Rec();
    Recorder& b = Rec();
    WindowHandle first = Make(a, ws::Child | ws::Visible, {0, 0, 20, 20}, parent);
    WindowHandle second = Make(b, ws::Child | ws::Visible, {10, 10, 30, 30}, parent);
    // The window made first stays on top, and the second goes in beneath it. Nothing lies below
    // the last one, which is reported as null.
    EXPECT_EQ(TopChildOf(parent), first);
    EXPECT_EQ(WindowBelow(first), second);
    EXPECT_EQ(WindowBelow(second), nullptr);
    // Only the stacking order may change here; the flags make the zeros for position and size
    // count for nothing.
    PlaceWindow(second, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    EXPECT_EQ(TopChildOf(parent), second);
    EXPECT_EQ(WindowBelow(second), first);
}

TEST_F(WindowLayer, UserDataPropertiesAndSubclassing)
{
    Recorder& recorder = Rec();
    WindowHandle window = Make(recorder, ws::Popup, {0, 0, 10, 10});
    // The recorder's address is kept in the window's user data from creation on.
    EXPECT_EQ(ReadWindowLong(window, gwl::UserData), reinterpret_cast<LParam>(&recorder));

    int value = 3;
    ASSERT_TRUE(SetWindowProperty(window, "AN_WP", &value));
    EXPECT_EQ(WindowProperty(window, "AN_WP"), &value);
    // Removing a property hands back the stored pointer, so the caller can still free or restore
    // what it refers to.
    EXPECT_EQ(RemoveWindowProperty(window, "AN_WP"), &value);
    EXPECT_EQ(WindowProperty(window, "AN_WP"), nullptr);

    subclass = {};
    // The write returns the procedure that was replaced, which is the one to call on and later to
    // put back.
    subclass.previous = reinterpret_cast<WindowProc>(
        WriteWindowLong(window, gwl::WndProc, reinterpret_cast<LParam>(&CountingProcedure)));
    ASSERT_NE(subclass.previous, nullptr);
    recorder.Clear();
    SendMessageTo(window, wm::App + 9, 0, 0);
    // One count on each side shows that the new procedure saw the message and that it still
    // reached the old one.
    EXPECT_EQ(subclass.seen, 1);
    EXPECT_EQ(recorder.Count(wm::App + 9), 1);
    WriteWindowLong(window, gwl::WndProc, reinterpret_cast<LParam>(subclass.previous));
    SendMessageTo(window, wm::App + 9, 0, 0);
    // The count stays at 1 because the original procedure is in place again and the counting one
    // is no longer called.
    EXPECT_EQ(subclass.seen, 1);
}

TEST_F(WindowLayer, InvalidAreaIsPaintedByUpdateNowWithItsRectangle)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& recorder = Rec();
    PaintRecord painted{};
    recorder.handlers[wm::Paint] = [&](WindowHandle window, WParam, LParam) -> LResult {
        // Beginning and ending the painting is also what marks the area as valid. Without it the
        // second UpdateNow below would paint again.
        BeginPainting(window, &painted);
        EndPainting(window, painted);
        return 0;
    };
    WindowHandle child = Make(recorder, ws::Child | ws::Visible, {0, 0, 40, 30}, parent);
    // Lets the painting caused by showing the window happen now, so that the count below starts
    // from zero.
    DispatchPending();
    recorder.Clear();

    const Rect area{2, 3, 10, 12};
    Invalidate(child, &area, false);
    UpdateNow(child);
    ASSERT_EQ(recorder.Count(wm::Paint), 1);
    EXPECT_EQ(painted.invalid.left, 2);
    EXPECT_EQ(painted.invalid.top, 3);
    EXPECT_EQ(painted.invalid.right, 10);
    EXPECT_EQ(painted.invalid.bottom, 12);
    // Nothing is invalid any more, so this call may not send another paint message.
    UpdateNow(child);
    EXPECT_EQ(recorder.Count(wm::Paint), 1);
}

TEST_F(WindowLayer, MemorySurfacesFillCopyAndDrawLinesWithoutTheEndPoint)
{
    constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
    constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
    constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);
    SurfaceHandle source = NewMemorySurface(nullptr);
    SurfaceHandle target = NewMemorySurface(nullptr);
    BitmapHandle sourceBitmap = NewCompatibleBitmap(nullptr, 8, 6);
    BitmapHandle targetBitmap = NewCompatibleBitmap(nullptr, 8, 6);
    // The bitmap that was selected before is kept, to be put back before the new one is deleted.
    BitmapHandle oldSource = Select(source, sourceBitmap);
    BitmapHandle oldTarget = Select(target, targetBitmap);
    BrushHandle white = NewSolidBrush(kWhite);
    BrushHandle red = NewSolidBrush(kRed);
    FillWithBrush(source, {0, 0, 8, 6}, white);
    FillWithBrush(target, {0, 0, 8, 6}, white);
    // The right and bottom edges are not part of the area, so {1, 1, 3, 3} fills pixels 1 and 2 in
    // each direction and leaves (3, 3) white.
    FillWithBrush(source, {1, 1, 3, 3}, red);

    EXPECT_EQ(PixelAt(source, 1, 1), kRed);
    EXPECT_EQ(PixelAt(source, 2, 2), kRed);
    EXPECT_EQ(PixelAt(source, 3, 3), kWhite);

    // Copies 2 x 2 pixels from (1, 1) to (4, 2), which covers columns 4 and 5 in rows 2 and 3. The
    // pixels on either side must stay white.
    ASSERT_TRUE(CopyPixels(target, 4, 2, 2, 2, source, 1, 1));
    EXPECT_EQ(PixelAt(target, 4, 2), kRed);
    EXPECT_EQ(PixelAt(target, 5, 3), kRed);
    EXPECT_EQ(PixelAt(target, 6, 3), kWhite);
    EXPECT_EQ(PixelAt(target, 3, 2), kWhite);

    PenHandle blue = NewPen(ps::Solid, 1, kBlue);
    PenHandle oldPen = Select(target, blue);
    MovePenTo(target, 0, 5);
    // A line stops just before its end point: pixels 0 to 3 turn blue and 4 stays white.
    DrawLineTo(target, 4, 5);
    EXPECT_EQ(PixelAt(target, 0, 5), kBlue);
    EXPECT_EQ(PixelAt(target, 3, 5), kBlue);
    EXPECT_EQ(PixelAt(target, 4, 5), kWhite);

    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(BitmapSize(sourceBitmap, &width, &height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 6);

    // GDI objects must not be deleted while a surface still has them selected, so the old ones are
    // selected back first.
    Select(target, oldPen);
    Select(source, oldSource);
    Select(target, oldTarget);
    Delete(blue);
    Delete(red);
    Delete(white);
    Delete(sourceBitmap);
    Delete(targetBitmap);
    DeleteSurface(source);
    DeleteSurface(target);
}

// "Palatino" is the face of the lists and the rename field. Both backends
// map it to URW's P052, whose advance widths (thousandths of an em, from its
// metrics file) are Palatino's. A 14-pixel cell is the 10-pixel em that GDI
// takes from the face's Windows ascent and descent (1109 + 283 units), and
// GDI rounds each glyph's advance to whole pixels, halves up: so the widths
// must agree exactly.
int GdiAdvancePx(char c, int emPx)
{
    struct Advance {
        char c;
        int units;
    };
    constexpr Advance kP052[] = {{' ', 250}, {'0', 500}, {'1', 500}, {'C', 709}, {'D', 774}, {'P', 604},
                                 {'R', 668}, {'S', 525}, {'a', 500}, {'b', 553}, {'e', 479}, {'l', 291},
                                 {'m', 883}, {'n', 582}, {'o', 546}, {'p', 601}, {'r', 395}, {'s', 424},
                                 {'t', 326}, {'u', 603}, {'v', 565}};
    for (const Advance& a : kP052) {
        if (a.c == c)
            return (a.units * emPx + 500) / 1000;
    }
    // A letter missing from the table fails the test openly; a silent 0 would look like a wrong
    // measurement by the backend.
    ADD_FAILURE() << "no advance for '" << c << "'";
    return 0;
}

TEST_F(WindowLayer, PalatinoMeasuresTheSameOnEveryBackend)
{
    constexpr int kEmPx = 10;
    SurfaceHandle surface = NewMemorySurface(nullptr);
    BitmapHandle bitmap = NewCompatibleBitmap(nullptr, 120, 20);
    BitmapHandle oldBitmap = Select(surface, bitmap);
    FontSpec spec;
    spec.height = 14;
    spec.quality = font_quality::Proof;
    spec.face = "Palatino";
    FontHandle font = NewFont(spec);
    FontHandle oldFont = Select(surface, font);
    for (const char* text : {"Rename", "Delete", "Save Curve", "Save Setup", "Comb Curve", "Preset 10"}) {
        // Each letter is rounded before it is added, and this matters: "Delete" gives 8 + 5 + 3 +
        // 5 + 3 + 5 = 29, while rounding the total of 2828 units once would give 28.
        int expected = 0;
        for (const char* c = text; *c != '\0'; ++c)
            expected += GdiAdvancePx(*c, kEmPx);
        Rect measured{0, 0, 0, 0};
        // With CalcRect the call draws nothing and only sets the rectangle to the size of the
        // text. The length of -1 means that the text ends at its zero byte.
        const int lineHeight = DrawTextIn(surface, text, -1, &measured, dt::SingleLine | dt::CalcRect);
        EXPECT_EQ(lineHeight, 14) << text;
        EXPECT_EQ(WidthOf(measured), expected) << text;
    }
    Select(surface, oldFont);
    Select(surface, oldBitmap);
    Delete(font);
    Delete(bitmap);
    DeleteSurface(surface);
}

TEST_F(WindowLayer, EditControlKeepsTextAndSelection)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    const WindowSpec spec{0, kEditClass, "", ws::Child, 0, 0, 70, 14, parent, module, nullptr};
    WindowHandle edit = NewWindow(spec);
    ASSERT_NE(edit, nullptr);
    // This window is not made through Make, so it has to be entered by hand to be destroyed at the
    // end.
    made.push_back(edit);
    ASSERT_TRUE(WriteWindowText(edit, "hello"));
    char text[32] = {};
    EXPECT_EQ(ReadWindowText(edit, text, sizeof text), 5);
    EXPECT_STREQ(text, "hello");
    // A buffer of 3 holds two letters and the closing zero. The result counts the letters copied,
    // not the length of the whole text.
    EXPECT_EQ(ReadWindowText(edit, text, 3), 2);
    EXPECT_STREQ(text, "he");

    SelectAllText(edit);
    // Starting from 99 shows that both ends are really written, since 0 is the right answer for
    // one of them.
    std::uint32_t start = 99;
    std::uint32_t end = 99;
    SendMessageTo(edit, em::GetSel, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
    EXPECT_EQ(start, 0U);
    EXPECT_EQ(end, 5U);
    // Typing replaces the selection, and with all five letters selected only the new one is left.
    SendMessageTo(edit, wm::Char, 'x', 1);
    ReadWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "x");
}

TEST_F(WindowLayer, ScrollBarTakesItsRoomAndKeepsThePositionInRange)
{
    Recorder& host = Rec();
    WindowHandle parent = MakeHost(host);
    Recorder& recorder = Rec();
    WindowHandle window = Make(recorder, ws::Child | ws::Visible | ws::VScroll, {0, 0, 100, 80}, parent);
    // The bar lies inside the window: it narrows the client area by its own thickness and leaves
    // the height alone.
    EXPECT_EQ(ClientRectOf(window).right, 100 - ScrollBarThickness());
    EXPECT_EQ(ClientRectOf(window).bottom, 80);

    const ScrollBarState state{0, 100, 20, 95};
    // The greatest position is max - page + 1 = 100 - 20 + 1 = 81, so the requested 95 is cut to
    // that. The call returns the position actually set.
    EXPECT_EQ(WriteScrollBar(window, sb::Vert, state, sif::Range | sif::Page | sif::Pos, true), 81);
    ScrollBarState read{};
    ASSERT_TRUE(ReadScrollBar(window, sb::Vert, &read));
    EXPECT_EQ(read.min, 0);
    EXPECT_EQ(read.max, 100);
    EXPECT_EQ(read.page, 20U);
    EXPECT_EQ(read.pos, 81);
    // Only the position is written here, so the zeros for range and page are ignored; -5 is raised
    // to the minimum of 0.
    EXPECT_EQ(WriteScrollBar(window, sb::Vert, {0, 0, 0, -5}, sif::Pos, true), 0);
}

// Two pixels: opaque red, then blue at half alpha.
constexpr unsigned char kTwoPixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F, 0x8A, 0x00, 0x00, 0x00,
    0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x42, 0x0D, 0x00, 0x0F, 0x7A, 0x03,
    0x7E, 0x77, 0xE9, 0x7F, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Adds a running canvas system and a white surface of 80 x 20 to the window fixture. TearDown
// frees them in reverse, with the canvas system stopped only after the surface has gone.
class Canvas : public WindowLayer {
protected:
    void SetUp() override
    {
        WindowLayer::SetUp();
        token = StartCanvasSystem();
        surface = NewMemorySurface(nullptr);
        bitmap = NewCompatibleBitmap(nullptr, 80, 20);
        previous = Select(surface, bitmap);
        BrushHandle white = NewSolidBrush(MakeColorRef(255, 255, 255));
        FillWithBrush(surface, {0, 0, 80, 20}, white);
        Delete(white);
    }

    void TearDown() override
    {
        Select(surface, previous);
        Delete(bitmap);
        DeleteSurface(surface);
        StopCanvasSystem(token);
        WindowLayer::TearDown();
    }

    // Counts the columns from the first up to but not including the last that hold at least one
    // pixel other than white. Faint anti-aliased edges count as ink as well.
    int InkColumns(std::int32_t from, std::int32_t to)
    {
        int columns = 0;
        for (std::int32_t x = from; x < to; ++x) {
            bool ink = false;
            for (std::int32_t y = 0; y < 20; ++y)
                ink = ink || PixelAt(surface, x, y) != MakeColorRef(255, 255, 255);
            columns += ink ? 1 : 0;
        }
        return columns;
    }

    std::uintptr_t token = 0;
    SurfaceHandle surface = nullptr;
    BitmapHandle bitmap = nullptr;
    BitmapHandle previous = nullptr;
};

TEST_F(Canvas, PicturesDecodeAndBlendOverTheSurface)
{
    PictureHandle picture = DecodePicture(kTwoPixelPng, sizeof kTwoPixelPng);
    ASSERT_NE(picture, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(PictureSize(picture, &width, &height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    CanvasHandle canvas = NewCanvas(surface);
    ASSERT_NE(canvas, nullptr);
    DrawPicture(canvas, picture, 10, 5, 0, 0, 2, 1);
    // Draws only the right-hand source pixel, one wide, so (21, 5) must stay white.
    DrawPicture(canvas, picture, 20, 5, 1, 0, 1, 1);
    // The canvas is deleted before any pixel is read, so that its drawing has reached the surface.
    DeleteCanvas(canvas);
    EXPECT_EQ(PixelAt(surface, 10, 5), MakeColorRef(255, 0, 0));
    const ColorRef blended = PixelAt(surface, 20, 5);
    // Half-transparent blue over white; two steps of rounding either way.
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 2);
    EXPECT_EQ((blended >> 16) & 0xFF, 0xFFU);
    EXPECT_EQ(PixelAt(surface, 21, 5), MakeColorRef(255, 255, 255));
    DeletePicture(picture);

    const unsigned char notAPicture[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(DecodePicture(notAPicture, sizeof notAPicture), nullptr);
}

TEST_F(Canvas, PolygonFillFollowsThePrependedTransform)
{
    CanvasHandle canvas = NewCanvas(surface);
    PrependTranslate(canvas, 10, 15);
    // A prepended step applies to the points before the earlier ones, so they are scaled first and
    // moved afterwards: x becomes 10 + 10x and y becomes 15 - 10y. The unit square thus covers 10
    // to 20 across and 5 to 15 down, with (15, 10) inside, (15, 17) below it and (25, 10) to its
    // right.
    PrependScale(canvas, 10, -10);
    CanvasBrushHandle brush = NewCanvasBrush(0xFF00FF00);
    const PointF square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    FillPolygon(canvas, brush, square, 4);
    DeleteCanvas(canvas);
    DeleteCanvasBrush(brush);
    EXPECT_EQ(PixelAt(surface, 15, 10), MakeColorRef(0, 255, 0));
    EXPECT_EQ(PixelAt(surface, 15, 17), MakeColorRef(255, 255, 255));
    EXPECT_EQ(PixelAt(surface, 25, 10), MakeColorRef(255, 255, 255));
}

// Each kind of object counts one while it lives and none once freed; one
// that the platform refuses to make or free changes no count.
TEST_F(Canvas, EveryObjectIsCountedFromItsMakingToItsFreeing)
{
    using Free = std::function<void()>;
    WindowHandle window = Make(Rec(), ws::Popup, {0, 0, 10, 10});
    struct Case {
        const char* name;
        // Points at the counter this case should change, so that one loop can check every kind.
        int ObjectCounts::*count;
        // Makes the object and returns the matching call that frees it, which lets the loop count
        // in between without knowing the type of the handle.
        std::function<Free()> make;
        int made = 1;
    };
    const Case cases[] = {
        {"memory surface", &ObjectCounts::surfaces,
         [] {
             SurfaceHandle s = NewMemorySurface(nullptr);
             return Free([s] { DeleteSurface(s); });
         }},
        {"window surface", &ObjectCounts::surfaces,
         [window] {
             SurfaceHandle s = WindowSurface(window);
             // A window's surface is given back together with its window and not deleted as a
             // memory surface is.
             return Free([window, s] { ReleaseWindowSurface(window, s); });
         }},
        {"bitmap", &ObjectCounts::bitmaps,
         [] {
             BitmapHandle b = NewCompatibleBitmap(nullptr, 4, 4);
             return Free([b] { Delete(b); });
         }},
        {"brush", &ObjectCounts::brushes,
         [] {
             BrushHandle b = NewSolidBrush(0);
             return Free([b] { Delete(b); });
         }},
        {"pen", &ObjectCounts::pens,
         [] {
             PenHandle p = NewPen(ps::Solid, 1, 0);
             return Free([p] { Delete(p); });
         }},
        {"font", &ObjectCounts::fonts,
         [] {
             FontSpec spec;
             spec.height = 12;
             spec.face = "Arial";
             FontHandle f = NewFont(spec);
             return Free([f] { Delete(f); });
         }},
        {"canvas", &ObjectCounts::canvases,
         [this] {
             CanvasHandle c = NewCanvas(surface);
             return Free([c] { DeleteCanvas(c); });
         }},
        {"canvas pen", &ObjectCounts::canvasPens,
         [] {
             CanvasPenHandle p = NewCanvasPen(0xFF000000, 1.0F);
             return Free([p] { DeleteCanvasPen(p); });
         }},
        {"canvas brush", &ObjectCounts::canvasBrushes,
         [] {
             CanvasBrushHandle b = NewCanvasBrush(0xFF000000);
             return Free([b] { DeleteCanvasBrush(b); });
         }},
        {"picture", &ObjectCounts::pictures,
         [] {
             PictureHandle p = DecodePicture(kTwoPixelPng, sizeof kTwoPixelPng);
             return Free([p] { DeletePicture(p); });
         }},
        {"canvas system", &ObjectCounts::canvasSystems,
         [] {
             // The fixture already has the canvas system running, so this is a second start on top
             // of it and must still count as one more.
             std::uintptr_t t = StartCanvasSystem();
             return Free([t] { StopCanvasSystem(t); });
         }},
        {"undecodable picture", &ObjectCounts::pictures,
         [] {
             const unsigned char noPicture[] = {1, 2, 3, 4};
             EXPECT_EQ(DecodePicture(noPicture, sizeof noPicture), nullptr);
             // Nothing was made, so there is nothing to free; the 0 below tells the loop to expect
             // no change.
             return Free([] {});
         },
         0},
    };
    for (const Case& c : cases) {
        // Read anew for each case, so that objects held by the fixture do not matter.
        const int before = LiveObjects().*c.count;
        const Free free = c.make();
        EXPECT_EQ(LiveObjects().*c.count, before + c.made) << c.name;
        free();
        EXPECT_EQ(LiveObjects().*c.count, before) << c.name;
    }
}

// Text makes and frees its own font and brush within the call.
TEST_F(Canvas, TextLeavesNoCanvasObjectBehind)
{
    // The count is taken before the canvas is made and compared after it is gone, so the canvas
    // has to balance out too.
    const ObjectCounts before = LiveObjects();
    CanvasHandle canvas = NewCanvas(surface);
    DrawCanvasText(canvas, "-12.0", "Arial", 8.0F, 0xFF000000, {0, 0, 80, 20}, text_align::Far);
    DeleteCanvas(canvas);
    const ObjectCounts after = LiveObjects();
    EXPECT_EQ(after.canvasTextObjects, before.canvasTextObjects);
    EXPECT_EQ(after.canvasBrushes, before.canvasBrushes);
    EXPECT_EQ(after.canvases, before.canvases);
}

TEST_F(Canvas, TextInArialLeavesInkWhereItsAlignmentPutsIt)
{
    CanvasHandle canvas = NewCanvas(surface);
    DrawCanvasText(canvas, "-12.0", "Arial", 8.0F, 0xFF000000, {0, 0, 80, 20}, text_align::Far);
    DeleteCanvas(canvas);
    // Far alignment sets the text against the right edge. Ink is therefore expected in the right
    // half, in more than five columns to rule out a stray dot, and none in the left half, since
    // this short text is narrower than 40 pixels.
    EXPECT_GT(InkColumns(40, 80), 5) << "no text: is the Arial replacement font installed?";
    EXPECT_EQ(InkColumns(0, 40), 0);
}

}  // namespace
}  // namespace velmora::testing
