// The gallery's pictures of real windows: the screen's pixels under the
// page, read back through GDI once every window has painted.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <fstream>
#include <iterator>

#include "tests/widgets/gallery/win32_capture.h"
#include "widgets/module.h"

namespace velmora::gallery {

namespace {

// A top-down 32-bit DIB section selected into a memory surface: the pixels
// GDI draws into are readable at `bits`.
struct DibSurface {
    DibSurface(std::int32_t width, std::int32_t height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first, which is the order Picture uses.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        memory = CreateCompatibleDC(screen);
        section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap that was selected before is kept, because it has to go back in before this
        // one can be deleted.
        previous = SelectObject(memory, section);
        ReleaseDC(nullptr, screen);
    }
    ~DibSurface()
    {
        SelectObject(memory, previous);
        DeleteObject(section);
        DeleteDC(memory);
    }
    // A copy would delete the same handles a second time.
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // Fills as many pixels as the picture already has, so the caller must size it to the surface
    // first.
    void CopyTo(Picture* picture) const
    {
        // GDI may still be holding drawing calls in a batch; they must be carried out before the
        // memory is read.
        GdiFlush();
        const auto* source = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < picture->pixels.size(); ++i)
            picture->pixels[i] = 0xFF000000u | (source[i] & 0x00FFFFFFu);
    }

    HDC memory = nullptr;
    HBITMAP section = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
};

}  // namespace

Picture GrabScreen(platform::WindowHandle window)
{
    platform::DispatchPending();
    UpdateWindow(window);
    GdiFlush();
    // Gives the screen time to show what was painted. The second dispatch then handles messages
    // that came in during the wait.
    Sleep(200);
    platform::DispatchPending();
    RECT place{};
    // Screen coordinates, as the copy below reads from the screen's own surface. A window lying
    // over the page would therefore be in the picture too.
    GetWindowRect(window, &place);
    Picture picture;
    picture.width = place.right - place.left;
    picture.height = place.bottom - place.top;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);

    DibSurface grab(picture.width, picture.height);
    HDC screen = GetDC(nullptr);
    BitBlt(grab.memory, 0, 0, picture.width, picture.height, screen, place.left, place.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    grab.CopyTo(&picture);
    return picture;
}

bool ReadPngFile(const std::string& path, Picture* picture)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    platform::PictureHandle decoded = platform::DecodePicture(bytes.data(), bytes.size());
    if (decoded == nullptr)
        return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    platform::PictureSize(decoded, &width, &height);
    // The picture is drawn onto this surface and read back from it, so the result is opaque even
    // where the file has transparency.
    DibSurface target(width, height);
    platform::CanvasHandle canvas = platform::NewCanvas(target.memory);
    platform::DrawPicture(canvas, decoded, 0, 0, 0, 0, width, height);
    // The canvas draws on the surface's memory context, so it has to go before that context does.
    platform::DeleteCanvas(canvas);
    platform::DeletePicture(decoded);
    // The caller's picture is touched only from here on; a failed decode leaves it as it was.
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    target.CopyTo(picture);
    return true;
}

std::vector<Page> RenderScreenGallery()
{
    // Set before any page is built, so that the widgets find the running program's module handle
    // when they create their windows.
    SetModuleInstance(GetModuleHandleA(nullptr));
    return RenderGallery(&GrabScreen);
}

}  // namespace velmora::gallery
