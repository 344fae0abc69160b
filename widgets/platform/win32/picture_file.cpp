// The screen's pixels under a window, read back through GDI once everything
// has painted, and encoded by GDI+.

#include "widgets/platform/picture_file.h"

#include <string>

#include "widgets/platform/canvas.h"
#include "widgets/platform/surface.h"
#include "widgets/platform/win32/gdiplus_flat.h"
#include "widgets/platform/win32/object_counts.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

using win32::Kind;

namespace {

// GDI+'s built-in PNG encoder.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// GDI+ takes only wide paths, so the path is converted from the ANSI code page; an empty result
// stands for an empty or unconvertible path.
std::wstring WidePath(const char* path)
{
    // Given -1, the call counts the terminator too: "a.png" measures 6. Hence 1 is an empty path
    // and 0 a failure.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
    // The second call wrote the terminator into the string as well; cutting 6 back to 5 keeps it
    // out of the path's length.
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

bool EncodePng(HBITMAP bitmap, const std::wstring& path)
{
    Gdiplus::GpBitmap* image = nullptr;
    if (!win32::MadeIf(Kind::Pictures, win32::gp::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image) == Gdiplus::Ok))
        return false;
    // The result is held so that the image is deleted whether or not the save worked.
    const bool saved = win32::gp::GdipSaveImageToFile(image, path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
    DeletePicture(image);
    return saved;
}

// The screen's pixels of a rectangle given in screen coordinates, once
// everything waiting has painted.
bool SaveScreenRect(WindowHandle window, RECT place, const char* path)
{
    // Waiting messages go first because handling them may invalidate more; RedrawWindow then
    // paints what is still invalid in the window and its children, and GdiFlush pushes out this
    // thread's batched drawing before the pixels are read.
    DispatchPending();
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // Tested before anything is made, so this return has nothing to free.
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = WindowSurface(nullptr);
    HDC memory = NewMemorySurface(screen);
    // Compatible with the screen, not with the memory surface: a new memory surface holds a
    // monochrome bitmap, and the copy would lose its colours.
    HBITMAP bitmap = win32::Made(Kind::Bitmaps, CreateCompatibleBitmap(screen, width, height));
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
    // The bitmap must leave the surface before GDI+ reads it and before Delete, since GDI refuses
    // to delete a selected bitmap.
    SelectObject(memory, previous);
    DeleteSurface(memory);
    ReleaseWindowSurface(nullptr, screen);
    const bool saved = EncodePng(bitmap, WidePath(path));
    Delete(bitmap);
    return saved;
}

}  // namespace

bool SaveWindowPicture(WindowHandle window, const char* path)
{
    if (window == nullptr || path == nullptr || !IsWindow(window))
        return false;
    RECT place{};
    GetWindowRect(window, &place);
    return SaveScreenRect(window, place, path);
}

bool SaveClientAreaPicture(WindowHandle window, const char* path)
{
    if (window == nullptr || path == nullptr || !IsWindow(window))
        return false;
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The client rectangle starts at 0, 0, so right and bottom are its size: 300 by 200 with its
    // origin at 50, 80 on the screen gives 50, 80, 350, 280.
    return SaveScreenRect(window, {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom}, path);
}

}  // namespace velmora::platform
