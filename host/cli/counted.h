#pragma once

#include <cstdint>
#include <string>

namespace velmora::host::cli {

// "1 channel", "2 channels": a count with its noun in the right number.
inline std::string Counted(int64_t count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace velmora::host::cli
