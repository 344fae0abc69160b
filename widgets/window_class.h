#pragma once

#include <cstdint>

#include "widgets/platform/window.h"

namespace velmora {

// One window class of the toolkit and the number of live objects that use
// it: the first object registers the class, the last one unregisters it.
struct WindowClassUsage {
    const char* name;
    std::int32_t liveCount;
};

// Registers the class (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow cursor, no
// background brush) in moduleInstance, or finds it registered already, and
// counts one more user. False, with nothing counted, when neither works.
bool AcquireWindowClass(WindowClassUsage& usage, platform::WindowProc procedure, platform::IconHandle icon);
// Counts one user less and unregisters the class when none is left.
void ReleaseWindowClass(WindowClassUsage& usage);

// The object bound to a window through its user data; null before WM_CREATE.
template <class Object>
Object* BoundObject(platform::WindowHandle window)
{
    return reinterpret_cast<Object*>(platform::ReadWindowLong(window, platform::gwl::UserData));
}

// WM_CREATE: the creation parameter the object passed to NewWindow.
template <class Object>
Object* CreatingObject(platform::LParam lparam)
{
    return static_cast<Object*>(reinterpret_cast<const platform::CreateRecord*>(lparam)->creationParam);
}

void BindObject(platform::WindowHandle window, void* object);

// Mouse messages carry the point as two signed 16-bit words.
inline platform::Point PointOf(platform::LParam lparam)
{
    const auto bits = static_cast<std::uintptr_t>(lparam);
    return {platform::SignedLowWord(bits), platform::SignedHighWord(bits)};
}

// The focus rule of the toolkit's press handlers: an enabled window that has
// not got the focus takes it and comes to the top of its siblings.
void TakeFocusOnPress(platform::WindowHandle window);
void BringToTop(platform::WindowHandle window);
// Invalidate without erasing and paint at once.
void RepaintNow(platform::WindowHandle window);

}  // namespace velmora
