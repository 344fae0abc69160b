// Window classes and the window tree of the headless window system.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <strings.h>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

System& Sys()
{
    // Built on first use, so code that runs during static initialisation can already call this.
    static System system;
    return system;
}

CairoSurface NewRgbSurface(std::int32_t width, std::int32_t height)
{
    // Negative sizes become 0, because cairo answers them with an error surface, while an empty
    // picture is valid.
    return CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 0), std::max(height, 0)));
}

Window* Live(WindowHandle handle)
{
    // The address is looked up before anything is read through it, so a stale handle or the
    // ZOrderBottom marker is never dereferenced. The alive test is still needed for windows that
    // died during a deletion that has not finished.
    if (handle == nullptr || !Owns(Sys().windows, handle) || !handle->alive)
        return nullptr;
    return handle;
}

Insets FrameInsets(std::uint32_t style, std::uint32_t exStyle)
{
    // The widest border style wins, and the client edge adds to it. A thick frame with a caption
    // and a vertical scroll bar gives left 4, top 4 + 19 = 23, right 4 + 16 = 20, bottom 4.
    Insets insets;
    std::int32_t border = 0;
    if ((style & ws::ThickFrame) != 0)
        border = 4;
    else if ((style & ws::DlgFrame) != 0)
        border = 3;
    else if ((style & ws::Border) != 0)
        border = 1;
    if ((exStyle & ws_ex::ClientEdge) != 0)
        border += 2;
    insets.left = insets.top = insets.right = insets.bottom = border;
    // The whole mask must match, so a style with only some of the caption's bits gets no caption
    // height.
    if ((style & ws::Caption) == ws::Caption)
        insets.top += kCaptionHeight;
    if ((style & ws::VScroll) != 0)
        insets.right += kScrollBarThickness;
    if ((style & ws::HScroll) != 0)
        insets.bottom += kScrollBarThickness;
    return insets;
}

Point WindowOrigin(const Window& window)
{
    if (window.parent == nullptr)
        return {window.rect.left, window.rect.top};
    // A child's rectangle is relative to its parent's client area, so this and ClientOrigin call
    // each other up the parent chain until a top-level window ends it.
    const Point parentClient = ClientOrigin(*window.parent);
    return {parentClient.x + window.rect.left, parentClient.y + window.rect.top};
}

Point ClientOrigin(const Window& window)
{
    const Point origin = WindowOrigin(window);
    // Uses the style of the last layout, so scroll-bar bits written since then do not yet move the
    // client area. The extended style has no such copy and counts at once.
    const Insets insets = FrameInsets(window.frameStyle, window.exStyle);
    return {origin.x + insets.left, origin.y + insets.top};
}

Rect ClientRectOfWindow(const Window& window)
{
    const Insets insets = FrameInsets(window.frameStyle, window.exStyle);
    const std::int32_t width = WidthOf(window.rect) - insets.left - insets.right;
    const std::int32_t height = HeightOf(window.rect) - insets.top - insets.bottom;
    // A window smaller than its frame has an empty client area, never a negative one.
    return {0, 0, std::max(width, 0), std::max(height, 0)};
}

bool IsShown(const Window& window)
{
    // One hidden ancestor hides everything below it, even children whose own visible bit is set.
    for (const Window* w = &window; w != nullptr; w = w->parent) {
        if ((w->style & ws::Visible) == 0)
            return false;
    }
    return true;
}

bool IsInside(const Window* window, const Window* ancestor)
{
    // A window counts as inside itself, and a null window is inside nothing. Owners are not
    // followed, so a popup is not inside the window that owns it.
    for (const Window* w = window; w != nullptr; w = w->parent) {
        if (w == ancestor)
            return true;
    }
    return false;
}

