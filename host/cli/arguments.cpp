/*
 * Splits the command line into words and lets a command pull out its options by name. Value,
 * Optional and Flag mark the words they take in used_; what stays unmarked is either a file name
 * or an unknown option. Positional, Unused and LeftoverError rest on those marks, so they have to
 * come after the last option has been asked for. The names asked for are collected on the way, as
 * candidates for the spelling suggestion.
 */
#include "host/cli/commands.h"

#include <algorithm>
#include <cstdio>

#include "host/cli/suggestion.h"
#include "host/files/program_files.h"
#include "host/plugin_module.h"

namespace velmora::host::cli {

namespace {

std::string LongForm(const std::string& word)
{
    if (word == "-q")
        return "--quiet";
    if (word == "-h")
        return "--help";
    if (word == "-V")
        return "--version";
    return word;
}

bool LooksLikeOption(const std::string& word)
{
    return word.rfind("--", 0) == 0;
}

}  // namespace

Arguments::Arguments(int count, char** values) : used_(static_cast<size_t>(count), false)
{
    for (int i = 0; i < count; ++i)
        words_.push_back(LongForm(values[i]));
}

void Arguments::Ask(const std::string& name)
{
    if (std::find(known_.begin(), known_.end(), name) == known_.end())
        known_.push_back(name);
}

std::string Arguments::Value(const std::string& name, const std::string& fallback)
{
    Ask(name);
    std::string value = fallback;
    // Runs on after a match, so the last of several wins and the earlier ones are marked as well.
    // Marking the value keeps it from being taken as the option again: in "--png --png" the second
    // word is the file name.
    for (size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] != name || used_[i])
            continue;
        used_[i] = true;
        if (i + 1 >= words_.size()) {
            error_ = name + " needs a value";
            return fallback;
        }
        used_[i + 1] = true;
        value = words_[i + 1];
    }
    return value;
}

std::optional<std::string> Arguments::Optional(const std::string& name)
{
    Ask(name);
    // Presence is looked for first because Value's empty fallback cannot tell a missing option
    // from one given an empty value.
    for (const std::string& word : words_)
        if (word == name) {
            std::string value = Value(name);
            if (Error())
                return std::nullopt;
            return value;
        }
    return std::nullopt;
}

bool Arguments::Flag(const std::string& name)
{
    Ask(name);
    bool given = false;
    // Repeats are all marked, or the second one would turn up in Unused as unknown.
    for (size_t i = 0; i < words_.size(); ++i)
        if (words_[i] == name && !used_[i]) {
            used_[i] = true;
            given = true;
        }
    return given;
}

// Counted over the words as given, before any is taken as a value: a value
// that itself starts with two dashes is rare enough to be worth a warning.
std::vector<std::string> Arguments::Warnings() const
{
    std::vector<std::string> warnings;
    std::vector<std::string> seen;
    for (const std::string& word : words_) {
        if (!LooksLikeOption(word) || std::find(seen.begin(), seen.end(), word) != seen.end())
            continue;
        seen.push_back(word);
        const auto times = std::count(words_.begin(), words_.end(), word);
        if (times > 1)
            warnings.push_back(word + " is given " + std::to_string(times) + " times; the last one counts");
    }
    return warnings;
}

std::vector<std::string> Arguments::Positional() const
{
    std::vector<std::string> result;
    // A word with a single dash that LongForm does not know counts as a file name here, since only
    // two dashes make an option.
    for (size_t i = 0; i < words_.size(); ++i)
        if (!used_[i] && !LooksLikeOption(words_[i]))
            result.push_back(words_[i]);
    return result;
}

std::vector<std::string> Arguments::Unused() const
{
    std::vector<std::string> result;
    for (size_t i = 0; i < words_.size(); ++i)
        if (!used_[i] && LooksLikeOption(words_[i]))
            result.push_back(words_[i]);
    return result;
}

int UsageError(const std::string& text)
{
    // Exit code 2 stands for a wrong command line, 1 in RunFailure for work that failed.
    std::fprintf(stderr, "velmora-host: %s\n", text.c_str());
    return 2;
}

void Warn(const std::string& text)
{
    std::fprintf(stderr, "velmora-host: warning: %s\n", text.c_str());
}

int RunFailure(const std::string& text)
{
    std::fprintf(stderr, "velmora-host: %s\n", text.c_str());
    return 1;
}

std::string LeftoverError(const Arguments& arguments, size_t positionalExpected)
{
    if (arguments.Error())
        return arguments.ErrorText();
    // Unknown options come before the file count because a misspelt one leaves its value behind as
    // a file name: with "--chanel 2 in.wav" the count would be 2, which hides the real mistake.
    const std::vector<std::string> unused = arguments.Unused();
    if (!unused.empty())
        return "unknown option " + unused.front() + DidYouMean(unused.front(), arguments.Known());
    const std::vector<std::string> positional = arguments.Positional();
    if (positional.size() != positionalExpected)
        return "expected " + std::to_string(positionalExpected) + " file name" + (positionalExpected == 1 ? "" : "s") +
               ", got " + std::to_string(positional.size());
    return {};
}

std::string DefaultPluginPath(const char*)
{
    return files::ShippedFilePath(PluginFileName());
}

}  // namespace velmora::host::cli
