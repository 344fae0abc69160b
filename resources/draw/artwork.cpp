/*
 * Draws the plug-in's pictures in memory and returns them as encoded files named after their
 * resource ids. Each window's part starts from a base panel that stays unpainted; control frames
 * are painted on crops of that base, gathered into strips, and copied into a separate face. The
 * face is encoded only after its last control has been placed. Bitmap and PNG sizes come from the
 * catalog, positions from layout. Nothing is written to disk here.
 */
#include "resources/draw/artwork.h"

#include "resources/catalog.h"
#include "resources/draw/controls.h"
#include "resources/draw/faces.h"
#include "resources/draw/layout.h"

#include <functional>

namespace velmora::art {

namespace {

using resources::CatalogEntryOf;
using resources::ResourceType;
using layout::Place;

// Finds only rows of type Bitmap; the band knob is a PNG and is looked up directly instead.
const resources::CatalogEntry& Bitmap(int id)
{
    return CatalogEntryOf(id, ResourceType::Bitmap);
}

// A strip whose frames are painted over the background at the place the
// control sits, so that the control's corners blend into its surroundings.
Surface MakeStrip(const Surface& background, Place place, int id,
                  const std::function<void(Surface&, int)>& paint)
{
    const resources::CatalogEntry& entry = Bitmap(id);
    const int frameWidth = entry.FrameWidth();
    Surface strip(entry.width, entry.height);
    for (int i = 0; i < entry.frameCount; ++i) {
        // A new crop for each frame, so that one frame's paint does not show through in the next.
        // For the bypass switch, frame 1 is 23 pixels wide and lands at x = 23 of the 46 pixel
        // strip.
        Surface frame = background.Crop(place.x, place.y, frameWidth, entry.height);
        paint(frame, i);
        strip.CopyFrom(frame, 0, 0, frameWidth, entry.height, i * frameWidth, 0);
    }
    return strip;
}

// The face under a control shows the control's first frame, so that the
// picture is whole even where a window is missing.
void PlaceFrame0(Surface& face, const Surface& strip, int id, Place place)
{
    const resources::CatalogEntry& entry = Bitmap(id);
    face.CopyFrom(strip, 0, 0, entry.FrameWidth(), entry.height, place.x, place.y);
}

std::string BmpName(int id)
{
    return std::to_string(id) + ".bmp";
}

void DrawEditorPictures(std::vector<ArtFile>& files)
{
    namespace ids = resources;
    using namespace layout;
    const Surface base = DrawEditorBase(Bitmap(ids::kBitmapEditorFace).width,
                                        Bitmap(ids::kBitmapEditorFace).height);
    // The controls are copied into this second surface while base stays bare. Cropping strips from
    // the face instead would put already placed controls into the background of later ones.
    Surface face = base.Crop(0, 0, base.Width(), base.Height());

    std::vector<std::pair<int, Surface>> strips;
    // Paints a control's strip, shows its first frame in the face and keeps the strip for
    // encoding. The frame must be placed before the strip is moved into the list.
    auto add = [&](int id, Place place, const std::function<void(Surface&, int)>& paint) {
        Surface strip = MakeStrip(base, place, id, paint);
        PlaceFrame0(face, strip, id, place);
        strips.emplace_back(id, std::move(strip));
    };
    for (int k = 0; k < ids::kChannelButtonCount; ++k) {
        // The buttons stand in a column, one pitch apart. Each gets its own strip because the
        // background is cropped at its own position.
        const Place place = {kChannelButton0.x, kChannelButton0.y + k * kChannelButtonPitch};
        add(ids::ChannelButtonBitmap(k), place, [](Surface& f, int i) { PaintChannelPad(f, i); });
    }
    add(ids::kBitmapBypassSwitch, kBypass, [](Surface& f, int i) { PaintBypassKey(f, i == 1); });
    add(ids::kBitmapFlatButton, kFlat, [](Surface& f, int i) { PaintFlatKey(f, i == 1); });
    add(ids::kBitmapCurveSwitch, kCurve, [](Surface& f, int i) { PaintLampKey(f, i == 1); });
    add(ids::kBitmapSpareSwitch, kLowCut, [](Surface& f, int i) { PaintLampKey(f, i == 1); });
    add(ids::kBitmapLinkSwitch, kLink, [](Surface& f, int i) { PaintLinkKey(f, i == 1); });
    // One strip serves both cut switches; the panel behind them is flat, so
    // its background fits either place.
    add(ids::kBitmapCutSwitch, kLowCut, [](Surface& f, int i) { PaintLampKey(f, i == 1); });
    // Relies on the cut switch being the strip added last; an add between these two statements
    // would place another control's frame here.
    PlaceFrame0(face, strips.back().second, ids::kBitmapCutSwitch, kHighCut);
    add(ids::kBitmapLoadButton, kLoad, [](Surface& f, int) { PaintTabButton(f, "load"); });
    add(ids::kBitmapSaveButton, kSave, [](Surface& f, int) { PaintTabButton(f, "save"); });

    // The face is encoded after the last placement, since a control placed later would be absent
    // from the file.
    files.push_back({BmpName(ids::kBitmapEditorFace), EncodeBmp(face)});
    for (const auto& [id, strip] : strips)
        files.push_back({BmpName(id), EncodeBmp(strip)});
}

void DrawDisplayPictures(std::vector<ArtFile>& files)
{
    namespace ids = resources;
    using namespace layout;
    const Surface base = DrawDisplayBase(Bitmap(ids::kBitmapDisplayFace).width,
                                         Bitmap(ids::kBitmapDisplayFace).height);
    Surface face = base.Crop(0, 0, base.Width(), base.Height());

    // One strip, with the background taken at the FFT switch, serves all four display switches, so
    // the panel should look the same behind each of them.
    const Surface switches = MakeStrip(base, kFftSwitch, ids::kBitmapDisplaySwitch,
                                       [](Surface& f, int i) { PaintLampKey(f, i == 1); });
    for (Place place : {kFftSwitch, kFillSwitch, kSmSwitch, kReSwitch})
        PlaceFrame0(face, switches, ids::kBitmapDisplaySwitch, place);

    const resources::CatalogEntry& trackEntry = Bitmap(ids::kBitmapGainTrack);
    // The track is painted on its own crop of the panel and then copied back to the same spot, so
    // the separate picture and the face match pixel for pixel.
    Surface track = base.Crop(kGainSlider.x, kGainSlider.y, trackEntry.width, trackEntry.height);
    PaintGainTrack(track, kGainTrackTop, kGainTrackBottom);
    face.CopyFrom(track, 0, 0, track.Width(), track.Height(), kGainSlider.x, kGainSlider.y);

    const resources::CatalogEntry& knobEntry = Bitmap(ids::kBitmapGainKnob);
    // Unlike the track, the gain knob starts from a new surface, not a crop of the panel, and is
    // not copied into the face.
    Surface knob(knobEntry.width, knobEntry.height);
    PaintGainKnob(knob);

    files.push_back({BmpName(ids::kBitmapDisplayFace), EncodeBmp(face)});
    files.push_back({BmpName(ids::kBitmapGainKnob), EncodeBmp(knob)});
    files.push_back({BmpName(ids::kBitmapGainTrack), EncodeBmp(track)});
    files.push_back({BmpName(ids::kBitmapDisplaySwitch), EncodeBmp(switches)});
}

void DrawKnobAndIcon(std::vector<ArtFile>& files)
{
    namespace ids = resources;
    const resources::CatalogEntry& entry = CatalogEntryOf(ids::kPngBandKnob, ResourceType::Png);
    Surface knob(entry.width, entry.height);
    for (int i = 0; i < entry.frameCount; ++i) {
        // Frames start from a new surface, so no panel background is baked into the knob. Frame 1
        // is copied to x = 15 of the 30 pixel wide picture.
        Surface frame(entry.FrameWidth(), entry.height);
        PaintBandKnob(frame, i == 1);
        knob.CopyFrom(frame, 0, 0, frame.Width(), frame.Height(), i * entry.FrameWidth(), 0);
    }
    files.push_back({std::to_string(ids::kPngBandKnob) + ".png", EncodePng(knob)});

    // Each icon size is painted separately rather than scaled from another. The catalog lists only
    // the standard 32 pixel size, so the sizes are given here.
    Surface large(48, 48);
    Surface standard(32, 32);
    Surface small(16, 16);
    for (Surface* icon : {&large, &standard, &small})
        PaintIcon(*icon);
    files.push_back({std::to_string(ids::kIconPlugIn) + ".ico",
                     EncodeIco({&large, &standard, &small})});
}

}  // namespace

// The three steps share only the list they append to, so their order decides just the order of the
// files.
std::vector<ArtFile> DrawArtwork()
{
    std::vector<ArtFile> files;
    DrawEditorPictures(files);
    DrawDisplayPictures(files);
    DrawKnobAndIcon(files);
    return files;
}

}  // namespace velmora::art
