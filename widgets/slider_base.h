/*
 * Runs a vertical slider as a child window: pointer, wheel and arrow-key input moves a knob row,
 * the row is turned back into a value, and the parent is told of the change. The derived
 * constructor picks its bitmaps and calls CreateSliderWindow last, because wm::Create arrives
 * inside NewWindow, binds the object and already draws through Derived. Later input sets knobY
 * first, derives value from it, calls Redraw and then Report, while wm::Paint just copies the
 * finished back buffer. SetValue goes the other way, from value to row. The derived destructor has
 * to call CloseSlider while its own members still exist.
 */
#pragma once

#include <cstdint>

#include "widgets/base_wnd.h"
#include "widgets/key_forwarding.h"
#include "widgets/memory_surface.h"
#include "widgets/messages.h"
#include "widgets/module.h"
#include "widgets/shared_bitmap.h"
#include "widgets/slider_mapping.h"
#include "widgets/window_class.h"

namespace velmora {

// What the band slider and the master-gain slider share: value and knob
// geometry, the back buffer and the background, the input handlers and the
// window procedure. Derived supplies windowClass, Redraw(),
// CreateKnobSurface() and kBandSlider (paint-drag, WN_DRAG and WN_FOCUSLOST
// belong to the band slider only).
template <class Derived>
class SliderBase {
public:
    SliderBase(const SliderBase&) = delete;
    SliderBase& operator=(const SliderBase&) = delete;

    // Values beyond the range put the knob at the nearer end and the value
    // there; inside the range the value is kept exactly. Reports nothing.
    void SetValue(float newValue)
    {
        if (newValue == value)
            return;
        value = newValue;
        knobY = KnobRowFromValue(newValue, minValue, maxValue, track);
        // Rows grow downwards, so a row above track.top stands for a value over the maximum. With
        // -12 to 12 on rows 10 to 110, the value 20 maps to row -23 and ends as row 10, value 12.
        if (knobY < track.top) {
            knobY = track.top;
            value = maxValue;
        } else if (knobY > track.bottom) {
            knobY = track.bottom;
            value = minValue;
        }
        self().Redraw();
    }

    static platform::LResult VELMORA_WINDOW_PROC WindowProcedure(platform::WindowHandle target, unsigned message,
                                                                 platform::WParam wparam, platform::LParam lparam)
    {
        using namespace platform;
        if (message == wm::Create) {
            Derived* created = CreatingObject<Derived>(lparam);
            // NewWindow has not returned yet, so the handle is stored here; CreateSurfaces and
            // Redraw below both need it.
            created->window = target;
            BindObject(target, created);
            created->CreateSurfaces();
            SetBackgroundMode(created->backBuffer.surface(), bk::Transparent);
            created->Redraw();
            return 0;
        }
        Derived* slider = BoundObject<Derived>(target);
        // Messages that reach the window before wm::Create has bound the object get default
        // handling.
        if (slider == nullptr)
            return DefaultProcedure(target, message, wparam, lparam);
        return slider->HandleMessage(message, wparam, lparam);
    }

    platform::WindowHandle window = nullptr;
    platform::WindowHandle parentWindow = nullptr;
    // The row of the knob's centre, in client coordinates; KnobRect places the knob's top half a
    // knob height above it.
    std::int32_t knobY = 0;
    float value = 0.0f;
    float maxValue = 0.0f;
    float minValue = 0.0f;
    // Starts as the middle of the range; a double click returns to it.
    float defaultValue = 0.0f;
    MemorySurface backBuffer;
    // Shared with every slider over the same bitmap; only ever copied from.
    SharedBitmapSurface backgroundSurface;
    std::int32_t backgroundId = 0;
    std::int32_t knobId = 0;
    // In client coordinates. It bounds the knob's centre, not its edges, so a knob at an end
    // sticks out by about half its height.
    platform::Rect track{0, 0, 0, 0};
    std::int32_t knobWidth = 0;
    std::int32_t knobHeight = 0;
    std::int32_t id = 0;
    std::int32_t dragging = 0;
    std::int32_t dragX = 0;
    // The pointer row that the last drag step dealt with; the next step moves the knob by the
    // difference from it.
    std::int32_t dragY = 0;
    // Frames lie side by side in the knob picture, so the derived classes divide its width by this
    // number, which must not be 0.
    std::int32_t knobFrames = 1;
    // 0 normal, 1 marked; set by the owner, who then calls Redraw.
    std::int32_t knobFrame = 0;

protected:
    // Makes no window: wm::Create calls into Derived, whose members do not exist yet while this
    // constructor runs.
    SliderBase(std::int32_t idIn, platform::WindowHandle parent, const platform::Rect& trackIn, float minIn,
               float maxIn)
        : parentWindow(parent),
          value((minIn + maxIn) * 0.5f),
          maxValue(maxIn),
          minValue(minIn),
          defaultValue((minIn + maxIn) * 0.5f),
          track(trackIn),
          id(idIn)
    {
    }

