// The Windows build links the drawing code into the tool.

#include "host/cli/drawing.h"

namespace velmora::host::cli {

const DrawingCalls* LoadDrawing(std::string*)
{
    return &LinkedDrawing();
}

}  // namespace velmora::host::cli
