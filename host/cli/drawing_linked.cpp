/*
 * Puts the drawing commands and the fit's picture behind one table of function pointers, so that a
 * caller needs no direct call into the drawing code. A command is found by its exact name, and an
 * unknown name ends as a run failure.
 */
#include <cstring>

#include "host/cli/drawing.h"
#include "host/cli/fit_picture.h"

namespace velmora::host::cli {

namespace {

struct DrawingCommand {
    const char* name;
    int (*run)(Arguments&);
};

constexpr DrawingCommand kDrawingCommands[] = {
    {"response", RunResponse}, {"analyse", RunAnalyse}, {"editor", RunEditor}};

int RunLinkedCommand(const char* name, Arguments& arguments)
{
    for (const DrawingCommand& command : kDrawingCommands)
        if (std::strcmp(command.name, name) == 0)
            return command.run(arguments);
    return RunFailure(std::string("the drawing code has no command ") + name);
}

bool DrawLinkedFitPicture(const FitCurves& curves, const std::string& title, const std::string& path)
{
    FitPicture picture(curves, title);
    return picture.Save(path);
}

}  // namespace

const DrawingCalls& LinkedDrawing()
{
    // Static, so the address that callers are given stays valid after the return.
    static const DrawingCalls calls{RunLinkedCommand, DrawLinkedFitPicture};
    return calls;
}

}  // namespace velmora::host::cli
