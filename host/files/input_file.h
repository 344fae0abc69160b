#pragma once

// Files the host tool reads whole (saved chunks, curve files) and files it
// streams (audio, setup files) must be plain files of a bounded size: a
// folder, a pipe or an endless device such as /dev/zero is refused before
// anything is opened, so that no read blocks or runs forever.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::host::files {

// False with "PATH: reason" unless path is a regular file of at most
// maxBytes (a negative maxBytes sets no bound).
bool CheckInputFile(const std::string& path, int64_t maxBytes, std::string* error);
// The whole file, checked as above (maxBytes must not be negative); false with a reason on any read error.
bool ReadInputFile(const std::string& path, int64_t maxBytes, std::vector<uint8_t>* bytes, std::string* error);

}  // namespace velmora::host::files
