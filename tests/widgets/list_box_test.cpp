/*
 * Drives the popup list and the plain grid on the headless screen with made-up keys, wheel turns
 * and pointer moves, then checks both the widget's own fields and the notifications its parent
 * recorded. Step, hover, choice and close notifications are read after a pump of the headless
 * queue, while the selection and forwarded commands are read straight after the call that changes
 * them. Rows are 14 pixels high and at most eight show at once, which is where the heights and
 * scroll offsets below come from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/key_forwarding.h"
#include "widgets/list_box.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

class ListBoxTest : public HeadlessWidgetTest {
protected:
    // Builds a list at (420, 201) and labels its rows "Preset 0", "Preset 1" and so on; with zero
    // rows the loop does nothing. The list comes back still hidden, so a test that sends input
    // must call ShowPopup first.
    std::unique_ptr<QVListBox> MakeList(std::int32_t rows, std::int32_t width = 70)
    {
        auto list = std::make_unique<QVListBox>(420, 201, rows, parent->window, width);
        for (std::int32_t row = 0; row < rows; ++row)
            list->SetCellText(row, ("Preset " + std::to_string(row)).c_str());
        list->Redraw(true);
        return list;
    }

    // Narrows each parameter to 32 bits, so that a row of -1 compares as -1 however its upper half
    // was filled on the way through the wider message parameter.
    static std::vector<std::int32_t> WParamsOf(const std::vector<Notification>& notifications)
    {
        std::vector<std::int32_t> values;
        for (const Notification& n : notifications)
            values.push_back(static_cast<std::int32_t>(n.wparam));
        return values;
    }

    // Looks at the window's style bit and not at the scroll state, because the bit is what tells
    // whether the bar takes up room in the window.
    static bool HasVerticalBar(WindowHandle window)
    {
        return (static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style)) & ws::VScroll) != 0;
    }

    // Adds up the flags along the row chain, which equals the number of highlighted rows as long
    // as each flag is 0 or 1. Tests use it beside the selection index to catch an old highlight
    // left on after a move.
    static std::int32_t SelectedRows(const QVListBox& list)
    {
        std::int32_t count = 0;
        for (const GridRow* row = list.rows; row != nullptr; row = row->next)
            count += row->selected;
        return count;
    }
};

// With 12 rows the height is 8 * 14 = 112, and with none it is 0. Even the 12-row list has no bar
// here, since scrolling has not been turned on.
TEST_F(ListBoxTest, ListIsAtMostEightRowsHighAndStartsHidden)
{
    for (std::int32_t rows : {0, 2, 8, 12}) {
        auto list = MakeList(rows);
        const Rect place = WindowRectOf(list->window);
        EXPECT_EQ(HeightOf(place), std::min(rows, 8) * 14) << rows;
        EXPECT_EQ(WidthOf(place), 70) << rows;
        EXPECT_EQ(list->VisibleHeight(), std::min(rows, 8) * 14) << rows;
        EXPECT_FALSE(IsWindowShown(list->window)) << rows;
        EXPECT_FALSE(HasVerticalBar(list->window)) << rows;
        EXPECT_EQ(list->columnCount, 1) << rows;
    }
}

// The range covers all content, 12 * 14 = 168, and the page is the 112 pixels that show. The outer
// width stays 70 with and without the bar, so the bar's room has to come from inside the window.
TEST_F(ListBoxTest, VerticalScrollingShowsABarOverAllRows)
{
    auto list = MakeList(12);
    list->SetVScroll(true);
    ASSERT_TRUE(HasVerticalBar(list->window));
    ScrollBarState bar{};
    ASSERT_TRUE(ReadScrollBar(list->window, sb::Vert, &bar));
    EXPECT_EQ(bar.min, 0);
    EXPECT_EQ(bar.max, 14 * 12);
    EXPECT_EQ(bar.page, 112u);
    EXPECT_EQ(WidthOf(WindowRectOf(list->window)), 70);
    list->SetVScroll(false);
    EXPECT_FALSE(HasVerticalBar(list->window));
    EXPECT_EQ(WidthOf(WindowRectOf(list->window)), 70);
}

// Four rows need 56 pixels and fit. The client width must be 70 again too, which shows that the
// room the bar took was given back.
TEST_F(ListBoxTest, BarGoesWhenTheRowsFitAgainAndTheWidthStays)
{
    auto list = MakeList(12);
    list->SetVScroll(true);
    ASSERT_TRUE(HasVerticalBar(list->window));
    list->SetRowCount(4, true);
    EXPECT_FALSE(HasVerticalBar(list->window));
    EXPECT_EQ(WidthOf(WindowRectOf(list->window)), 70);
    EXPECT_EQ(WidthOf(ClientRectOf(list->window)), 70);
}

// Eight rows are the boundary: 8 * 14 = 112 is exactly the greatest height, so nothing is left to
// scroll.
TEST_F(ListBoxTest, FewRowsNeedNoBarEvenWithScrollingOn)
{
    auto list = MakeList(8);
    list->SetVScroll(true);
    EXPECT_FALSE(HasVerticalBar(list->window));
}

// The key is still reported when there is no row to step to, so an owner must be ready for a step
// with row -1.
TEST_F(ListBoxTest, EmptyListNeverSelectsARow)
{
    auto list = MakeList(0);
    list->ShowPopup(true);
    headless::PressKey(vk::Down);
    headless::Pump();
    EXPECT_EQ(list->selection, -1);
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMSTEP)), (std::vector<std::int32_t>{-1}));
}

// From no selection (-1) Up lands on row 0, then Down gives 1 and 2. The third Down is held at the
// last row, 2, yet is still reported, and Up goes back to 1.
TEST_F(ListBoxTest, KeysStepWithinTheRows)
{
    auto list = MakeList(3);
    list->ShowPopup(true);
    for (int key : {vk::Up, vk::Down, vk::Down, vk::Down, vk::Up})
        headless::PressKey(key);
    headless::Pump();
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMSTEP)), (std::vector<std::int32_t>{0, 1, 2, 2, 1}));
    EXPECT_EQ(list->selection, 1);
    EXPECT_EQ(list->RowWithIndex(1)->selected, 1);
    EXPECT_EQ(SelectedRows(*list), 1);
}

// Eight steps from -1 reach row 7, whose bottom edge is at 112 and just fits. Row 8 would end at
// 126, so the content moves by 14 and the row is found at 8 * 14 - 14 = 98 to 112. Going back up
// to row 0 must bring the offset back to 0.
TEST_F(ListBoxTest, DownPastTheLastVisibleRowScrollsOneRow)
{
    auto list = MakeList(12);
    list->SetVScroll(true);
    list->ShowPopup(true);
    for (int step = 0; step < 8; ++step)
        headless::PressKey(vk::Down);
    EXPECT_EQ(list->selection, 7);
    EXPECT_EQ(list->VOffset(), 0);
    headless::PressKey(vk::Down);
    EXPECT_EQ(list->selection, 8);
    EXPECT_EQ(list->VOffset(), 14);
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    ASSERT_TRUE(list->SelectedRowRect(&top, &bottom));
    EXPECT_EQ(top, 98);
    EXPECT_EQ(bottom, 112);
    for (int step = 0; step < 8; ++step)
        headless::PressKey(vk::Up);
    EXPECT_EQ(list->selection, 0);
    EXPECT_EQ(list->VOffset(), 0);
}

// Only the sign of the turn counts, not its size: -120, -1 and -360 each go down one row (0, 1,
// 2), and +1 goes back up to 1.
TEST_F(ListBoxTest, WheelStepsOneRowPerMessage)
{
    auto list = MakeList(5);
    list->ShowPopup(true);
    for (int delta : {-120, -1, -360, 1})
        headless::TurnWheel(At(list->window, 5, 5), delta);
    headless::Pump();
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMSTEP)), (std::vector<std::int32_t>{0, 1, 2, 1}));
}

// The row is the client y divided by 14: 20 and 22 fall in row 1, 50 in row 3. A move within the
// same row is reported again, so the owner must accept repeats.
TEST_F(ListBoxTest, PointerSelectsTheRowUnderItOnEveryMove)
{
    auto list = MakeList(4);
    list->ShowPopup(false);
    headless::MoveMouse(At(list->window, 10, 20));
    headless::MoveMouse(At(list->window, 12, 22));
    headless::MoveMouse(At(list->window, 12, 50));
    headless::Pump();
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMHOVER)), (std::vector<std::int32_t>{1, 1, 3}));
    EXPECT_EQ(list->selection, 3);
    EXPECT_EQ(SelectedRows(*list), 1);
}

// With hoverSelect at 0 a move neither selects nor notifies; the two go together.
TEST_F(ListBoxTest, HoverSelectionCanBeTurnedOff)
{
    auto list = MakeList(4);
    list->ShowPopup(false);
    list->hoverSelect = 0;
    headless::MoveMouse(At(list->window, 10, 20));
    headless::Pump();
    EXPECT_EQ(parent->Count(WN_ITEMHOVER), 0);
    EXPECT_EQ(list->selection, -1);
}

// The point at y = 30 lies in row 2. The left click and the Return key give the same notification,
// hence two entries, while the right click has its own. The list has the focus after the clicks,
// which lets Return reach it, and it stays open: choosing a row does not close it.
TEST_F(ListBoxTest, PressesReportTheRowLastHighlighted)
{
    auto list = MakeList(4);
    list->ShowPopup(false);
    headless::MoveMouse(At(list->window, 10, 30));
    headless::ClickMouse(Button::Left, At(list->window, 10, 30));
    headless::ClickMouse(Button::Right, At(list->window, 10, 30));
    headless::PressKey(vk::Return);
    headless::Pump();
    EXPECT_EQ(FocusWindow(), list->window);
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMCHOSEN)), (std::vector<std::int32_t>{2, 2}));
    EXPECT_EQ(WParamsOf(parent->Of(WN_ITEMMENU)), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(list->shown, 1);
}

// The first Escape comes before the list is open and the third after it has closed, so just the
// middle one may notify.
TEST_F(ListBoxTest, EscapeClosesAnOpenListOnce)
{
    auto list = MakeList(4);
    headless::PressKey(vk::Escape);
    list->ShowPopup(true);
    headless::PressKey(vk::Escape);
    headless::PressKey(vk::Escape);
    headless::Pump();
    EXPECT_EQ(parent->Count(WN_LISTCLOSED), 1);
    EXPECT_EQ(list->shown, 0);
    EXPECT_FALSE(IsWindowShown(list->window));
}

TEST_F(ListBoxTest, FocusLossClosesTheListUnlessTheOwnerSaysNo)
{
    auto list = MakeList(4);
    auto other = MakeList(2);
    list->ShowPopup(true);
    GiveFocus(parent->window);
    headless::Pump();
    EXPECT_EQ(parent->Count(WN_LISTCLOSED), 1);
    // The closing list names its own window in lparam, so an owner with several lists can tell
    // which one closed.
    EXPECT_EQ(parent->Of(WN_LISTCLOSED)[0].lparam, reinterpret_cast<LParam>(list->window));
    EXPECT_EQ(list->shown, 0);

    // With the flag at 0 the focus loss must leave the count at 1 and the list shown. The two
    // HidePopup calls then add only one notification, because the second finds the list already
    // hidden.
    list->hideOnFocusLoss = 0;
    list->ShowPopup(true);
    GiveFocus(parent->window);
    headless::Pump();
    EXPECT_EQ(parent->Count(WN_LISTCLOSED), 1);
    EXPECT_EQ(list->shown, 1);
    list->HidePopup();
    list->HidePopup();
    headless::Pump();
    EXPECT_EQ(parent->Count(WN_LISTCLOSED), 2);
}

// The owner grows the list to the current preset count and places it by
// that count; rows added after construction must take the placed width.
TEST_F(ListBoxTest, PlacingMovesTheListAndGivesItsColumnTheWidth)
{
    struct Case {
        std::int32_t rows;
        std::int32_t left;
        std::int32_t width;
    };
    // The cases that need a bar are 17 pixels wider and start 17 further left, so the right edge
    // is the same in all of them: 420 + 70 = 403 + 87 = 490.
    for (const Case c : {Case{8, 420, 70}, Case{9, 403, 87}, Case{30, 403, 87}, Case{2, 420, 70}}) {
        auto list = MakeList(0);
        list->SetVScroll(true);
        // The rows are added while the list is still 70 wide, so a cell width of 87 below can only
        // have come from Place.
        list->SetRowCount(c.rows, false);
        list->Place(c.left, 201, c.width);
        const Rect place = WindowRectOf(list->window);
        const Point origin = ClientToScreenPoint(parent->window, {0, 0});
        EXPECT_EQ(place.left - origin.x, c.left) << c.rows;
        EXPECT_EQ(place.top - origin.y, 201) << c.rows;
        EXPECT_EQ(WidthOf(place), c.width) << c.rows;
        EXPECT_EQ(HeightOf(place), std::min(c.rows, 8) * 14) << c.rows;
        EXPECT_EQ(HasVerticalBar(list->window), c.rows > 8) << c.rows;
        std::int32_t rowsSeen = 0;
        for (const GridRow* row = list->rows; row != nullptr; row = row->next, ++rowsSeen) {
            ASSERT_NE(row->cells, nullptr) << c.rows;
            EXPECT_EQ(row->cells->width, c.width) << c.rows << " row " << row->index;
        }
        EXPECT_EQ(rowsSeen, c.rows);
    }
}

TEST_F(ListBoxTest, ShowingResetsTheSelection)
{
    auto list = MakeList(4);
    list->ShowPopup(true);
    headless::PressKey(vk::Down);
    headless::PressKey(vk::Down);
    list->HidePopup();
    list->ShowPopup(true);
    EXPECT_EQ(list->selection, -1);
    EXPECT_EQ(SelectedRows(*list), 0);
    // The value -7 cannot be a real result here; finding it unchanged shows that a failed
    // SelectedRowRect leaves the caller's variable alone.
    std::int32_t top = -7;
    std::int32_t bottom = -7;
    EXPECT_FALSE(list->SelectedRowRect(&top, &bottom));
    EXPECT_EQ(top, -7);
}

TEST_F(ListBoxTest, HighlightIsDrawnAcrossTheSelectedRow)
{
    auto list = MakeList(4);
    list->ShowPopup(false);
    // The pointer at y = 16 highlights row 1, which starts at y = 14. The samples are taken at x =
    // 65, near the right edge, to stay clear of the short label.
    headless::MoveMouse(At(list->window, 30, 16));
    const headless::Image shot = headless::Screenshot(list->window);
    // The cell's left edge lies two pixels inside; text starts after it.
    // Screenshots are 0xRRGGBB; the list's colours are 0x00BBGGRR.
    auto rgb = [](ColorRef c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    EXPECT_EQ(shot.At(65, 20) & 0xFFFFFF, rgb(GridWindow::kSelectionColor));
    EXPECT_EQ(shot.At(65, 5) & 0xFFFFFF, rgb(GridWindow::kPanelColor));
    EXPECT_EQ(shot.At(65, 14) & 0xFFFFFF, rgb(GridWindow::kPanelColor));  // grid line above the row
}

// The code has its top bit set, so it is compared as 32 unsigned bits; sign extension on the way
// would otherwise make equal values look different.
TEST_F(ListBoxTest, CommandsReachTheOwnerUnchanged)
{
    auto list = MakeList(2);
    SendMessageTo(list->window, wm::Command, 0x80670041, 1234);
    const auto commands = parent->Of(WN_LISTCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(commands[0].wparam), 0x80670041u);
    EXPECT_EQ(commands[0].lparam, 1234);
}

TEST_F(ListBoxTest, KeysInAForwardingFieldReachTheOwnerBeforeTheFieldActs)
{
    auto list = MakeList(4);
    // Keeps the list open whatever happens to the focus while the field inside it is used.
    list->hideOnFocusLoss = 0;
    list->ShowPopup(false);
    const WindowSpec spec{ws_ex::None, kEditClass, nullptr, ws::Child | ws::Visible, 0, 0, 70, 14,
                          list->window, nullptr, nullptr};
    WindowHandle field = NewWindow(spec);
    ASSERT_NE(field, nullptr);
    // Must be read before forwarding is installed, because afterwards the field's procedure is a
    // different one. The same value is expected in the window property and again after removal.
    const LParam ownProcedure = ReadWindowLong(field, gwl::WndProc);
    WriteWindowText(field, "abc");
    SendMessageTo(field, em::SetSel, 0, 0);
    InstallKeyForwarding(field);
    EXPECT_EQ(WindowProperty(field, "AN_WP"), reinterpret_cast<void*>(ownProcedure));
    GiveFocus(field);

    std::string textWhenForwarded;
    parent->Clear();
    // The spy reads the field at the moment the parent receives the key. It must still see "abc"
    // there, while after the key press the text is "bc", since Delete at position 0 removes the
    // first letter. That proves the owner hears of the key before the field acts on it.
    headless::SetMessageSpy([&](const headless::MessageRecord& record) {
        if (record.window == parent->window && record.message == WN_LISTCOMMAND &&
            HighWord(static_cast<std::uintptr_t>(record.wparam)) == WN_EDITKEY) {
            char buffer[16] = {};
            ReadWindowText(field, buffer, sizeof buffer);
            textWhenForwarded = buffer;
        }
    });
    headless::PressKey(vk::Delete);
    // The spy holds references to locals of this test, so it is taken out as soon as the key has
    // been handled.
    headless::SetMessageSpy(nullptr);
    char after[16] = {};
    ReadWindowText(field, after, sizeof after);
    EXPECT_EQ(textWhenForwarded, "abc");
    EXPECT_EQ(std::string(after), "bc");
    const auto commands = parent->Of(WN_LISTCOMMAND);
    ASSERT_GE(commands.size(), 1u);
    EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(commands[0].wparam)), WN_EDITKEY);
    EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(commands[0].wparam)), vk::Delete);

    RemoveKeyForwarding(field);
    EXPECT_EQ(ReadWindowLong(field, gwl::WndProc), ownProcedure);
    EXPECT_EQ(WindowProperty(field, "AN_WP"), nullptr);
    parent->Clear();
    headless::PressKey(vk::Delete);
    // An edit field also reports changes of its text through commands, so the check excludes only
    // key reports and does not demand an empty record.
    for (const Notification& n : parent->Of(WN_LISTCOMMAND))
        EXPECT_NE(HighWord(static_cast<std::uintptr_t>(n.wparam)), WN_EDITKEY);
    DeleteWindow(field);
}

// The list and the grid share one window class. It must outlive the first of them to go and
// disappear with the second.
TEST_F(ListBoxTest, ClassGoesWithTheLastGrid)
{
    auto list = MakeList(2);
    auto grid = std::make_unique<GridWindow>(parent->window, 0, 0, 100, 50, 3);
    list.reset();
    EXPECT_TRUE(FindWindowClass(nullptr, "QV_GRIDWIN_Velmora", nullptr));
    grid.reset();
    EXPECT_FALSE(FindWindowClass(nullptr, "QV_GRIDWIN_Velmora", nullptr));
}

class GridTest : public HeadlessWidgetTest {};

// The return value is the number of bytes kept, here 1023 out of 2000. A row that does not exist
// gives 0 and is no error.
TEST_F(GridTest, CellTextIsCutTo1023Bytes)
{
    GridWindow grid(parent->window, 0, 0, 100, 50, 2);
    const std::string longText(2000, 'x');
    EXPECT_EQ(grid.SetCellText(1, longText.c_str()), 1023);
    EXPECT_EQ(std::string(grid.RowWithIndex(1)->cells->text), longText.substr(0, 1023));
    EXPECT_EQ(grid.SetCellText(5, "missing"), 0);
}

// The new row is given no width by the caller, so 70 must come from the column; its index
// continues after the last row.
TEST_F(GridTest, NewRowsTakeTheWidthOfTheirColumn)
{
    QVListBox list(0, 0, 1, parent->window, 70);
    EXPECT_EQ(list.rows->cells->width, 70);
    list.AppendRow();
    ASSERT_NE(list.RowWithIndex(1), nullptr);
    EXPECT_EQ(list.RowWithIndex(1)->cells->width, 70);
    EXPECT_EQ(list.RowWithIndex(1)->index, 1);
}

// Columns exist as cells chained from the rows, so without a row there is nothing to append to,
// and the old count is returned.
TEST_F(GridTest, AppendColumnWithoutRowsChangesNothing)
{
    GridWindow grid(parent->window, 0, 0, 100, 50, 0);
    const std::int32_t before = grid.columnCount;
    EXPECT_EQ(grid.AppendColumn(), before);
    EXPECT_EQ(grid.columnCount, before);
    EXPECT_EQ(grid.rows, nullptr);
}

// Both calls return the column count after the change, 2 and then 1, not the index of the column
// concerned.
TEST_F(GridTest, ColumnsCopyTheirLeftNeighboursWidth)
{
    GridWindow grid(parent->window, 0, 0, 100, 50, 2);
    grid.SetColumnWidth(0, 33, false);
    EXPECT_EQ(grid.AppendColumn(), 2);
    const GridCell* second = grid.rows->cells->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->column, 1);
    EXPECT_EQ(second->width, 33);
    EXPECT_EQ(grid.RemoveLastColumn(), 1);
    EXPECT_EQ(grid.rows->cells->next, nullptr);
}

// Growing again from 3 to 4 must give an empty fourth row; the "3" that stood there before the cut
// may not come back.
TEST_F(GridTest, SetRowCountRemovesFromTheEndAndKeepsTheRest)
{
    GridWindow grid(parent->window, 0, 0, 100, 50, 5);
    for (std::int32_t row = 0; row < 5; ++row)
        grid.SetCellText(row, std::to_string(row).c_str());
    EXPECT_EQ(grid.SetRowCount(3, true), 3);
    std::vector<std::string> texts;
    for (const GridRow* row = grid.rows; row != nullptr; row = row->next)
        texts.push_back(row->cells->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(grid.SetRowCount(4, false), 4);
    EXPECT_EQ(grid.RowWithIndex(3)->cells->text[0], '\0');
}

// The window is 100 wide: a column of 150 does not fit and one of 60 does, so the bar must come
// and go with the width.
TEST_F(GridTest, WideContentBringsAHorizontalBar)
{
    GridWindow grid(parent->window, 0, 0, 100, 50, 2);
    grid.SetColumnWidth(0, 150, true);
    EXPECT_NE(static_cast<std::uint32_t>(ReadWindowLong(grid.window, gwl::Style)) & ws::HScroll, 0u);
    grid.SetColumnWidth(0, 60, true);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadWindowLong(grid.window, gwl::Style)) & ws::HScroll, 0u);
}

TEST_F(GridTest, ScrollRequestsMoveTheContent)
{
    // Ten rows make 140 pixels of content in a window 42 high. The cases build on one another: a
    // line is 5 and a page 20, giving 5, 25, 20, then the thumb sets 60, a page up gives 40, and
    // the end of scrolling changes nothing. Their order therefore matters.
    GridWindow grid(parent->window, 0, 0, 100, 42, 10);
    struct Case {
        WParam request;
        std::int32_t offset;
    };
    for (const Case& c : {Case{sb::LineDown, 5}, Case{sb::PageDown, 25}, Case{sb::LineUp, 20},
                          Case{MakeWParam(sb::ThumbTrack, 60), 60}, Case{sb::PageUp, 40}, Case{sb::EndScroll, 40}}) {
        SendMessageTo(grid.window, wm::VScroll, c.request, 0);
        EXPECT_EQ(grid.VOffset(), c.offset) << c.request;
    }
    SendMessageTo(grid.window, wm::VScroll, MakeWParam(sb::ThumbTrack, 500), 0);
    // Past the end: the bar keeps the position at total - page + 1.
    EXPECT_EQ(grid.VOffset(), 140 - 42 + 1);
}

}  // namespace
}  // namespace velmora::testing
