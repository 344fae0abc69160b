// Modal dialogs, answered from inside their own message loop: a thread
// timer finds the dialog window of this thread, notes what it shows and
// presses a button.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "tests/widgets/platform_win32/win32_fixture.h"

#include <commdlg.h>
#include <dlgs.h>

namespace velmora::testing {
namespace {

using namespace platform;

using Dialogs = Win32Test;

// The answer the next dialog gets: called with the dialog window, it returns
// true when it has answered. Tried every 50 ms, at most 200 times.
std::function<bool(HWND)> answer;
// Title of the dialog last answered, kept here because the window is gone by the time the modal
// call returns and the test can look. A timer procedure gets no user pointer, which is why this
// state is shared at file level.
std::string shownTitle;
int attempts = 0;

// Called for the thread's windows in turn; found points to the HWND to fill in. Returning FALSE
// ends the search at the first match, and without a match the handle stays null.
BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    // "#32770" is the system's window class for dialogs. One that is not yet visible is passed
    // over and can be found at a later tick.
    if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = nullptr;
    // Searching this thread is enough: the modal call runs here, and its own message loop is what
    // dispatches this timer.
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // An answer that returns true ends the timer, so one request answers one dialog. A missing
    // dialog or a false answer counts as an attempt and leaves the timer running until the limit,
    // about 10 seconds at 50 ms.
    if ((dialog != nullptr && answer(dialog)) || ++attempts > 200)
        KillTimer(nullptr, timer);
}

// Has to be called before the dialog is opened, because the modal call does not return until the
// dialog is closed. The state of the previous dialog is reset before the new timer starts.
void AnswerNextDialog(std::function<bool(HWND)> reply)
{
    answer = std::move(reply);
    shownTitle.clear();
    attempts = 0;
    // With no window given, the system picks the timer id itself; AnswerDialog receives that id
    // and uses it to stop the timer.
    SetTimer(nullptr, 0, 50, &AnswerDialog);
}

std::string DialogItemText(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

bool Press(HWND dialog, int button)
{
    shownTitle = DialogItemText(dialog);
    // Posted, not sent, so the timer procedure returns first and the dialog's loop then handles
    // the command as if the button had been clicked.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    return true;
}

std::string TempPath(const char* name)
{
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof(folder), folder);
    return std::string(folder) + name;
}

TEST_F(Dialogs, MessageBoxReturnsTheButtonPressed)
{
    WindowHandle host = MakeHost();
    std::string shownText;
    AnswerNextDialog([&](HWND dialog) {
        // Reads the message box's text control, whose id is 0xFFFF.
        shownText = DialogItemText(GetDlgItem(dialog, 0xFFFF));
        return Press(dialog, IDNO);
    });
    // "No" is not the default button, so this result can't come from a box that was merely
    // confirmed.
    EXPECT_EQ(ShowMessageBox(host, "Preset name already exists", "Warning", mb::YesNo | mb::IconQuestion), id::No);
    EXPECT_EQ(shownTitle, "Warning");
    EXPECT_EQ(shownText, "Preset name already exists");

    AnswerNextDialog([](HWND dialog) { return Press(dialog, IDOK); });
    EXPECT_EQ(ShowMessageBox(host, "Error text", "Error", mb::Ok | mb::IconError), id::Ok);
    EXPECT_EQ(shownTitle, "Error");
}

// The file dialog shows its name field once it is laid out; the answer
// waits for it.
std::function<bool(HWND)> TypeNameAndPress(const std::string& name, int button)
{
    // Name and button are captured by value because the returned function runs later, from the
    // timer.
    return [name, button](HWND dialog) {
        // The name field is a combo box in newer file dialogs and a plain edit field in older
        // ones. With neither there yet, the false result makes the timer try again.
        HWND field = GetDlgItem(dialog, cmb13);
        if (field == nullptr)
            field = GetDlgItem(dialog, edt1);
        if (field == nullptr)
            return false;
        SetWindowTextA(field, name.c_str());
        return Press(dialog, button);
    };
}

TEST_F(Dialogs, OpenDialogReturnsTheChosenFileWithItsTitle)
{
    WindowHandle host = MakeHost();
    const std::string existing = TempPath("velmora-open-test.dat");
    std::FILE* file = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("KORALIN", file);
    std::fclose(file);

    // The filter is a list of label and pattern pairs, each ended by a null; the literal's own
    // final null closes the list.
    const FileDialogSpec spec{host, "Setup File (*.dat)\0*.dat\0", "", "Load File", nullptr, ofn::NoChangeDir};
    char path[254] = {};
    AnswerNextDialog(TypeNameAndPress(existing, IDOK));
    ASSERT_TRUE(AskOpenFileName(spec, path, sizeof(path)));
    EXPECT_EQ(shownTitle, "Load File");
    // Compared without regard to case, as Windows file names are.
    EXPECT_STRCASEEQ(path, existing.c_str());

    AnswerNextDialog([](HWND dialog) { return Press(dialog, IDCANCEL); });
    EXPECT_FALSE(AskOpenFileName(spec, path, sizeof(path)));
    std::remove(existing.c_str());
}

TEST_F(Dialogs, SaveDialogAddsTheDefaultExtensionWhenAsked)
{
    WindowHandle host = MakeHost();
    const std::string chosen = TempPath("velmora-save-test");
    struct Case {
        const char* defaultExtension;
        std::string expected;
    };
    // The typed name has no extension. With a null default it comes back unchanged; with "dat",
    // given without a dot, ".dat" is appended.
    for (const Case& c : {Case{nullptr, chosen}, Case{"dat", chosen + ".dat"}}) {
        const FileDialogSpec spec{host, "Setup File (*.dat)\0*.dat\0", "", "Save File", c.defaultExtension,
                                  ofn::NoChangeDir};
        char path[254] = {};
        AnswerNextDialog(TypeNameAndPress(chosen, IDOK));
        ASSERT_TRUE(AskSaveFileName(spec, path, sizeof(path)));
        EXPECT_EQ(shownTitle, "Save File");
        EXPECT_STRCASEEQ(path, c.expected.c_str());
    }
}

}  // namespace
}  // namespace velmora::testing
