#include "host/cli/commands.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>

#include <climits>
#endif

#include <cstdio>

#include "host/plugin_module.h"

namespace velmora::host::cli {

Arguments::Arguments(int count, char** values) : words_(values, values + count), used_(words_.size(), false) {}

std::string Arguments::Value(const std::string& name, const std::string& fallback)
{
    for (size_t i = 0; i < words_.size(); ++i) {
        if (words_[i] != name)
            continue;
        used_[i] = true;
        if (i + 1 >= words_.size()) {
            error_ = name + " needs a value";
            return fallback;
        }
        used_[i + 1] = true;
        return words_[i + 1];
    }
    return fallback;
}

std::optional<std::string> Arguments::Optional(const std::string& name)
{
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
    for (size_t i = 0; i < words_.size(); ++i)
        if (words_[i] == name) {
            used_[i] = true;
            return true;
        }
    return false;
}

std::vector<std::string> Arguments::Positional() const
{
    std::vector<std::string> result;
    for (size_t i = 0; i < words_.size(); ++i)
        if (!used_[i] && words_[i].rfind("--", 0) != 0)
            result.push_back(words_[i]);
    return result;
}

std::vector<std::string> Arguments::Unused() const
{
    std::vector<std::string> result;
    for (size_t i = 0; i < words_.size(); ++i)
        if (!used_[i] && words_[i].rfind("--", 0) == 0)
            result.push_back(words_[i]);
    return result;
}

int UsageError(const std::string& text)
{
    std::fprintf(stderr, "velmora-host: %s\n", text.c_str());
    return 2;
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
    const std::vector<std::string> unused = arguments.Unused();
    if (!unused.empty())
        return "unknown option " + unused.front();
    const std::vector<std::string> positional = arguments.Positional();
    if (positional.size() != positionalExpected)
        return "expected " + std::to_string(positionalExpected) + " file name" + (positionalExpected == 1 ? "" : "s") +
               ", got " + std::to_string(positional.size());
    return {};
}

std::string DefaultPluginPath(const char*)
{
    std::string path;
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    path.assign(buffer, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
    const auto slash = path.find_last_of("\\/");
    const char separator = '\\';
#else
    char buffer[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0)
        path.assign(buffer, static_cast<size_t>(length));
    const auto slash = path.find_last_of('/');
    const char separator = '/';
#endif
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return folder + separator + PluginFileName();
}

}  // namespace velmora::host::cli