void RefreshContent(Window& window)
{
    const Rect client = ClientRectOfWindow(window);
    // With the size unchanged the picture stays, so callers may call this after any change.
    if (window.content && cairo_image_surface_get_width(window.content.get()) == client.right &&
        cairo_image_surface_get_height(window.content.get()) == client.bottom)
        return;
    CairoSurface fresh = NewRgbSurface(client.right, client.bottom);
    if (window.content) {
        cairo_t* cr = cairo_create(fresh.get());
        // The old picture goes to the top-left corner: a smaller client area crops it, a larger
        // one is black in the new part.
        cairo_set_source_surface(cr, window.content.get(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    window.content = std::move(fresh);
}

namespace {

bool SameName(const std::string& a, const char* b)
{
    return b != nullptr && strcasecmp(a.c_str(), b) == 0;
}

WindowClass* ClassNamed(ModuleHandle module, const char* name)
{
    // Comes before the search, so that no caller has to set up the system classes first.
    RegisterSystemClasses();
    for (const auto& c : Sys().classes) {
        // System classes match for any module, others only for the module that registered them, so
        // two modules may use the same name. Case is ignored.
        if (SameName(c->name, name) && (c->system || c->spec.module == module))
            return c.get();
    }
    return nullptr;
}

std::vector<Window*>& SiblingsOf(Window& window)
{
    // Returns the real list, topmost first in both cases, so changing it changes the z-order.
    return window.parent != nullptr ? window.parent->children : Sys().topLevels;
}

void Unlink(Window& window)
{
    auto& siblings = SiblingsOf(window);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &window), siblings.end());
}

void SendCreationMessages(Window& window, CreateRecord& record, bool& refused)
{
    const LParam recordParam = reinterpret_cast<LParam>(&record);
    // Zero from WM_NCCREATE or -1 from WM_CREATE refuses the window. The procedure may also
    // destroy it during any of these messages, hence the alive test after each one; the object
    // stays allocated, so reading the flag is valid.
    refused = Deliver(window, wm::NcCreate, 0, recordParam, true) == 0;
    if (refused || !window.alive)
        return;
    refused = Deliver(window, wm::Create, 0, recordParam, true) == -1;
    if (refused || !window.alive)
        return;
    const Rect client = ClientRectOfWindow(window);
    Deliver(window, wm::Size, 0, MakeLParam(client.right, client.bottom), true);
    if (!window.alive)
        return;
    const Point origin = window.parent != nullptr ? Point{window.rect.left, window.rect.top} : WindowOrigin(window);
    // WM_MOVE carries the client area's corner, not the frame's. A window at (10, 20) with a
    // 1-pixel border and a caption reports (11, 40).
    Deliver(window, wm::Move, 0, MakeLParam(origin.x + FrameInsets(window.frameStyle, window.exStyle).left,
                                            origin.y + FrameInsets(window.frameStyle, window.exStyle).top),
            true);
}

void SendDestroy(Window& window)
{
    // WM_DESTROY goes from the parent down, while its children still exist; SendNcDestroy then
    // works from the children up.
    Deliver(window, wm::Destroy, 0, 0, true);
    // A copy, because a procedure may delete siblings and so change the list during the loop. The
    // copied pointers stay readable, and the alive test skips those already gone.
    const std::vector<Window*> children = window.children;
    for (Window* child : children) {
        if (child->alive)
            SendDestroy(*child);
    }
}

void SendNcDestroy(Window& window)
{
    const std::vector<Window*> children = window.children;
    for (Window* child : children) {
        if (child->alive)
            SendNcDestroy(*child);
    }
    Deliver(window, wm::NcDestroy, 0, 0, true);
    DropWindowState(window);
    // Set last, so that the handle still works while the procedure handles WM_NCDESTROY.
    window.alive = false;
}

void SizeChanged(Window& window, const Rect& oldClient)
{
    // The picture gets its new size before WM_SIZE, so a procedure that draws in answer already
    // has the right one.
    RefreshContent(window);
    const Rect client = ClientRectOfWindow(window);
    if (client.right != oldClient.right || client.bottom != oldClient.bottom) {
        Invalidate(&window, nullptr, true);
        Deliver(window, wm::Size, 0, MakeLParam(client.right, client.bottom), true);
    }
}

}  // namespace

void ApplyFrameChange(Window& window)
{
    // Must be measured before the new style is taken over, or SizeChanged would see no difference.
    const Rect oldClient = ClientRectOfWindow(window);
    window.frameStyle = window.style;
    SizeChanged(window, oldClient);
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

ModuleHandle ModuleOfAddress(const void*)
{
    // Every address belongs to the null module, so classes registered with this result are found
    // again with it.
    return nullptr;
}

WindowHandle ZOrderBottom()
{
    // A marker that is only compared, never dereferenced; no window object lies at this address.
    return reinterpret_cast<WindowHandle>(std::uintptr_t{1});
}

bool AddWindowClass(const WindowClassSpec& spec)
{
    // A name is also refused if a system class has it, since ClassNamed finds those for every
    // module.
    if (spec.name == nullptr || spec.procedure == nullptr || ClassNamed(spec.module, spec.name) != nullptr)
        return false;
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->name = spec.name;
    windowClass->spec = spec;
    windowClass->storedName = spec.name;
    // The caller's name may not outlive the call, so the specification is pointed at the class's
    // own copy. The class sits on the heap and does not move when the list grows, which keeps this
    // pointer valid until the class is removed.
    windowClass->spec.name = windowClass->storedName.c_str();
    Add(Sys().classes, std::move(windowClass));
    return true;
}

bool FindWindowClass(ModuleHandle module, const char* name, WindowClassSpec* spec)
{
    // A null spec merely asks whether the class exists. The name in a returned one points into the
    // class and ends with it.
    const WindowClass* windowClass = ClassNamed(module, name);
    if (windowClass == nullptr)
        return false;
    if (spec != nullptr)
        *spec = windowClass->spec;
    return true;
}

bool RemoveWindowClass(ModuleHandle module, const char* name)
{
    WindowClass* windowClass = ClassNamed(module, name);
    if (windowClass == nullptr || windowClass->system)
        return false;
    for (const auto& w : Sys().windows) {
        // Live windows hold a plain pointer to their class, so it cannot be freed under them.
        if (w->alive && w->windowClass == windowClass)
            return false;
    }
    Erase(Sys().classes, windowClass);
    return true;
}

WindowHandle NewWindow(const WindowSpec& spec)
{
    WindowClass* windowClass = ClassNamed(spec.module, spec.className);
    Window* parent = Live(spec.parent);
    const bool child = (spec.style & ws::Child) != 0;
    // A child needs a live parent. For any other window the parent is only its owner and may be
    // missing.
    if (windowClass == nullptr || (child && parent == nullptr))
        return nullptr;
    NoteScreenThread();

    auto created = std::make_unique<Window>();
    // The list holds pointers, so this reference survives windows that the procedure creates in
    // the meantime.
    Window& window = *Add(Sys().windows, std::move(created));
    window.windowClass = windowClass;
    window.procedure = windowClass->spec.procedure;
    // The visible bit is held back until creation has succeeded; ShowWindowAs below must see a
    // change, or it would return without showing anything.
    window.style = spec.style & ~ws::Visible;
    window.exStyle = spec.exStyle;
    window.frameStyle = window.style;
    window.module = spec.module;
    window.rect = {spec.x, spec.y, spec.x + std::max(spec.width, 0), spec.y + std::max(spec.height, 0)};
    if (child) {
        // A new child goes below its siblings (dialog controls keep their
        // creation order as tab order); a new top-level window goes on top.
        window.parent = parent;
        parent->children.push_back(&window);
    } else {
        window.owner = parent;
        Sys().topLevels.insert(Sys().topLevels.begin(), &window);
    }
    // Before the creation messages, so that drawing during WM_CREATE has a picture to land on.
    RefreshContent(window);

    // Lives only for the creation messages; a procedure must not keep the pointer it gets.
    CreateRecord record{spec.creationParam,
                        spec.module,
                        nullptr,
                        spec.parent,
                        std::max(spec.height, 0),
                        std::max(spec.width, 0),
                        spec.y,
                        spec.x,
                        static_cast<std::int32_t>(spec.style),
                        spec.title,
                        spec.className,
                        spec.exStyle};
    bool refused = false;
    SendCreationMessages(window, record, refused);
    if (refused || !window.alive) {
        // A refused window that is still alive goes through normal destruction, so its procedure
        // gets WM_DESTROY and WM_NCDESTROY too.
        if (window.alive)
            DeleteWindow(&window);
        return nullptr;
    }
    if ((spec.style & ws::Visible) != 0)
        ShowWindowAs(&window, sw::Show);
    return window.alive ? &window : nullptr;
}

namespace {

void DestroyLiveWindow(Window* window)
{
    const std::vector<std::unique_ptr<Window>>& all = Sys().windows;
    // Collected first, because each DeleteWindow rearranges the list being walked. A popup that
    // dies along with an earlier one is rejected by DeleteWindow's own check.
    std::vector<Window*> owned;
    for (const auto& w : all) {
        if (w->alive && w->owner == window)
            owned.push_back(w.get());
    }
    for (Window* popup : owned)
        DeleteWindow(popup);

    // Cleared before focus and activation move on, so that the window already counts as hidden
    // while those messages run.
    window->style &= ~ws::Visible;
    if (Sys().focus != nullptr && IsInside(Sys().focus, window))
        SetFocusTo(window->parent);
    if (window->parent == nullptr)
        ActivateOther(*window);
    if (Sys().capture != nullptr && IsInside(Sys().capture, window))
        DropCapture();
    // The focus, activation and capture changes can run procedures that delete this very window;
    // the inner call has then done the rest.
    if (!window->alive)
        return;
    SendDestroy(*window);
    if (!window->alive)
        return;
    SendNcDestroy(*window);
    // Only the root leaves its list, and only now, so that the tree is whole during the
    // destruction messages. Its children stay linked to their dead parent.
    Unlink(*window);
}

// Dead windows stay allocated until Reset, so that a stale handle is
// recognised, but out of the list of live ones, which every lookup walks.
void BuryDeadWindows()
{
    System& sys = Sys();
    // Live windows keep their order. Only the owning pointers move, so the addresses that handles
    // stand for do not change.
    const auto dead = std::stable_partition(sys.windows.begin(), sys.windows.end(),
                                            [](const std::unique_ptr<Window>& w) { return w->alive; });
    std::move(dead, sys.windows.end(), std::back_inserter(sys.deadWindows));
    sys.windows.erase(dead, sys.windows.end());
}

}  // namespace

bool DeleteWindow(WindowHandle handle)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    DestroyLiveWindow(window);
    BuryDeadWindows();
    return true;
}

bool IsLiveWindow(WindowHandle window)
{
    return Live(window) != nullptr;
}

bool ShowWindowAs(WindowHandle handle, int showCommand)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    const bool wasVisible = (window->style & ws::Visible) != 0;
    const bool show = showCommand != sw::Hide;
    // The result is the former visibility, not success.
    if (show == wasVisible)
        return wasVisible;
    // Sent before the style bit changes, so the procedure still sees the old state.
    Deliver(*window, wm::ShowWindow, show ? 1 : 0, 0, true);
    if (!window->alive)
        return wasVisible;
    if (show) {
        window->style |= ws::Visible;
        InvalidateTree(*window);
        const bool activates = showCommand == sw::ShowNormal || showCommand == sw::Show ||
                               showCommand == sw::Maximize || showCommand == sw::Restore;
        if (activates && window->parent == nullptr && (window->style & ws::Disabled) == 0)
            Activate(window, wa::Active);
    } else {
        window->style &= ~ws::Visible;
        if (Sys().focus != nullptr && IsInside(Sys().focus, window))
            SetFocusTo(window->parent);
        if (window->parent == nullptr)
            ActivateOther(*window);
        // What lies under the pointer may be another window now.
        CheckMouseTracking();
    }
    return wasVisible;
}

