// The gallery's pictures of real windows: the screen's pixels under the
// page, read back through GDI once every window has painted.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "tests/widgets/gallery/win32_capture.h"
#include "widgets/module.h"

namespace velmora::gallery {

namespace {

Picture GrabScreen(platform::WindowHandle window)
{
    platform::DispatchPending();
    UpdateWindow(window);
    GdiFlush();
    Sleep(200);
    platform::DispatchPending();
    RECT place{};
    GetWindowRect(window, &place);
    Picture picture;
    picture.width = place.right - place.left;
    picture.height = place.bottom - place.top;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, place.left, place.top, SRCCOPY);
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = 0xFF000000u | (source[i] & 0x00FFFFFFu);
    SelectObject(memory, previous);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

}  // namespace

std::vector<Page> RenderScreenGallery()
{
    SetModuleInstance(GetModuleHandleA(nullptr));
    return RenderGallery(&GrabScreen);
}

}  // namespace velmora::gallery
