/*
 * Gives a test a folder of its own for its lifetime, with helpers that move whole files to and
 * from byte vectors.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velmora::testing {

TempFolder::TempFolder()
{
    // Test programs run side by side: a folder name is only taken when this
    // process made the folder.
    static std::atomic<int> sequence{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::filesystem::path folder;
    do {
        // The sequence number rises with each attempt, so a name that is already taken is followed
        // by a different one.
        folder = base / ("velmora-test-" + std::to_string(stamp) + "-" + std::to_string(sequence++));
    } while (!std::filesystem::create_directory(folder));
    folder_ = folder.string();
}

TempFolder::~TempFolder()
{
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TempFolder::Path(const std::string& name) const
{
    return (std::filesystem::path(folder_) / name).string();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, so callers that care should check the
    // size.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace velmora::testing
