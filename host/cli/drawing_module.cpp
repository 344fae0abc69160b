/*
 * Looks up the drawing module's entry point and calls it for the table; a failed lookup gives
 * null.
 */
#include "host/cli/drawing.h"
#include "host/files/shipped_module.h"

namespace velmora::host::cli {

const DrawingCalls* LoadDrawing(std::string* error)
{
    void* entry = files::ShippedModuleEntry(kDrawingModuleFile, kDrawingModuleEntry, "the drawing module", error);
    return entry != nullptr ? reinterpret_cast<DrawingModuleEntry>(entry)() : nullptr;
}

}  // namespace velmora::host::cli