bool EnableWindowInput(WindowHandle handle, bool enable)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    const bool wasDisabled = (window->style & ws::Disabled) != 0;
    // Enabling a window that is not disabled, or disabling one that is, changes nothing and sends
    // nothing. The result tells whether it was disabled before.
    if (enable != wasDisabled)
        return wasDisabled;
    if (enable) {
        window->style &= ~ws::Disabled;
    } else {
        // Set before focus and capture are taken away, so code run by those changes already finds
        // the window disabled.
        window->style |= ws::Disabled;
        if (Sys().focus != nullptr && IsInside(Sys().focus, window))
            SetFocusTo(nullptr);
        if (Sys().capture != nullptr && IsInside(Sys().capture, window))
            DropCapture();
    }
    Deliver(*window, wm::Enable, enable ? 1 : 0, 0, true);
    return wasDisabled;
}

bool IsWindowShown(WindowHandle handle)
{
    const Window* window = Live(handle);
    return window != nullptr && IsShown(*window);
}

bool IsWindowInputEnabled(WindowHandle handle)
{
    const Window* window = Live(handle);
    return window != nullptr && (window->style & ws::Disabled) == 0;
}

bool PlaceWindow(WindowHandle handle, WindowHandle insertAfter, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, unsigned flags)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    // Both rectangles are taken before any change, to decide later whether WM_MOVE and WM_SIZE are
    // due.
    const Rect oldClient = ClientRectOfWindow(*window);
    const Rect oldRect = window->rect;
    if ((flags & swp::NoZOrder) == 0) {
        auto& siblings = SiblingsOf(*window);
        // Taken out before the search, so that the window is not listed twice and the found
        // position stays valid.
        Unlink(*window);
        if (insertAfter == ZOrderBottom()) {
            siblings.push_back(window);
        } else {
            auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
            // A null or unknown insertAfter puts the window on top. With siblings A, B, C, placing
            // C after A gives A, C, B.
            siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, window);
        }
    }
    if ((flags & swp::NoMove) == 0) {
        // The far edges shift first, while the old left and top are still there to measure by.
        // Moving left from 10 to 30 takes right from 110 to 130, so the width stays 100.
        window->rect.right += x - window->rect.left;
        window->rect.bottom += y - window->rect.top;
        window->rect.left = x;
        window->rect.top = y;
    }
    if ((flags & swp::NoSize) == 0) {
        // Measured from the left edge as it is after a move, so a call may move and resize
        // together.
        window->rect.right = window->rect.left + std::max(width, 0);
        window->rect.bottom = window->rect.top + std::max(height, 0);
    }
    if ((flags & swp::FrameChanged) != 0)
        window->frameStyle = window->style;
    if (window->rect.left != oldRect.left || window->rect.top != oldRect.top) {
        const Point client = ClientOrigin(*window);
        const Point parentClient = window->parent != nullptr ? ClientOrigin(*window->parent) : Point{0, 0};
        Deliver(*window, wm::Move, 0, MakeLParam(client.x - parentClient.x, client.y - parentClient.y), true);
    }
    // Each message above or below may destroy the window, so every further step tests for it.
    if (window->alive)
        SizeChanged(*window, oldClient);
    if (window->alive && (flags & swp::ShowWindow) != 0)
        ShowWindowAs(window, sw::ShowNa);
    if (window->alive && (flags & swp::HideWindow) != 0)
        ShowWindowAs(window, sw::Hide);
    CheckMouseTracking();
    return true;
}

