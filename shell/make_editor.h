#pragma once

// The editor window the effect makes at the end of its construction and tears
// down at the end of its destruction. The plug-in links the editor's factory;
// whatever links the shell alone (its tests, the tools that build an effect
// in-process) gets the shell's own, which makes no window.

#include <memory>

#include "shell/qv_types.h"

namespace velmora {

class PlugIn;

// What the effect owns of its editor: destroying it tears the editor down.
class OwnedEditor {
public:
    OwnedEditor() = default;
    OwnedEditor(const OwnedEditor&) = delete;
    OwnedEditor& operator=(const OwnedEditor&) = delete;
    virtual ~OwnedEditor() = default;
};

// Null when no window is made; the effect's do-nothing seam then keeps the
// editor-side state. rate: the effect's sample rate in Hz.
std::unique_ptr<OwnedEditor> MakeEditor(PlugIn& effect, NativeWindow parentWindow, double rate);

}  // namespace velmora
