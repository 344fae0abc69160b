#include "host/files/input_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "host/files/file_status.h"

namespace velmora::host::files {

namespace {

constexpr size_t kFirstReadBytes = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool CheckInputFile(const std::string& path, int64_t maxBytes, std::string* error)
{
    const PathStatus status = StatusOf(path);
    if (status.kind == PathKind::kMissing) {
        *error = path + ": no such file";
        return false;
    }
    if (status.kind != PathKind::kRegular) {
        *error = path + " is " + KindText(status.kind);
        return false;
    }
    if (maxBytes >= 0 && status.sizeBytes > maxBytes) {
        *error = path + ": " + std::to_string(status.sizeBytes) + " bytes, more than the " + std::to_string(maxBytes) +
                 " such a file can hold";
        return false;
    }
    return true;
}

bool ReadInputFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>* bytes, std::string* error)
{
    if (!CheckInputFile(path, maxBytes, error))
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    // The buffer grows with what the file holds, not to the bound: a bound of
    // megabytes would otherwise be zeroed for a file of a few hundred bytes.
    // One byte more than the bound shows a file that grew since the check.
    const size_t capacity = static_cast<size_t>(maxBytes) + 1;
    bytes->clear();
    size_t got = 0;
    while (got < capacity && std::feof(file.get()) == 0 && std::ferror(file.get()) == 0) {
        bytes->resize(std::min(capacity, std::max(got * 2, kFirstReadBytes)));
        got += std::fread(bytes->data() + got, 1, bytes->size() - got, file.get());
    }
    if (std::ferror(file.get()) != 0) {
        *error = "cannot read " + path;
        return false;
    }
    if (got == capacity) {
        *error = path + ": more than the " + std::to_string(maxBytes) + " bytes such a file can hold";
        return false;
    }
    bytes->resize(got);
    return true;
}

}  // namespace velmora::host::files
