#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::host::cli {

// The options after the command word, consumed by name. The short forms
// -q, -h and -V stand for --quiet, --help and --version. An option given more
// than once counts with its last value, and a warning says so.
class Arguments {
public:
    Arguments(int count, char** values);
    // The value after --name, or fallback when absent; a missing value is an error.
    std::string Value(const std::string& name, const std::string& fallback = "");
    // The value after --name, or nothing when the option is absent.
    std::optional<std::string> Optional(const std::string& name);
    bool Flag(const std::string& name);
    // The words that are not options, in order.
    std::vector<std::string> Positional() const;
    // Anything left unconsumed that looks like an option, for an error message.
    std::vector<std::string> Unused() const;
    bool Error() const { return !error_.empty(); }
    const std::string& ErrorText() const { return error_; }
    // Every word as given, short forms spelt out.
    const std::vector<std::string>& Words() const { return words_; }
    // The option names the command asked for, for "did you mean".
    const std::vector<std::string>& Known() const { return known_; }
    // Options given more than once, one text each.
    std::vector<std::string> Warnings() const;

private:
    void Ask(const std::string& name);
    std::vector<std::string> words_;
    std::vector<bool> used_;
    std::vector<std::string> known_;
    std::string error_;
};

// Prints "velmora-host: warning: TEXT" to stderr.
void Warn(const std::string& text);

// The plug-in next to the running program.
std::string DefaultPluginPath(const char* argv0 = nullptr);

int RunInfo(Arguments& arguments);
int RunProcess(Arguments& arguments);
int RunPresets(Arguments& arguments);
int RunGenerate(Arguments& arguments);
int RunCompare(Arguments& arguments);
int RunShow(Arguments& arguments);
// The band centre frequencies, for `show --help`.
std::string ShowHelpNotes();
int RunResponse(Arguments& arguments);
int RunAnalyse(Arguments& arguments);
int RunValidate(Arguments& arguments);
int RunFit(Arguments& arguments);
int RunEditor(Arguments& arguments);
// The editor in a window of the host's own, with a file playing through the
// effect; Windows only.
int RunGui(Arguments& arguments);

// Prints "velmora-host: TEXT" to stderr and gives the exit code for a usage error.
int UsageError(const std::string& text);
// The same for a failure of the run itself (a file, the plug-in): exit code 1.
int RunFailure(const std::string& text);
// Words left over after a command took its options: an error text, or empty.
std::string LeftoverError(const Arguments& arguments, size_t positionalExpected);

}  // namespace velmora::host::cli
