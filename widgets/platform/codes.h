#pragma once

// The window system's numeric codes under names of our own. The values are
// the platform's, so messages pass between the toolkit and the window system
// unchanged; the short namespaces keep the names clear of the macros that the
// platform's headers define for theirs.

#include <cstdint>

namespace velmora::platform {

namespace wm {
constexpr unsigned Null = 0x0000;
constexpr unsigned Create = 0x0001;
constexpr unsigned Destroy = 0x0002;
constexpr unsigned Move = 0x0003;
constexpr unsigned Size = 0x0005;
constexpr unsigned Activate = 0x0006;
constexpr unsigned SetFocus = 0x0007;
constexpr unsigned KillFocus = 0x0008;
constexpr unsigned Enable = 0x000A;
constexpr unsigned SetText = 0x000C;
constexpr unsigned GetText = 0x000D;
constexpr unsigned GetTextLength = 0x000E;
constexpr unsigned Paint = 0x000F;
constexpr unsigned Close = 0x0010;
constexpr unsigned EraseBackground = 0x0014;
constexpr unsigned ShowWindow = 0x0018;
constexpr unsigned SetCursor = 0x0020;
constexpr unsigned SetFont = 0x0030;
constexpr unsigned GetFont = 0x0031;
constexpr unsigned WindowPosChanged = 0x0047;
constexpr unsigned NcCreate = 0x0081;
constexpr unsigned NcDestroy = 0x0082;
constexpr unsigned NcHitTest = 0x0084;
constexpr unsigned GetDlgCode = 0x0087;
constexpr unsigned NcMouseMove = 0x00A0;
constexpr unsigned NcLButtonDown = 0x00A1;
constexpr unsigned NcLButtonUp = 0x00A2;
constexpr unsigned NcLButtonDblClk = 0x00A3;
constexpr unsigned KeyDown = 0x0100;
constexpr unsigned KeyUp = 0x0101;
constexpr unsigned Char = 0x0102;
constexpr unsigned Command = 0x0111;
constexpr unsigned Timer = 0x0113;
constexpr unsigned HScroll = 0x0114;
constexpr unsigned VScroll = 0x0115;
constexpr unsigned MouseMove = 0x0200;
constexpr unsigned LButtonDown = 0x0201;
constexpr unsigned LButtonUp = 0x0202;
constexpr unsigned LButtonDblClk = 0x0203;
constexpr unsigned RButtonDown = 0x0204;
constexpr unsigned RButtonUp = 0x0205;
constexpr unsigned RButtonDblClk = 0x0206;
constexpr unsigned MouseWheel = 0x020A;
constexpr unsigned CaptureChanged = 0x0215;
constexpr unsigned MouseHover = 0x02A1;
constexpr unsigned MouseLeave = 0x02A3;
constexpr unsigned User = 0x0400;
// Messages from here up belong to the application.
constexpr unsigned App = 0x8000;
}  // namespace wm

// wparam of WM_ACTIVATE.
namespace wa {
constexpr unsigned Inactive = 0;
constexpr unsigned Active = 1;
constexpr unsigned ClickActive = 2;
}  // namespace wa

// Messages of the "EDIT" control.
namespace em {
constexpr unsigned GetSel = 0x00B0;
constexpr unsigned SetSel = 0x00B1;
constexpr unsigned ReplaceSel = 0x00C2;
constexpr unsigned LimitText = 0x00C5;
}  // namespace em

// Notification codes of the "EDIT" control in the high word of the
// WM_COMMAND it sends its parent.
namespace en {
constexpr unsigned SetFocus = 0x0100;
constexpr unsigned KillFocus = 0x0200;
constexpr unsigned Change = 0x0300;
constexpr unsigned Update = 0x0400;
}  // namespace en

// Window styles.
namespace ws {
constexpr std::uint32_t Overlapped = 0x00000000;
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Disabled = 0x08000000;
constexpr std::uint32_t ClipSiblings = 0x04000000;
constexpr std::uint32_t ClipChildren = 0x02000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t Border = 0x00800000;
constexpr std::uint32_t DlgFrame = 0x00400000;
constexpr std::uint32_t VScroll = 0x00200000;
constexpr std::uint32_t HScroll = 0x00100000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t ThickFrame = 0x00040000;
}  // namespace ws

namespace ws_ex {
constexpr std::uint32_t None = 0x00000000;
constexpr std::uint32_t ClientEdge = 0x00000200;
}  // namespace ws_ex

// Class styles.
namespace cs {
constexpr std::uint32_t VRedraw = 0x0001;
constexpr std::uint32_t HRedraw = 0x0002;
constexpr std::uint32_t DblClks = 0x0008;
}  // namespace cs

// Indices of ReadWindowLong / WriteWindowLong.
namespace gwl {
constexpr int WndProc = -4;
constexpr int Instance = -6;
constexpr int Id = -12;
constexpr int Style = -16;
constexpr int ExStyle = -20;
constexpr int UserData = -21;
}  // namespace gwl

// Show commands of ShowWindowAs.
namespace sw {
constexpr int Hide = 0;
constexpr int ShowNormal = 1;
constexpr int Maximize = 3;
constexpr int ShowNoActivate = 4;
constexpr int Show = 5;
constexpr int ShowNa = 8;
constexpr int Restore = 9;
}  // namespace sw

// Flags of PlaceWindow.
namespace swp {
constexpr unsigned NoSize = 0x0001;
constexpr unsigned NoMove = 0x0002;
constexpr unsigned NoZOrder = 0x0004;
constexpr unsigned NoRedraw = 0x0008;
constexpr unsigned NoActivate = 0x0010;
constexpr unsigned FrameChanged = 0x0020;
constexpr unsigned ShowWindow = 0x0040;
constexpr unsigned HideWindow = 0x0080;
constexpr unsigned NoOwnerZOrder = 0x0200;
}  // namespace swp

// Virtual keys.
namespace vk {
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int Back = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Menu = 0x12;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Delete = 0x2E;
constexpr int LShift = 0xA0;
constexpr int RShift = 0xA1;
constexpr int LControl = 0xA2;
constexpr int RControl = 0xA3;
// Stands for any character without a key of its own.
constexpr int Packet = 0xE7;
}  // namespace vk

// Key and button flags of mouse messages (low word of wparam).
namespace mk {
constexpr unsigned LButton = 0x0001;
constexpr unsigned RButton = 0x0002;
constexpr unsigned Shift = 0x0004;
constexpr unsigned Control = 0x0008;
constexpr unsigned MButton = 0x0010;
}  // namespace mk

constexpr int kWheelDelta = 120;

// Flags of TrackMouse.
namespace tme {
constexpr unsigned Hover = 0x00000001;
constexpr unsigned Leave = 0x00000002;
constexpr unsigned Cancel = 0x80000000;
constexpr unsigned HoverDefault = 0xFFFFFFFF;
}  // namespace tme

// Hit-test codes (wparam of the non-client mouse messages).
namespace ht {
constexpr int Error = -2;
constexpr int Nowhere = 0;
constexpr int Client = 1;
constexpr int Caption = 2;
constexpr int SysMenu = 3;
constexpr int HScroll = 6;
constexpr int VScroll = 7;
constexpr int Border = 18;
}  // namespace ht

// Result of WM_GETDLGCODE.
namespace dlgc {
constexpr int WantArrows = 0x0001;
constexpr int WantAllKeys = 0x0004;
constexpr int HasSetSel = 0x0008;
constexpr int WantChars = 0x0080;
}  // namespace dlgc

// Scroll bars: which bar, the request codes of WM_HSCROLL/WM_VSCROLL, and the
// fields a scroll-bar write touches.
namespace sb {
constexpr int Horz = 0;
constexpr int Vert = 1;
constexpr int LineUp = 0;
constexpr int LineDown = 1;
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
constexpr int Top = 6;
constexpr int Bottom = 7;
constexpr int EndScroll = 8;
}  // namespace sb

namespace sif {
constexpr unsigned Range = 0x0001;
constexpr unsigned Page = 0x0002;
constexpr unsigned Pos = 0x0004;
constexpr unsigned DisableNoScroll = 0x0008;
constexpr unsigned TrackPos = 0x0010;
constexpr unsigned All = Range | Page | Pos | TrackPos;
}  // namespace sif

// System cursors.
namespace idc {
constexpr int Arrow = 32512;
constexpr int IBeam = 32513;
constexpr int Hand = 32649;
}  // namespace idc

// Message boxes: styles and the buttons they return.
namespace mb {
constexpr unsigned Ok = 0x00000000;
constexpr unsigned OkCancel = 0x00000001;
constexpr unsigned YesNo = 0x00000004;
constexpr unsigned IconError = 0x00000010;
constexpr unsigned IconQuestion = 0x00000020;
constexpr unsigned IconWarning = 0x00000030;
constexpr unsigned IconInformation = 0x00000040;
}  // namespace mb

namespace id {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace id

// Flags of the file dialogs.
namespace ofn {
constexpr unsigned NoChangeDir = 0x00000008;
constexpr unsigned OverwritePrompt = 0x00000002;
constexpr unsigned PathMustExist = 0x00000800;
constexpr unsigned FileMustExist = 0x00001000;
}  // namespace ofn

// Pen styles.
namespace ps {
constexpr int Solid = 0;
constexpr int Dash = 1;
constexpr int Null = 5;
}  // namespace ps

// Background modes of text.
namespace bk {
constexpr int Transparent = 1;
constexpr int Opaque = 2;
}  // namespace bk

// Formats of DrawTextIn.
namespace dt {
constexpr unsigned Left = 0x00000000;
constexpr unsigned Top = 0x00000000;
constexpr unsigned Center = 0x00000001;
constexpr unsigned Right = 0x00000002;
constexpr unsigned VCenter = 0x00000004;
constexpr unsigned Bottom = 0x00000008;
constexpr unsigned SingleLine = 0x00000020;
constexpr unsigned NoClip = 0x00000100;
constexpr unsigned CalcRect = 0x00000400;
constexpr unsigned NoPrefix = 0x00000800;
constexpr unsigned EndEllipsis = 0x00008000;
constexpr unsigned WordEllipsis = 0x00040000;
}  // namespace dt

// Font settings of NewFont.
namespace fw {
constexpr int DontCare = 0;
constexpr int Normal = 400;
constexpr int Bold = 700;
}  // namespace fw

namespace font_quality {
constexpr std::uint8_t Default = 0;
constexpr std::uint8_t Draft = 1;
constexpr std::uint8_t Proof = 2;
constexpr std::uint8_t Antialiased = 4;
}  // namespace font_quality

constexpr std::uint8_t kDefaultCharSet = 1;

// Horizontal alignment of canvas text.
namespace text_align {
constexpr int Near = 0;
constexpr int Center = 1;
constexpr int Far = 2;
}  // namespace text_align

}  // namespace velmora::platform