Rect WindowRectOf(WindowHandle handle)
{
    // The result is in screen coordinates even for a child, whose stored rectangle is relative to
    // its parent. A dead handle gives an empty rectangle.
    const Window* window = Live(handle);
    if (window == nullptr)
        return {};
    const Point origin = WindowOrigin(*window);
    return {origin.x, origin.y, origin.x + WidthOf(window->rect), origin.y + HeightOf(window->rect)};
}

Rect ClientRectOf(WindowHandle handle)
{
    const Window* window = Live(handle);
    return window != nullptr ? ClientRectOfWindow(*window) : Rect{};
}

Point ScreenToClientPoint(WindowHandle handle, Point screen)
{
    const Window* window = Live(handle);
    if (window == nullptr)
        return screen;
    const Point origin = ClientOrigin(*window);
    return {screen.x - origin.x, screen.y - origin.y};
}

Point ClientToScreenPoint(WindowHandle handle, Point client)
{
    const Window* window = Live(handle);
    if (window == nullptr)
        return client;
    const Point origin = ClientOrigin(*window);
    return {client.x + origin.x, client.y + origin.y};
}

LParam ReadWindowLong(WindowHandle handle, int index)
{
    const Window* window = Live(handle);
    if (window == nullptr)
        return 0;
    switch (index) {
    case gwl::WndProc:
        return reinterpret_cast<LParam>(window->procedure);
    case gwl::Instance:
        return reinterpret_cast<LParam>(window->module);
    case gwl::Id:
        return window->id;
    case gwl::Style:
        // Goes through a signed 32-bit value, so a style with its top bit set reads back negative.
        return static_cast<LParam>(static_cast<std::int32_t>(window->style));
    case gwl::ExStyle:
        return static_cast<LParam>(window->exStyle);
    case gwl::UserData:
        return window->userData;
    default:
        return 0;
    }
}

