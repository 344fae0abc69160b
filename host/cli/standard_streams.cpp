/*
 * Lets code that works on file paths use standard input and output, by way of temporary files.
 * StageInput copies standard input to a file and StageOutput picks a name for the result; both
 * replace the caller's path. Deliver then sends the finished file to standard output, and the
 * destructor removes both files. SetType has to come before the staging calls, since the type
 * becomes the file's extension.
 */
#include "host/cli/standard_streams.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#define VELMORA_GETPID _getpid
#else
#include <unistd.h>
#define VELMORA_GETPID getpid
#endif

#include "host/audio/file_handle.h"

namespace velmora::host::cli {

namespace {

constexpr const char* kStreamTypes[] = {"wav", "aiff", "flac", "caf", "w64", "au"};
constexpr size_t kCopyChunk = 1 << 16;

// No newline translation on the way in or out.
void MakeBinary(std::FILE* stream)
{
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#else
    (void)stream;
#endif
}

// A short read means the end or an error, and ferror tells them apart. Input that exactly fills
// the last chunk takes one more round that reads nothing.
bool Copy(std::FILE* from, std::FILE* to)
{
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), from);
        if (got > 0 && std::fwrite(buffer.data(), 1, got, to) != got)
            return false;
        if (got < buffer.size())
            return std::ferror(from) == 0;
    }
}

}  // namespace

StandardStreams::~StandardStreams()
{
    // The error code overload does not throw, and a file that was never made is no problem.
    std::error_code ignored;
    if (!inputFile_.empty())
        std::filesystem::remove(inputFile_, ignored);
    if (!outputFile_.empty())
        std::filesystem::remove(outputFile_, ignored);
}

bool StandardStreams::SetType(const std::string& type, std::string* error)
{
    for (const char* known : kStreamTypes)
        if (type == known) {
            type_ = type;
            return true;
        }
    *error = "--type: '" + type + "' is not wav, aiff, flac, caf, w64 or au";
    return false;
}

std::string StandardStreams::TemporaryPath(const char* role) const
{
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed)
        folder = ".";
    // The process number keeps runs at the same time apart, and the role keeps one run's two files
    // apart.
    const std::string name = "velmora-host-" + std::to_string(VELMORA_GETPID()) + "-" + role + "." + type_;
    return (folder / name).string();
}

bool StandardStreams::StageInput(std::string* path, std::string* error)
{
    if (*path != kStandardStream)
        return true;
    if (!inputFile_.empty()) {
        *error = "standard input (-) can be read only once";
        return false;
    }
    // Remembered before the file is opened, so the destructor also removes a copy that broke off
    // halfway.
    inputFile_ = TemporaryPath("stdin");
    audio::FileHandle copy(std::fopen(inputFile_.c_str(), "wb"));
    MakeBinary(stdin);
    if (!copy || !Copy(stdin, copy.get()) || std::fflush(copy.get()) != 0) {
        *error = "cannot copy standard input to " + inputFile_;
        return false;
    }
    *path = inputFile_;
    return true;
}

void StandardStreams::StageOutput(std::string* path)
{
    if (*path != kStandardStream)
        return;
    // Only the name is chosen here; the caller creates the file by writing to the new path.
    outputFile_ = TemporaryPath("stdout");
    *path = outputFile_;
}

bool StandardStreams::Deliver(std::string* error)
{
    if (outputFile_.empty())
        return true;
    audio::FileHandle file(std::fopen(outputFile_.c_str(), "rb"));
    // Text already printed has to leave the buffer before the stream changes to binary mode.
    std::fflush(stdout);
    MakeBinary(stdout);
    if (!file || !Copy(file.get(), stdout) || std::fflush(stdout) != 0) {
        *error = "cannot write the output to standard output";
        return false;
    }
    return true;
}

std::string StandardStreams::Shown(const std::string& path) const
{
    // Gives messages the name the user typed instead of the temporary path. The empty tests keep
    // an empty path from matching a stream that was not staged.
    if ((!inputFile_.empty() && path == inputFile_) || (!outputFile_.empty() && path == outputFile_))
        return kStandardStream;
    return path;
}

}  // namespace velmora::host::cli
