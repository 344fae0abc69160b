// The drawing module's one export: the tool finds the drawing calls through it.

#include "host/cli/drawing.h"

extern "C" __attribute__((visibility("default"))) const velmora::host::cli::DrawingCalls* velmora_host_drawing()
{
    return &velmora::host::cli::LinkedDrawing();
}
