#pragma once

// A fresh folder under the system's temporary folder for one test's files,
// removed with everything in it when the object goes.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Folder() const { return folder_; }
    // The folder, the platform's separator and name.
    std::string Path(const std::string& name) const;

private:
    std::string folder_;
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace velmora::testing