LParam WriteWindowLong(WindowHandle handle, int index, LParam value)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return 0;
    const LParam previous = ReadWindowLong(handle, index);
    switch (index) {
    case gwl::WndProc:
        // Later messages go to the new procedure. The returned old one can be handed to
        // CallProcedure to pass on what the new one does not handle.
        window->procedure = reinterpret_cast<WindowProc>(value);
        break;
    case gwl::Id:
        window->id = value;
        break;
    case gwl::Style:
        // The frame keeps its old layout until ApplyFrameChange or PlaceWindow with FrameChanged
        // takes this style over.
        window->style = static_cast<std::uint32_t>(value);
        break;
    case gwl::ExStyle:
        window->exStyle = static_cast<std::uint32_t>(value);
        break;
    case gwl::UserData:
        window->userData = value;
        break;
    default:
        return 0;
    }
    return previous;
}

LResult CallProcedure(WindowProc procedure, WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return procedure != nullptr ? procedure(window, message, wparam, lparam) : 0;
}

bool SetWindowProperty(WindowHandle handle, const char* name, void* value)
{
    Window* window = Live(handle);
    if (window == nullptr || name == nullptr)
        return false;
    // Replaces an earlier value of the same name. Only the pointer is kept, and the window never
    // frees what it points to.
    window->properties[name] = value;
    return true;
}

