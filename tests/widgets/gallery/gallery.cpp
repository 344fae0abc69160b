/*
 * Builds four pages of widgets, sets each widget to a chosen state and hands the page window to a
 * capture callback that returns its pixels. A page function creates the page first and its widgets
 * after it, and captures while all of them are still alive; on return the widgets are destroyed
 * before the page they sit on. The pages are made one after another, between the start and the
 * stop of the canvas system. Values come from fixed numbers and sine formulas, so repeated runs
 * ask for the same pictures.
 */
#include "tests/widgets/gallery/gallery.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "display/graph/qv_graph.h"
#include "resources/resource_ids.h"
#include "widgets/base_wnd.h"
#include "widgets/buttons.h"
#include "widgets/list_box.h"
#include "widgets/module.h"
#include "widgets/multi_state_wnd.h"
#include "widgets/sliders.h"
#include "widgets/text_line_fx.h"

namespace velmora::gallery {

using namespace platform;

namespace {

constexpr std::uint32_t kChildStyle = ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren;
// A popup without caption or border style, so the size given to NewPage is that of the captured
// picture.
constexpr std::uint32_t kPageStyle = ws::Popup | ws::Visible | ws::ClipChildren;
constexpr Argb kReadoutInk = 0xFF7878FF;

// A page is a plain BaseWnd on the screen: a colour or one of the faces.
std::unique_ptr<BaseWnd> NewPage(std::int32_t bitmapId, std::int32_t width, std::int32_t height)
{
    return std::make_unique<BaseWnd>(bitmapId, MakeColorRef(0xC0, 0xC0, 0xC0), kPageStyle, nullptr, 0, 0, width,
                                     height);
}

// Handles the waiting messages first, so that paints still in the queue get into the picture. The
// page and its widgets must be alive during the call, which is why page functions keep them in
// local variables.
Page Shoot(const Capture& capture, const char* name, WindowHandle window)
{
    DispatchPending();
    return {name, capture(window)};
}

// Each strip in every frame it has: push and on/off buttons in rows, then
// the six channel buttons in their six states.
Page ButtonsPage(const Capture& capture)
{
    auto page = NewPage(0, 220, 220);
    std::vector<std::unique_ptr<BtnWnd>> buttons;
    // The number of frames is both what the button is told and how many copies of it the row gets.
    struct Strip {
        int id;
        int frames;
    };
    const Strip strips[] = {{resources::kBitmapFlatButton, 2},  {resources::kBitmapBypassSwitch, 2},
                            {resources::kBitmapLinkSwitch, 2},  {resources::kBitmapCutSwitch, 2},
                            {resources::kBitmapCurveSwitch, 2}, {resources::kBitmapDisplaySwitch, 2},
                            {resources::kBitmapLoadButton, 1},  {resources::kBitmapSaveButton, 1}};
    std::int32_t y = 4;
    for (const Strip& strip : strips) {
        for (int frame = 0; frame < strip.frames; ++frame) {
            // Copies stand 32 pixels apart, frame 0 at x 4 and frame 1 at x 36.
            buttons.push_back(std::make_unique<BtnWnd>(strip.frames, strip.id, page->window, 4 + 32 * frame, y));
            // The frame is written straight into the field, with no input involved, so ShowState
            // has to be called to put it on the window.
            buttons.back()->state = frame;
            buttons.back()->ShowState();
        }
        // The next row starts below the real height of this one plus a gap of 2. Reading the last
        // button relies on each strip having at least one frame.
        y += HeightOf(ClientRectOf(buttons.back()->window)) + 2;
    }
    std::vector<std::unique_ptr<MultiStateWnd>> channels;
    for (int channel = 0; channel < resources::kChannelButtonCount; ++channel) {
        for (int state = 0; state < 6; ++state) {
            // A grid with a step of 24 for buttons of 23 by 22. The last column runs from 190 to
            // 213, inside the page's 220.
            const std::int32_t left = 70 + 24 * state;
            const std::int32_t top = 4 + 24 * channel;
            channels.push_back(std::make_unique<MultiStateWnd>(resources::ChannelButtonBitmap(channel), page->window,
                                                               left, top, left + 23, top + 22));
            channels.back()->SetState(state);
        }
    }
    ChkWnd disabledOn(2, resources::kBitmapCutSwitch, page->window, 70, 160);
    // Switched on before it is disabled, which gives state 3. A two-frame strip has no such frame,
    // nor one for state 2 of the push button below.
    disabledOn.SetCheck(1);
    disabledOn.Enable(false);
    BtnWnd disabledPush(2, resources::kBitmapFlatButton, page->window, 100, 160);
    disabledPush.Enable(false);
    return Shoot(capture, "buttons", page->window);
}

// The editor's face with its thirty band sliders at spread values, two of
// them marked, one disabled, and a held drag.
Page EditorPage(const Capture& capture)
{
    auto page = NewPage(resources::kBitmapEditorFace, 513, 340);
    std::vector<std::unique_ptr<SliderPngFx>> sliders;
    for (int band = 0; band < 30; ++band) {
        // Sliders 15 wide, edge to edge: band 0 covers 31 to 46 and band 29 covers 466 to 481.
        const Rect place{31 + 15 * band, 185, 46 + 15 * band, 334};
        sliders.push_back(std::make_unique<SliderPngFx>(band, page->window, place, Rect{6, 14, 9, 132}, -18.0f, 18.0f));
        // A sine times the full range stays within -18 to 18, so no value goes past the slider's
        // limits. Band 10 gets about -17.6.
        sliders.back()->SetValue(18.0f * static_cast<float>(std::sin(band * 0.45)));
    }
    // A plain field, so changing it draws nothing; the Redraw calls below make the mark visible.
    sliders[4]->knobFrame = 1;
    sliders[5]->knobFrame = 1;
    sliders[4]->Redraw();
    sliders[5]->Redraw();
    // Disabled through the window layer, followed by a redraw so that the slider is painted in its
    // new condition.
    EnableWindowInput(sliders[29]->window, false);
    sliders[29]->Redraw();
    std::vector<std::unique_ptr<MultiStateWnd>> channels;
    for (int channel = 0; channel < 6; ++channel) {
        const std::int32_t top = 196 + 21 * channel;
        channels.push_back(std::make_unique<MultiStateWnd>(resources::ChannelButtonBitmap(channel), page->window, 0,
                                                           top, 23, top + 21));
    }
    // Channels 1 and 4 are left in the state they start with.
    channels[0]->SetState(3);
    channels[2]->SetState(1);
    channels[3]->SetState(2);
    channels[5]->SetState(5);
    // The switches are never read again, but they need names: a temporary would be destroyed
    // before the capture.
    ChkWnd bypass(2, resources::kBitmapBypassSwitch, page->window, 490, 319);
    ChkWnd link(2, resources::kBitmapLinkSwitch, page->window, 491, 220);
    link.SetCheck(1);
    ChkWnd highCut(2, resources::kBitmapCutSwitch, page->window, 491, 292);
    ChkWnd lowCut(2, resources::kBitmapCutSwitch, page->window, 491, 270);
    lowCut.SetCheck(1);
    BtnWnd flat(2, resources::kBitmapFlatButton, page->window, 491, 244);
    ChkWnd curve(2, resources::kBitmapCurveSwitch, page->window, 493, 201);
    ChkWnd load(1, resources::kBitmapLoadButton, page->window, 446, 0);
    ChkWnd save(1, resources::kBitmapSaveButton, page->window, 474, 0);
    return Shoot(capture, "editor", page->window);
}

// The display's face with the gain slider, read-outs, switches and a graph
// with one curve of each kind.
Page DisplayPage(const Capture& capture)
{
    auto page = NewPage(resources::kBitmapDisplayFace, 490, 160);
    SliderFx gain(page->window, Rect{0, 4, 10, 93}, -12.0f, 12.0f);
    gain.SetValue(-4.5f);
    TextLineFx gainLine(kReadoutInk, page->window, Rect{0, 19, 22, 27}, 1);
    // The font is filled in before the text is set, and the size limit keeps the name inside its
    // array with a terminating zero.
    std::snprintf(gainLine.fontName, sizeof gainLine.fontName, "%s", "Arial");
    gainLine.fontSize = 8;
    // Read back from the slider, so the number shown is the one the slider holds.
    gainLine.SetText(1, "%.1f", static_cast<double>(gain.value));
    std::vector<std::unique_ptr<TextLineFx>> values;
    for (int band = 0; band < 30; ++band) {
        // The boxes are 22 wide but only 15 apart, so neighbours on one line would overlap by 7.
        // Alternating between two lines leaves 30 from one box to the next on the same line.
        const std::int32_t y = band % 2 == 0 ? 146 : 152;
        values.push_back(
            std::make_unique<TextLineFx>(kReadoutInk, page->window, Rect{14 + 15 * band, y, 36 + 15 * band, y + 8}, 1));
        std::snprintf(values.back()->fontName, sizeof values.back()->fontName, "%s", "Arial");
        values.back()->fontSize = 6;
        // The same curve as the band sliders on the editor page, so the numbers match those knobs.
        values.back()->SetText(1, "%.1f", 18.0 * std::sin(band * 0.45));
    }
    ChkWnd fft(2, resources::kBitmapDisplaySwitch, page->window, 472, 29);
    fft.SetCheck(1);
    ChkWnd fill(2, resources::kBitmapDisplaySwitch, page->window, 472, 50);
    fill.SetCheck(1);
    ChkWnd sm(2, resources::kBitmapDisplaySwitch, page->window, 472, 93);
    sm.SetCheck(1);
    ChkWnd re(2, resources::kBitmapDisplaySwitch, page->window, 472, 114);

    // The graph draws on the page's back buffer and has no window of its own, so the page must be
    // repainted after Draw.
    QVGraph graph({18, 17, 466, 141}, {20, 19, 464, 139}, page->backBuffer.surface(), 22.0f, 22000.0f, -24.0f,
                  24.0f);
    struct Curve {
        Argb pen;
        Argb brush;
        std::int32_t flags;
        double levelDb;
        double swingDb;
    };
    // Indexed by slot below, so there must be at least QVGraph::kSlots entries. The pens are
    // opaque, while the brushes have alpha 0x78, a little under half, and let what lies beneath
    // show through.
    const Curve curves[] = {{0xFF6FE172, 0x78B1F8B4, 5, -16.0, 4.0},
                            {0xFF252AFE, 0x787878FF, 2, 4.0, 8.0},
                            {0xFFFF6600, 0x78FFA66A, 1, 2.0, 10.0},
                            {0xFF252AFE, 0x787878FF, 1, 0.0, 12.0}};
    constexpr int kPoints = 200;
    double x[kPoints];
    double y[kPoints];
    for (int slot = 0; slot < QVGraph::kSlots; ++slot) {
        const Curve& c = curves[slot];
        GraphDataSet* set = graph.CreateDataSet(kPoints, "curve");
        set->penColor = c.pen;
        set->brushColor = c.brush;
        set->penWidth = 0.1f;
        set->flags = c.flags;
        // Comes after the colours, width and flags, which are plain fields that it turns into the
        // style in use.
        set->ApplyStyle();
        for (int i = 0; i < kPoints; ++i) {
            // Even steps over the whole axis: point 0 lies on xMin and point 199 on xMax.
            x[i] = graph.xMin + (graph.xMax - graph.xMin) * static_cast<float>(i) / (kPoints - 1.0);
            // The slot shifts the phase, so the curves do not rise and fall together. Level and
            // swing keep them inside the axis: the first runs between -20 and -12, the last
            // between -12 and 12.
            y[i] = c.levelDb + c.swingDb * std::sin(i * 0.025 + slot);
        }
        graph.SetCurveData(set, kPoints, x, y);
        graph.sets[slot] = set;
    }
    graph.Draw(0);
    RepaintNow(page->window);
    Page shot = Shoot(capture, "display", page->window);
    // The data sets are freed here by hand, once the picture is taken. Setting each slot to null
    // leaves the graph no dangling pointer when it is destroyed at the end of the function.
    for (GraphDataSet*& set : graph.sets) {
        QVGraph::FreeDataSet(set);
        set = nullptr;
    }
    return shot;
}

// The popup list open over its owner with the pointer on a row, scrolled by
// the keyboard, and the two-row menu beside it.
Page ListsPage(const Capture& capture)
{
    auto page = NewPage(resources::kBitmapEditorFace, 513, 340);
    QVListBox presets(403, 201, 12, page->window, 87);
    presets.SetVScroll(true);
    for (int row = 0; row < 12; ++row) {
        // Ample for the longest name, "Preset 12".
        char name[32];
        std::snprintf(name, sizeof name, "Preset %d", row + 1);
        presets.SetCellText(row, name);
    }
    presets.ShowPopup(true);
    // Sent and not posted, so each key is handled before the next one goes out. The final 1 is the
    // key's repeat count.
    for (int step = 0; step < 10; ++step)
        SendMessageTo(presets.window, wm::KeyDown, vk::Down, 1);
    QVListBox menu(300, 201, 2, page->window, 50);
    menu.SetCellText(0, "Rename");
    menu.SetCellText(1, "Delete");
    // Keeps the menu open should the focus move elsewhere before the capture.
    menu.hideOnFocusLoss = 0;
    menu.ShowPopup(false);
    // Delivered straight to the menu in its own client coordinates, so the real pointer does not
    // have to be there.
    SendMessageTo(menu.window, wm::MouseMove, 0, MakeLParam(20, 20));
    return Shoot(capture, "lists", page->window);
}

}  // namespace

std::vector<Page> RenderGallery(const Capture& capture)
{
    // The token from the start is needed for the stop. Each page function has destroyed its
    // widgets by the time it returns, so none of them outlives the canvas system.
    const std::uintptr_t token = StartCanvasSystem();
    std::vector<Page> pages;
    pages.push_back(ButtonsPage(capture));
    pages.push_back(EditorPage(capture));
    pages.push_back(DisplayPage(capture));
    pages.push_back(ListsPage(capture));
    StopCanvasSystem(token);
    return pages;
}

}  // namespace velmora::gallery
