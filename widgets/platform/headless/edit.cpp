// The one standard control of the headless backend: a single-line "EDIT"
// with typing, a selection, backspace and delete, caret keys, its font, and
// the EN_ notifications a real edit control sends its parent.

#include <algorithm>
#include <cstring>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Runs a one-line text field from window messages alone. EditProcedure keeps an EditState per
// window with the text and two positions: the anchor, where a selection began, and the caret, its
// moving end. Typing, deleting and em::ReplaceSel all go through ReplaceSelection, which finishes
// with Changed to repaint and tell the parent. RegisterSystemClasses makes the class known to the
// window system.
constexpr ColorRef kWindowColor = 0xFFFFFF;
constexpr ColorRef kTextColor = 0x000000;
constexpr ColorRef kHighlightColor = 0x800000;
constexpr ColorRef kHighlightTextColor = 0xFFFFFF;

std::size_t SelectionStart(const EditState& edit)
{
    // The caret may lie on either side of the anchor. The selection runs from the smaller position
    // up to, but not including, the larger, and is empty when they are equal.
    return std::min(edit.anchor, edit.caret);
}

std::size_t SelectionEnd(const EditState& edit)
{
    return std::max(edit.anchor, edit.caret);
}

void Notify(Window& window, unsigned code)
{
    // The low word carries the control's id and the high word the code, while lparam names the
    // control. The parent's handler runs before this returns.
    if (window.parent != nullptr)
        SendMessageTo(window.parent, wm::Command,
                      MakeWParam(static_cast<std::uint16_t>(window.id & 0xFFFF), static_cast<std::uint16_t>(code)),
                      reinterpret_cast<LParam>(&window));
}

void Changed(Window& window)
{
    Invalidate(&window, nullptr, true);
    Notify(window, en::Update);
    // The parent may delete the control while it handles Update, so Change is sent only if the
    // window is still alive.
    if (window.alive)
        Notify(window, en::Change);
}

void ReplaceSelection(Window& window, const std::string& replacement)
{
    EditState& edit = *window.edit;
    const std::size_t start = SelectionStart(edit);
    const std::size_t end = SelectionEnd(edit);
    // Room is counted as if the selection were already gone: limit 10, eight characters and three
    // selected leave 10 - 5 = 5. The inner min keeps the unsigned subtraction from wrapping when
    // the text is longer than a limit set later.
    const std::size_t room = edit.limit - std::min(edit.limit, edit.text.size() - (end - start));
    const std::string inserted = replacement.substr(0, room);
    edit.text.replace(start, end - start, inserted);
    edit.anchor = edit.caret = start + inserted.size();
    // Comes last, when text and caret agree, because the parent may read them or delete the
    // control in its handler.
    Changed(window);
}

void Paint(Window& window)
{
    PaintRecord record{};
    SurfaceHandle surface = BeginPainting(&window, &record);
    if (surface == nullptr)
        return;
    const EditState& edit = *window.edit;
    const Rect client = ClientRectOfWindow(window);
    BrushHandle background = NewSolidBrush(kWindowColor);
    FillWithBrush(surface, client, background);
    Delete(background);
    if (window.font != nullptr)
        Select(surface, window.font);
    SetBackgroundMode(surface, bk::Transparent);

    const std::size_t start = SelectionStart(edit);
    const std::size_t end = SelectionEnd(edit);
    // The text before, inside and after the selection is drawn piece by piece, since the middle
    // one has its own colours.
    const std::string parts[3] = {edit.text.substr(0, start), edit.text.substr(start, end - start),
                                  edit.text.substr(end)};
    std::int32_t x = 1;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].empty())
            continue;
        Rect measure{x, 0, client.right, client.bottom};
        // CalcRect only measures: it moves the right edge of the rectangle to the end of the text
        // and draws nothing. If the first piece is 14 pixels wide, its box runs from 1 to 15 and
        // the next piece starts at 15.
        DrawTextIn(surface, parts[i].c_str(), -1, &measure, dt::SingleLine | dt::NoPrefix | dt::CalcRect);
        Rect box{x, 0, std::max(measure.right, x), client.bottom};
        if (i == 1) {
            BrushHandle highlight = NewSolidBrush(kHighlightColor);
            FillWithBrush(surface, {box.left, 0, box.right, measure.bottom}, highlight);
            Delete(highlight);
        }
        SetTextColour(surface, i == 1 ? kHighlightTextColor : kTextColor);
        DrawTextIn(surface, parts[i].c_str(), -1, &box, dt::SingleLine | dt::NoPrefix);
        x = box.right;
    }
    EndPainting(&window, record);
}

