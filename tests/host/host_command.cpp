/*
 * Runs one command function inside the test process on an argument list built from strings, and
 * returns its exit code with what it wrote to stdout and stderr.
 */
#include "tests/host/host_command.h"

#include <gtest/gtest.h>

namespace velmora::testing {

CommandResult RunHostCommand(int (*command)(host::cli::Arguments&), std::vector<std::string> words,
                             const std::string& pluginPath)
{
    if (!pluginPath.empty()) {
        words.push_back("--plugin");
        words.push_back(pluginPath);
    }
    std::vector<char*> pointers;
    // The words are complete by now, because a later push_back could move the strings and leave
    // these pointers dangling.
    for (std::string& word : words)
        pointers.push_back(word.data());
    host::cli::Arguments arguments(static_cast<int>(pointers.size()), pointers.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = command(arguments);
    std::string errors = ::testing::internal::GetCapturedStderr();
    std::string output = ::testing::internal::GetCapturedStdout();
    return {code, std::move(output), std::move(errors)};
}

}  // namespace velmora::testing
