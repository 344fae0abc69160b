/*
 * Supplies the knob, background and drawing of the two sliders built on SliderBase. Both
 * constructors take the background before creating the window, because the window's creation calls
 * back into CreateKnobSurface and Redraw. Redraw composes the whole picture in the back buffer,
 * background first and knob on top, and then has the window repainted from it.
 */
#include "widgets/sliders.h"

#include "resources/resource_ids.h"

namespace velmora {

using namespace platform;

namespace {
constexpr std::int32_t kBandKnobFrames = 2;
}  // namespace

WindowClassUsage SliderPngFx::windowClass{"QV_SLIDERPNGFX_Velmora", 0};
WindowClassUsage SliderFx::windowClass{"QV_SLIDERFX_Velmora", 0};

SliderPngFx::SliderPngFx(std::int32_t idIn, WindowHandle parent, const Rect& windowRectIn, const Rect& trackIn,
                         float minIn, float maxIn)
    : SliderBase(idIn, parent, trackIn, minIn, maxIn), windowRect(windowRectIn)
{
    knobFrames = kBandKnobFrames;
    backgroundId = resources::kBitmapEditorFace;
    knobId = resources::kPngBandKnob;
    // The result is not tested: without the picture knobWidth stays 0 and Redraw shows the
    // background alone. A missing background, by contrast, means that no window is made.
    knobImage.Acquire(knobId);
    if (!backgroundSurface.Acquire(backgroundId))
        return;
    CreateSliderWindow(windowRect);
}

SliderPngFx::~SliderPngFx()
{
    // The window goes first, since messages sent while it is destroyed may still reach code that
    // uses the knob picture.
    CloseSlider();
    knobImage.Release();
}

void SliderPngFx::CreateKnobSurface()
{
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    if (knobImage.bitmap != nullptr && PictureSize(knobImage.bitmap, &imageWidth, &imageHeight)) {
        // A picture 40 pixels wide with two frames gives a knob 20 wide, and frame 1 starts at x =
        // 20.
        knobWidth = imageWidth / knobFrames;
        knobHeight = imageHeight;
    }
}

void SliderPngFx::Redraw()
{
    if (!backBuffer)
        return;
    const Rect client = ClientRectOf(window);
    CopyPixels(backBuffer.surface(), 0, 0, WidthOf(client), HeightOf(client), backgroundSurface.surface(),
               windowRect.left, windowRect.top);
    // A disabled slider shows no knob at all. The frame test keeps the source rectangle inside the
    // picture.
    if (IsWindowInputEnabled(window) && knobFrame < knobFrames && knobImage.bitmap != nullptr && knobWidth > 0) {
        const Rect knob = KnobRect();
        CanvasHandle canvas = NewCanvas(backBuffer.surface());
        DrawPicture(canvas, knobImage.bitmap, knob.left, knob.top, knobFrame * knobWidth, 0, knobWidth, knobHeight);
        DeleteCanvas(canvas);
    }
    RepaintNow(window);
}

SliderFx::SliderFx(WindowHandle parent, const Rect& trackIn, float minIn, float maxIn)
    : SliderBase(0, parent, trackIn, minIn, maxIn)
{
    knobFrames = 1;
    backgroundId = resources::kBitmapGainTrack;
    knobId = resources::kBitmapGainKnob;
    if (!backgroundSurface.Acquire(backgroundId))
        return;
    // The window takes its size from the background bitmap, so that has to be held by now.
    CreateSliderWindow({kPlacement.x, kPlacement.y, kPlacement.x + backgroundSurface.width(),
                        kPlacement.y + backgroundSurface.height()});
}

SliderFx::~SliderFx()
{
    CloseSlider();
    knobSurface.Release();
}

void SliderFx::CreateKnobSurface()
{
    std::int32_t knobBitmapWidth = 0;
    // The gain knob is loaded for this slider alone, and the call also fills in knobHeight.
    knobSurface.CreateHolding(window, LoadModuleBitmap(knobId, &knobBitmapWidth, &knobHeight));
    knobWidth = knobBitmapWidth / knobFrames;
}

void SliderFx::Redraw()
{
    if (!backBuffer)
        return;
    const Rect client = ClientRectOf(window);
    CopyPixels(backBuffer.surface(), 0, 0, WidthOf(client), HeightOf(client), backgroundSurface.surface(), 0, 0);
    if (IsWindowInputEnabled(window) && knobFrame < knobFrames && knobWidth > 0) {
        const Rect knob = KnobRect();
        CopyPixels(backBuffer.surface(), knob.left, knob.top, knobWidth, knobHeight, knobSurface.surface(),
                   knobFrame * knobWidth, 0);
    }
    RepaintNow(window);
}

}  // namespace velmora