void MoveCaret(EditState& edit, std::size_t position, bool extend)
{
    // The clamp lets callers pass caret + 1 at the end of the text. Unless the selection is being
    // extended, the anchor follows and the selection collapses.
    edit.caret = std::min(position, edit.text.size());
    if (!extend)
        edit.anchor = edit.caret;
}

LResult KeyDown(Window& window, int key)
{
    EditState& edit = *window.edit;
    const bool extend = Sys().keyDown[vk::Shift];
    switch (key) {
    case vk::Left:
        // Without Shift, an arrow key first collapses a selection to its edge: with 2 to 5
        // selected, Left goes to 2 and Right to 5.
        if (!extend && edit.anchor != edit.caret)
            MoveCaret(edit, SelectionStart(edit), false);
        else
            MoveCaret(edit, edit.caret == 0 ? 0 : edit.caret - 1, extend);
        break;
    case vk::Right:
        if (!extend && edit.anchor != edit.caret)
            MoveCaret(edit, SelectionEnd(edit), false);
        else
            MoveCaret(edit, edit.caret + 1, extend);
        break;
    case vk::Home:
        MoveCaret(edit, 0, extend);
        break;
    case vk::End:
        MoveCaret(edit, edit.text.size(), extend);
        break;
    case vk::Delete:
        // With nothing selected, the next character is selected and then removed like any
        // selection. At the end of the text nothing happens and no notification goes out.
        if (edit.anchor == edit.caret && edit.caret < edit.text.size())
            edit.anchor = edit.caret + 1;
        if (edit.anchor != edit.caret)
            ReplaceSelection(window, "");
        return 0;
    default:
        return 0;
    }
    Invalidate(&window, nullptr, false);
    return 0;
}

LResult Character(Window& window, unsigned character)
{
    EditState& edit = *window.edit;
    if (character == '\b') {
        // Backspace works like Delete, but selects the character before the caret.
        if (edit.anchor == edit.caret && edit.caret > 0)
            edit.anchor = edit.caret - 1;
        if (edit.anchor != edit.caret)
            ReplaceSelection(window, "");
        return 0;
    }
    // Control characters such as Enter, Tab and Escape are not inserted; bytes from 0x80 up are.
    if (character < 0x20 || character == 0x7F)
        return 0;
    ReplaceSelection(window, std::string(1, static_cast<char>(character)));
    return 0;
}

LResult SetSelection(EditState& edit, WParam wparam, LParam lparam)
{
    const auto start = static_cast<std::int32_t>(wparam);
    const auto end = static_cast<std::int32_t>(lparam);
    const std::size_t length = edit.text.size();
    // A negative start drops the selection and leaves the caret in place. Otherwise positions past
    // the end are clamped, and the caret goes to the given end even if that lies before the start.
    if (start < 0) {
        edit.anchor = edit.caret;
        return 0;
    }
    edit.anchor = std::min(static_cast<std::size_t>(start), length);
    edit.caret = end < 0 ? length : std::min(static_cast<std::size_t>(end), length);
    return 0;
}

}  // namespace

