#pragma once

// Notifications the widgets send to their parent window. lparam is the
// sender's own window unless a message says otherwise.

namespace velmora {

// Posted. BtnWnd: released over the face after a press on it (wparam 0).
// ChkWnd: pressed, wparam the new state. MultiStateWnd: pressed (wparam 0).
inline constexpr unsigned WN_CLICKED = 0x8040;
// Sent by the sliders. wparam the slider id; lparam the address of a float
// holding new value minus old value, valid only during the call.
inline constexpr unsigned WN_VALUECHANGED = 0x8042;
// Posted by QVListBox: left press in the list or Enter; wparam the selection.
inline constexpr unsigned WN_ITEMCHOSEN = 0x8044;
inline constexpr unsigned WN_SHIFTDOWN = 0x8045;
inline constexpr unsigned WN_SHIFTUP = 0x8046;
// Sent by SliderPngFx: wparam the slider id, lparam 1 when a knob drag
// begins and 0 when it ends.
inline constexpr unsigned WN_DRAG = 0x8047;
inline constexpr unsigned WN_MOUSEENTER = 0x8049;
inline constexpr unsigned WN_MOUSELEAVE = 0x804A;
inline constexpr unsigned WN_FOCUSLOST = 0x804C;
// Posted by QVListBox when a shown popup is hidden.
inline constexpr unsigned WN_LISTCLOSED = 0x8064;
// Posted by QVListBox: right press in the list; wparam the selection.
inline constexpr unsigned WN_ITEMMENU = 0x8065;
// Sent by QVListBox for every WM_COMMAND it receives, with that command's
// wparam and lparam.
inline constexpr unsigned WN_LISTCOMMAND = 0x8066;
// Not a message: the notification code in the high word of the WM_COMMAND
// that the key-forwarding subclass sends; the low word is the virtual key.
inline constexpr unsigned WN_EDITKEY = 0x8067;
// Posted by QVListBox: the pointer moved over the list; wparam the selection.
inline constexpr unsigned WN_ITEMHOVER = 0x8068;
// Posted by QVListBox: a key or the wheel stepped the selection.
inline constexpr unsigned WN_ITEMSTEP = 0x8069;

}  // namespace velmora
