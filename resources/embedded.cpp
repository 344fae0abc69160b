/*
 * Finds a resource by id and type name in the generated table; the first match wins, and the
 * result points into the table without copying.
 */
#include "resources/embedded.h"

#include "resources/embedded_table.h"

#include <cstring>

namespace velmora::resources {

Blob FindEmbedded(int id, const char* type)
{
    if (!type)
        return {nullptr, 0};
    for (size_t i = 0; i < detail::kEmbeddedCount; ++i) {
        const detail::EmbeddedEntry& entry = detail::kEmbedded[i];
        if (entry.id == id && std::strcmp(entry.type, type) == 0)
            return {entry.data, entry.size};
    }
    return {nullptr, 0};
}

}  // namespace velmora::resources