    // Protected and not virtual, so a slider cannot be deleted through a pointer to this base.
    ~SliderBase() = default;

    // The first step of each slider's destruction, while the whole object is
    // still alive for the messages that destroying the window sends.
    void CloseSlider()
    {
        backBuffer.Release();
        backgroundSurface.Release();
        if (window != nullptr) {
            platform::DeleteWindow(window);
            window = nullptr;
        }
        // Comes after the window is gone, since a class still in use by a window cannot be
        // unregistered. The flag keeps a slider that never took a count, for instance one without
        // a background, from giving one back.
        if (classCounted)
            ReleaseWindowClass(Derived::windowClass);
    }

    // Registers the class and makes the window at the given place.
    void CreateSliderWindow(const platform::Rect& placement)
    {
        using namespace platform;
        // Has to be set before NewWindow, because wm::Create draws the knob during that call.
        knobY = KnobRowFromValue(value, minValue, maxValue, track);
        if (!AcquireWindowClass(Derived::windowClass, &SliderBase::WindowProcedure, nullptr))
            return;
        classCounted = true;
        // The last field comes back in wm::Create, where CreatingObject<Derived> reads it; the
        // cast makes sure that a Derived pointer is what goes in.
        const WindowSpec spec{ws_ex::None,        Derived::windowClass.name,
                              nullptr,            ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren,
                              placement.left,     placement.top,
                              WidthOf(placement), HeightOf(placement),
                              parentWindow,       moduleInstance,
                              static_cast<Derived*>(this)};
        window = NewWindow(spec);
        if (window != nullptr) {
            ShowWindowAs(window, sw::Show);
            UpdateNow(window);
        }
    }

    // The back buffer as large as the client area, then the knob of the
    // derived slider; the constructor already holds the background.
    void CreateSurfaces()
    {
        using namespace platform;
        const Rect client = ClientRectOf(window);
        backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
        self().CreateKnobSurface();
    }

    // Where the knob is drawn and hit: centred on the track, one pixel right.
    platform::Rect KnobRect() const
    {
        // With a track from 10 to 20 across and a knob 12 wide, left is (30 - 12) / 2 + 1 = 10.
        // For knobY 35 and height 15, top is 35 - 7 = 28 and bottom 43.
        const std::int32_t left = (track.left + track.right - knobWidth) / 2 + 1;
        const std::int32_t top = knobY - knobHeight / 2;
        return {left, top, left + knobWidth, top + knobHeight};
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }

    platform::LResult HandleMessage(unsigned message, platform::WParam wparam, platform::LParam lparam)
    {
        using namespace platform;
        // Meaningful for the mouse button and move messages only; the other cases leave it unread.
        const Point point = PointOf(lparam);
        switch (message) {
        case wm::KillFocus:
            if constexpr (Derived::kBandSlider) {
                // Posted rather than sent, so the parent handles it after the focus change has
                // finished, not in the middle of it.
                PostMessageTo(parentWindow, WN_FOCUSLOST, 0, reinterpret_cast<LParam>(window));
                return 0;
            }
            break;
        case wm::Paint: {
            PaintRecord record{};
            BeginPainting(window, &record);
            CopyInvalidArea(record, backBuffer.surface());
            EndPainting(window, record);
            return 0;
        }
        case wm::KeyDown:
            KeyboardStep(static_cast<std::int32_t>(wparam));
            return 0;
        case wm::KeyUp:
            ReportShiftUp(parentWindow, window, static_cast<std::int32_t>(wparam));
            return 0;
        case wm::MouseMove:
            // A running knob drag goes first, so paint-dragging cannot also move the knob during
            // it.
            if (dragging != 0)
                DragStep(point);
            else if constexpr (Derived::kBandSlider)
                PaintDrag(point, static_cast<std::uint32_t>(LowWord(wparam)));
            return 0;
        case wm::LButtonDown:
            FocusIfNeeded();
            KnobPress(point);
            return 0;
        case wm::LButtonUp:
            EndDrag();
            return 0;
        case wm::LButtonDblClk:
            ResetToDefault();
            return 0;
        case wm::RButtonDown:
            FocusIfNeeded();
            return 0;
        // Answered here so that the default procedure does not turn the release into a context
        // menu request.
        case wm::RButtonUp:
            return 0;
        case wm::MouseWheel:
            WheelStep(SignedHighWord(wparam), LowWord(wparam));
            return 0;
        default:
            break;
        }
        return DefaultProcedure(window, message, wparam, lparam);
    }

    void FocusIfNeeded()
    {
        if (platform::FocusWindow() != window)
            platform::GiveFocus(window);
    }

    // The parent gets the address of a local float, positive when the value rose. Sending waits
    // for the parent to return, which keeps the address valid; the parent must copy the number and
    // not keep the pointer.
    void Report(float oldValue)
    {
        float change = value - oldValue;
        platform::SendMessageTo(parentWindow, WN_VALUECHANGED, static_cast<platform::WParam>(id),
                                reinterpret_cast<platform::LParam>(&change));
    }

