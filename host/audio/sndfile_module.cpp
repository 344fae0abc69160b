/*
 * Looks up the module's entry point by name and calls it for the function table; a failed lookup
 * gives null.
 */
#include "host/audio/sndfile_module.h"

#include "host/files/shipped_module.h"

namespace velmora::host::audio {

const SndfileModule* LoadSndfileModule(std::string* error)
{
    void* entry = files::ShippedModuleEntry(kSndfileModuleFile, kSndfileModuleEntry, "the libsndfile module", error);
    return entry != nullptr ? reinterpret_cast<SndfileModuleEntry>(entry)() : nullptr;
}

}  // namespace velmora::host::audio
