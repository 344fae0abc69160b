// Modal dialogs of the headless backend: recorded, and answered from what
// the test scripted.

#include <cstring>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Answers message boxes and file dialogs without showing anything. Each request is first recorded
// in Sys(), then answered from a queue that the Script calls fill beforehand, oldest answer first.
// With an empty queue a message box returns Ok and a file dialog counts as cancelled.
std::string FilterText(const char* filter)
{
    std::string text;
    if (filter == nullptr)
        return text;
    // The filter is a run of null-terminated strings closed by an empty one: "Text\0*.txt\0\0"
    // becomes "Text|*.txt".
    for (const char* part = filter; *part != '\0'; part += std::strlen(part) + 1) {
        if (!text.empty())
            text += '|';
        text += part;
    }
    return text;
}

bool AskFileName(bool save, const FileDialogSpec& spec, char* path, int capacity)
{
    System& sys = Sys();
    sys.fileDialogs.push_back({save, spec.owner, spec.title != nullptr ? spec.title : "", FilterText(spec.filter),
                               spec.defaultExtension != nullptr ? spec.defaultExtension : "", spec.flags});
    // Stays empty both when nothing was scripted and when the script holds an empty optional,
    // which is how a test cancels a dialog.
    std::optional<std::string> answer;
    if (!sys.fileDialogAnswers.empty()) {
        answer = sys.fileDialogAnswers.front();
        sys.fileDialogAnswers.pop_front();
    }
    // The terminator needs room as well, so a path of 10 characters takes a capacity of 11. An
    // answer that doesn't fit is used up all the same.
    if (!answer || path == nullptr || capacity <= 0 || answer->size() >= static_cast<std::size_t>(capacity))
        return false;
    std::memcpy(path, answer->c_str(), answer->size() + 1);
    return true;
}

}  // namespace

const std::vector<MessageBoxRecord>& MessageBoxes()
{
    return Sys().messageBoxes;
}

void ScriptMessageBoxAnswer(int button)
{
    Sys().messageBoxAnswers.push_back(button);
}

const std::vector<FileDialogRecord>& FileDialogs()
{
    return Sys().fileDialogs;
}

void ScriptFileDialog(std::optional<std::string> path)
{
    Sys().fileDialogAnswers.push_back(std::move(path));
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

int ShowMessageBox(WindowHandle owner, const char* text, const char* title, unsigned style)
{
    System& sys = Sys();
    // The platform also titles a box "Error" when it gets no title.
    sys.messageBoxes.push_back({owner, text != nullptr ? text : "", title != nullptr ? title : "Error", style});
    if (sys.messageBoxAnswers.empty())
        return id::Ok;
    const int answer = sys.messageBoxAnswers.front();
    sys.messageBoxAnswers.pop_front();
    return answer;
}

bool AskOpenFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    return AskFileName(false, spec, path, capacity);
}

bool AskSaveFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    return AskFileName(true, spec, path, capacity);
}

}  // namespace velmora::platform
