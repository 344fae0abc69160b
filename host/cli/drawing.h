#pragma once

// The commands that draw (response, analyse, editor) and the fit's picture
// need the display, the editor and the window layer with its drawing
// libraries. The native build keeps them in a module of their own, loaded
// only when a command draws, so that every other command starts without
// those libraries; the Windows build links them into the tool.

#include <string>

#include "host/cli/commands.h"
#include "host/cli/fit_curves.h"

namespace velmora::host::cli {

inline constexpr char kDrawingModuleFile[] = "velmora-host-drawing.so";
inline constexpr char kDrawingModuleEntry[] = "velmora_host_drawing";

struct DrawingCalls {
    // A drawing command by its name; the exit code.
    int (*runCommand)(const char* name, Arguments& arguments);
    // The fit's picture into a PNG file; false when it cannot be drawn or written.
    bool (*drawFitPicture)(const FitCurves& curves, const std::string& title, const std::string& path);
};

// The module's entry point, exported under kDrawingModuleEntry.
using DrawingModuleEntry = const DrawingCalls* (*)();

// The calls, natively from the module loaded on first use; null with what
// is missing in *error.
const DrawingCalls* LoadDrawing(std::string* error);
// The calls themselves, in the drawing code.
const DrawingCalls& LinkedDrawing();

// The drawing command `name` through LoadDrawing: exit code 1 when the
// drawing code cannot be loaded.
int RunDrawingCommand(const char* name, Arguments& arguments);

}  // namespace velmora::host::cli