    void UpdateValueFromRow()
    {
        // The value becomes that of a whole pixel row: a range of 24 over 100 rows moves in steps
        // of 0.24.
        value = ValueFromKnobRow(knobY, minValue, maxValue, track);
        self().Redraw();
    }

    // Positive dy moves the knob down and so lowers the value. Reports nothing; DragStep does that
    // afterwards.
    float MoveBy(std::int32_t dy)
    {
        if (dy == 0)
            return value;
        knobY = ClampToTrack(knobY + dy, track);
        UpdateValueFromRow();
        return value;
    }

    void SetKnobY(std::int32_t y)
    {
        // Besides saving a redraw, this keeps an exact value given through SetValue from being
        // rounded to its row.
        if (y == knobY)
            return;
        const float oldValue = value;
        knobY = ClampToTrack(y, track);
        UpdateValueFromRow();
        Report(oldValue);
    }

    void KnobPress(platform::Point point)
    {
        if (dragging != 0 || !platform::Contains(KnobRect(), point))
            return;
        // With the capture, moves and the release still arrive when the pointer leaves the window;
        // EndDrag gives it back.
        platform::TakeCapture(window);
        dragging = 1;
        dragX = point.x;
        dragY = point.y;
        if constexpr (Derived::kBandSlider)
            platform::SendMessageTo(parentWindow, WN_DRAG, static_cast<platform::WParam>(id), 1);
    }

    // Relative: a knob held at an end comes back as soon as the pointer does.
    void DragStep(platform::Point point)
    {
        if (point.y == dragY)
            return;
        const float oldValue = value;
        MoveBy(point.y - dragY);
        // The pointer position is stored even when the knob was stopped at an end. With the
        // track's top at 10 and the knob at 12, moving the pointer from 50 to 40 stops the knob at
        // 10; moving it back to 41 puts the knob at 11.
        dragX = point.x;
        dragY = point.y;
        Report(oldValue);
    }

    void EndDrag()
    {
        // A release can come without a drag, after a press beside the knob or after a double
        // click.
        if (dragging == 0)
            return;
        platform::DropCapture();
        dragging = 0;
        dragX = 0;
        dragY = 0;
        if constexpr (Derived::kBandSlider)
            platform::SendMessageTo(parentWindow, WN_DRAG, static_cast<platform::WParam>(id), 0);
    }

    // A pointer swept across the sliders with the left button held sets each
    // one it crosses to the pointer's height.
    void PaintDrag(platform::Point point, std::uint32_t keys)
    {
        Derived& band = self();
        if (band.armed == 0) {
            band.armed = 1;
            return;
        }
        // An exact comparison: Ctrl, Shift or a second mouse button held as well stops
        // paint-dragging.
        if (keys == platform::mk::LButton && platform::Contains(track, point))
            SetKnobY(point.y);
    }

    static bool EitherKeyDown(int leftKey, int rightKey)
    {
        // A negative key state means that the key is down.
        return platform::KeyState(leftKey) < 0 || platform::KeyState(rightKey) < 0;
    }

    void KeyboardStep(std::int32_t virtualKey)
    {
        using namespace platform;
        ReportShiftDown(parentWindow, window, virtualKey);
        if (virtualKey != vk::Up && virtualKey != vk::Down)
            return;
        // Steps are in pixel rows, not in value units. Ctrl is tested first, so with both keys
        // held the step is 4.
        std::int32_t step = 2;
        if (EitherKeyDown(vk::LControl, vk::RControl))
            step = 4;
        else if (EitherKeyDown(vk::LShift, vk::RShift))
            step = 8;
        const float oldValue = value;
        knobY = ClampToTrack(virtualKey == vk::Up ? knobY - step : knobY + step, track);
        UpdateValueFromRow();
        Report(oldValue);
    }

    void WheelStep(std::int32_t delta, std::uint32_t keys)
    {
        std::int32_t factor = 1;
        if ((keys & platform::mk::Control) != 0)
            factor = 4;
        if ((keys & platform::mk::Shift) != 0)
            factor = 8;
        // Turning the wheel up gives a positive delta and must lower the row, hence the minus
        // sign. One notch with Shift gives -8 rows; half a notch without a key divides to 0 and
        // leaves the knob alone.
        const std::int32_t steps = -(factor * delta) / platform::kWheelDelta;
        const float oldValue = value;
        if (steps != 0) {
            knobY = ClampToTrack(knobY + steps, track);
            UpdateValueFromRow();
        }
        // Sent even when the knob did not move, so the parent has to accept a change of 0.
        Report(oldValue);
    }

    void ResetToDefault()
    {
        const float oldValue = value;
        // Going through SetValue keeps the default exact instead of rounding it to a pixel row; as
        // SetValue does not report, Report follows.
        SetValue(defaultValue);
        Report(oldValue);
    }

    bool classCounted = false;
};

}  // namespace velmora