LResult VELMORA_WINDOW_PROC EditProcedure(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return 0;
    // The state is made with the first message of whatever kind, so the cases below can rely on
    // it.
    if (!window->edit)
        window->edit = std::make_unique<EditState>();
    EditState& edit = *window->edit;
    switch (message) {
    case wm::NcCreate: {
        const auto* record = reinterpret_cast<const CreateRecord*>(lparam);
        edit.text = record != nullptr && record->title != nullptr ? record->title : "";
        return 1;
    }
    case wm::SetText:
        edit.text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
        edit.text.resize(std::min(edit.text.size(), edit.limit));
        edit.anchor = edit.caret = 0;
        Changed(*window);
        return 1;
    case wm::GetText: {
        auto* buffer = reinterpret_cast<char*>(lparam);
        const auto capacity = static_cast<std::size_t>(wparam);
        if (buffer == nullptr || capacity == 0)
            return 0;
        const std::size_t count = std::min(edit.text.size(), capacity - 1);
        std::memcpy(buffer, edit.text.data(), count);
        buffer[count] = '\0';
        return static_cast<LResult>(count);
    }
    case wm::GetTextLength:
        return static_cast<LResult>(edit.text.size());
    case em::SetSel:
        SetSelection(edit, wparam, lparam);
        Invalidate(window, nullptr, false);
        return 0;
    case em::GetSel: {
        const auto start = static_cast<std::uint32_t>(SelectionStart(edit));
        const auto end = static_cast<std::uint32_t>(SelectionEnd(edit));
        // Either pointer may be null; the packed return value carries both positions as well.
        if (wparam != 0)
            *reinterpret_cast<std::uint32_t*>(wparam) = start;
        if (lparam != 0)
            *reinterpret_cast<std::uint32_t*>(lparam) = end;
        return MakeLParam(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
    }
    case em::ReplaceSel:
        ReplaceSelection(*window, lparam != 0 ? reinterpret_cast<const char*>(lparam) : "");
        return 0;
    case em::LimitText:
        // Zero lifts the limit to the largest value used here. Text that is already longer is not
        // cut.
        edit.limit = wparam == 0 ? 0x7FFFFFFE : static_cast<std::size_t>(wparam);
        return 0;
    case wm::Char:
        return Character(*window, static_cast<unsigned>(wparam & 0xFF));
    case wm::KeyDown:
        return KeyDown(*window, static_cast<int>(wparam));
    case wm::LButtonDown:
        // A click only takes the focus; it does not move the caret.
        if (FocusWindow() != window)
            GiveFocus(window);
        return 0;
    case wm::SetFocus:
        Invalidate(window, nullptr, false);
        Notify(*window, en::SetFocus);
        return 0;
    case wm::KillFocus:
        Invalidate(window, nullptr, false);
        Notify(*window, en::KillFocus);
        return 0;
    case wm::GetDlgCode:
        // Tells a dialog to leave characters and arrow keys to the control.
        return dlgc::WantChars | dlgc::HasSetSel | dlgc::WantArrows;
    case wm::Paint:
        Paint(*window);
        return 0;
    default:
        return DefaultProcedure(handle, message, wparam, lparam);
    }
}

void RegisterSystemClasses()
{
    System& sys = Sys();
    if (sys.systemClasses)
        return;
    sys.systemClasses = true;
    auto edit = std::make_unique<WindowClass>();
    edit->name = kEditClass;
    edit->storedName = kEditClass;
    edit->system = true;
    // The spec points into storedName, so that string must be set first and stay in place; moving
    // the unique_ptr into the list does not move the object.
    edit->spec = WindowClassSpec{edit->storedName.c_str(), EditProcedure, cs::DblClks, nullptr, nullptr,
                                 SystemCursor(idc::IBeam), nullptr};
    Add(sys.classes, std::move(edit));
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

void SelectAllText(WindowHandle edit)
{
    // Start 0 and end -1 select the whole text, with the caret at its end.
    SendMessageTo(edit, em::SetSel, 0, -1);
}

}  // namespace velmora::platform
