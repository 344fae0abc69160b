/*
 * Turns a PathKind into words for error messages; the last return answers for a value that is none
 * of the enumerators.
 */
#include "host/files/file_status.h"

namespace velmora::host::files {

const char* KindText(PathKind kind)
{
    switch (kind) {
    case PathKind::kMissing:
        return "missing";
    case PathKind::kRegular:
        return "a file";
    case PathKind::kFolder:
        return "a folder";
    case PathKind::kOther:
        return "a pipe or a device, not a file";
    }
    return "not a file";
}

}  // namespace velmora::host::files
