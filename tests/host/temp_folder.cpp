/*
 * Gives a host test its own directory under the system temp directory, deleted with its contents
 * when the object goes out of scope, and moves whole files between disk and byte vectors.
 */
#include "tests/host/temp_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

namespace velmora::testing {

TempFolder::TempFolder()
{
    static std::atomic<int> serial{0};
    std::random_device seed;
    // The random number separates test processes running at once; the counter separates folders
    // made within one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("velmora-host-test-" + std::to_string(seed()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal is reported there instead of thrown out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string TempFolder::Path(const std::string& name) const
{
    return (folder_ / name).string();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace velmora::testing
