#pragma once

#include <string>

namespace velmora::testing {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // path_ + separator + name
    std::string Join(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace velmora::testing
