/*
 * Picks a new folder name from a clock stamp and a running number, creates that folder, and keeps
 * its path for joining names and for the final removal.
 */
#include "tests/presets/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "presets/file_system.h"

namespace velmora::testing {

TempFolder::TempFolder()
{
    static std::atomic<int> sequence{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::filesystem::path folder;
    // create_directory returns false if the folder already exists, and the loop then tries the
    // next number.
    do {
        folder = base / ("velmora-presets-" + std::to_string(stamp) + "-" + std::to_string(sequence++));
    } while (!std::filesystem::create_directory(folder));
    path_ = folder.string();
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::string TempFolder::Join(const std::string& name) const
{
    return path_ + kPathSeparator + name;
}

}  // namespace velmora::testing
