// The standard "EDIT" control: text, font, selection, typing through the
// message loop, and a subclass that hears each key before the control.

#include <string>

#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

using EditControl = Win32Test;

// Sits in the high word of a WM_COMMAND's wparam, where it sets forwarded keys apart from the
// notifications the control sends on its own.
constexpr unsigned kEditKeyCode = 0x8067;

// The procedure that ForwardKeys replaced. It has to be set before the control gets its next
// message, since ForwardKeys passes everything on through it.
WindowProc editPrevious = nullptr;
std::string textWhenForwarded;

// Forwards each key press to the parent as WM_COMMAND before the control
// sees it, as the toolkit's in-place text field does.
LResult VELMORA_WINDOW_PROC ForwardKeys(WindowHandle edit, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::KeyDown) {
        char text[64] = {};
        ReadWindowText(edit, text, sizeof(text));
        // Copied before the key is passed on, so it shows the text as the parent would find it:
        // still without the key's effect.
        textWhenForwarded = text;
        // Sent, not posted: the parent has finished with the key before the control sees it. The
        // key code goes into the low word, and the key's lparam is passed along unchanged.
        SendMessageTo(ParentOf(edit), wm::Command, MakeWParam(LowWord(wparam), kEditKeyCode), lparam);
    }
    return CallProcedure(editPrevious, edit, message, wparam, lparam);
}

// An edit control also reports events such as text changes to its parent through WM_COMMAND. This
// keeps the forwarded keys alone, in their order.
std::vector<Seen> EditKeys(const std::vector<Seen>& commands)
{
    std::vector<Seen> keys;
    for (const Seen& command : commands) {
        if (HighWord(command.wparam) == kEditKeyCode)
            keys.push_back(command);
    }
    return keys;
}

std::string TextOf(WindowHandle window)
{
    char text[64] = {};
    ReadWindowText(window, text, sizeof(text));
    return text;
}

TEST_F(EditControl, TextFontAndSelection)
{
    WindowHandle host = MakeHost();
    WindowHandle edit = Make(ws::Child | ws::Visible | ws::Border, {10, 10, 150, 30}, host, nullptr, kEditClass);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(WriteWindowText(edit, "Preset 7"));
    EXPECT_EQ(TextOf(edit), "Preset 7");
    char shortBuffer[4] = {};
    // Four bytes hold three characters and the terminating null; the result counts the characters
    // without the null.
    EXPECT_EQ(ReadWindowText(edit, shortBuffer, sizeof(shortBuffer)), 3);
    EXPECT_STREQ(shortBuffer, "Pre");

    FontSpec spec;
    spec.height = 14;
    spec.face = "Palatino";
    FontHandle font = NewFont(spec);
    SendMessageTo(edit, wm::SetFont, reinterpret_cast<WParam>(font), 0);
    EXPECT_EQ(reinterpret_cast<FontHandle>(SendMessageTo(edit, wm::GetFont, 0, 0)), font);

    SelectAllText(edit);
    // Both start at a value the selection can't have here, so a message that writes nothing is
    // noticed. The expected end, 8, is the length of "Preset 7".
    DWORD start = 99;
    DWORD end = 99;
    SendMessageTo(edit, em::GetSel, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
    EXPECT_EQ(start, 0U);
    EXPECT_EQ(end, 8U);
    // The window goes first: an edit control uses the font it was given without owning it, so the
    // font has to outlive the control.
    DeleteWindow(edit);
    Delete(font);
}

TEST_F(EditControl, PostedKeysTypeThroughTheMessageLoop)
{
    WindowHandle host = MakeHost();
    WindowHandle edit = Make(ws::Child | ws::Visible, {10, 10, 150, 30}, host, nullptr, kEditClass);
    GiveFocus(edit);
    WriteWindowText(edit, "");
    // Virtual key codes of letters are the capital letters. The message loop translates them to
    // characters, and without SHIFT these are lower case, hence "krl".
    for (int key : {'K', 'R', 'L'}) {
        PostMessageTo(edit, wm::KeyDown, static_cast<WParam>(key), 1);
        // The lparam of a release: repeat count 1, with bits 30 and 31 set for a key that was down
        // and is now going up.
        PostMessageTo(edit, wm::KeyUp, static_cast<WParam>(key), static_cast<LParam>(0xC0000001UL));
    }
    DispatchPending();
    EXPECT_EQ(TextOf(edit), "krl");
}

TEST_F(EditControl, SubclassHearsAKeyBeforeTheControlHandlesIt)
{
    WindowHandle host = MakeHost();
    WindowHandle edit = Make(ws::Child | ws::Visible, {10, 10, 150, 30}, host, nullptr, kEditClass);
    WriteWindowText(edit, "abc");
    // Puts the caret before the "a", so Delete removes the first character and "bc" is left.
    SendMessageTo(edit, em::SetSel, 0, 0);
    editPrevious = reinterpret_cast<WindowProc>(WriteWindowLong(edit, gwl::WndProc, reinterpret_cast<LParam>(&ForwardKeys)));
    ASSERT_NE(editPrevious, nullptr);
    // Keeps the old procedure on the window itself; the second half of the test restores the
    // control from this property and not from the global.
    ASSERT_TRUE(SetWindowProperty(edit, "AN_WP", reinterpret_cast<void*>(editPrevious)));

    // Delete acts on the key press itself, so a direct send is enough and no translation to a
    // character is needed.
    SendMessageTo(edit, wm::KeyDown, vk::Delete, 0x01530001);
    const std::vector<Seen> commands = EditKeys(Of(host, wm::Command));
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(LowWord(commands[0].wparam), vk::Delete);
    EXPECT_EQ(commands[0].lparam, 0x01530001);
    EXPECT_EQ(textWhenForwarded, "abc");
    EXPECT_EQ(TextOf(edit), "bc") << "the control did not handle the key after the parent heard it";

    const auto restored = reinterpret_cast<WindowProc>(reinterpret_cast<std::uintptr_t>(RemoveWindowProperty(edit, "AN_WP")));
    // Writing the procedure returns the one it replaces, which shows that ForwardKeys was still
    // installed until now.
    EXPECT_EQ(reinterpret_cast<WindowProc>(WriteWindowLong(edit, gwl::WndProc, reinterpret_cast<LParam>(restored))),
              &ForwardKeys);
    SendMessageTo(edit, wm::KeyDown, vk::Delete, 0x01530001);
    // The recorded messages are not cleared in between, so a count of 1 is the first key alone;
    // the second reached just the control.
    EXPECT_EQ(EditKeys(Of(host, wm::Command)).size(), 1U) << "the restored control still forwards";
    EXPECT_EQ(TextOf(edit), "c");
}

}  // namespace
}  // namespace velmora::testing
