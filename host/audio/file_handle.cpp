/*
 * Moves and measures an open C stream with 64-bit offsets, picking the Windows or the POSIX calls
 * at compile time.
 */
#include "host/audio/file_handle.h"

namespace velmora::host::audio {

namespace {
bool Seek(std::FILE* file, int64_t offset, int origin)
{
#ifdef _WIN32
    return _fseeki64(file, offset, origin) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
#endif
}
int64_t Tell(std::FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return static_cast<int64_t>(ftello(file));
#endif
}
}  // namespace

bool SeekTo(std::FILE* file, int64_t offset)
{
    return Seek(file, offset, SEEK_SET);
}

int64_t FileLength(std::FILE* file)
{
    const int64_t here = Tell(file);
    if (here < 0 || !Seek(file, 0, SEEK_END))
        return -1;
    const int64_t length = Tell(file);
    // The length counts only if the caller's position could be restored; otherwise -1, and the
    // stream may stand elsewhere.
    return Seek(file, here, SEEK_SET) ? length : -1;
}

}  // namespace velmora::host::audio
