#pragma once

#include <cstddef>

// The table that resources/embed.cmake generates for FindEmbedded.
namespace velmora::resources::detail {

struct EmbeddedEntry {
    int id;
    const char* type;
    const unsigned char* data;
    size_t size;
};

extern const EmbeddedEntry kEmbedded[];
extern const size_t kEmbeddedCount;

}  // namespace velmora::resources::detail
