#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace velmora::host::audio {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// 64-bit positions on both targets (long is 32 bits on Windows).
bool SeekTo(std::FILE* file, int64_t offset);
int64_t FileLength(std::FILE* file);

}  // namespace velmora::host::audio