void* WindowProperty(WindowHandle handle, const char* name)
{
    const Window* window = Live(handle);
    if (window == nullptr || name == nullptr)
        return nullptr;
    const auto it = window->properties.find(name);
    // Null means either no such property or one stored as null.
    return it != window->properties.end() ? it->second : nullptr;
}

void* RemoveWindowProperty(WindowHandle handle, const char* name)
{
    Window* window = Live(handle);
    if (window == nullptr || name == nullptr)
        return nullptr;
    const auto it = window->properties.find(name);
    if (it == window->properties.end())
        return nullptr;
    // Handed back to the caller, who can then free what it points to.
    void* value = it->second;
    window->properties.erase(it);
    return value;
}

WindowHandle ParentOf(WindowHandle handle)
{
    const Window* window = Live(handle);
    if (window == nullptr)
        return nullptr;
    if ((window->style & ws::Child) != 0)
        return window->parent;
    // A window that is neither child nor popup gets null, even if it was created with an owner.
    if ((window->style & ws::Popup) != 0)
        return window->owner;
    return nullptr;
}

WindowHandle TopChildOf(WindowHandle parentHandle)
{
    // A null parent asks for the topmost top-level window; WindowBelow then walks on down from it.
    if (parentHandle == nullptr)
        return Sys().topLevels.empty() ? nullptr : Sys().topLevels.front();
    const Window* parent = Live(parentHandle);
    return parent == nullptr || parent->children.empty() ? nullptr : parent->children.front();
}

WindowHandle WindowBelow(WindowHandle handle)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return nullptr;
    const auto& siblings = SiblingsOf(*window);
    auto it = std::find(siblings.begin(), siblings.end(), window);
    return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
}

bool WriteWindowText(WindowHandle window, const char* text)
{
    // Goes through the procedure, so a control can keep its text in its own way.
    return SendMessageTo(window, wm::SetText, 0, reinterpret_cast<LParam>(text)) != 0;
}

int ReadWindowText(WindowHandle window, char* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // Leaves an empty string for the caller if the procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessageTo(window, wm::GetText, static_cast<WParam>(capacity), reinterpret_cast<LParam>(buffer)));
}

}  // namespace velmora::platform
