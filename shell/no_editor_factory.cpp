// The factory of a build without the editor. It stands alone in its file so
// that the linker takes it from the shell's library only when no editor
// factory was linked before it: a program that links the editor's factory
// object never pulls this one in.

#include "shell/make_editor.h"

namespace velmora {

std::unique_ptr<OwnedEditor> MakeEditor(PlugIn&, NativeWindow, double)
{
    return nullptr;
}

}  // namespace velmora
