#pragma once

// Numeric ids of the library's resources. The pictures are stored under
// these numbers in resources/art/ and compiled under them by velmora.rc.
namespace velmora::resources {

inline constexpr int kIconPlugIn = 5;

inline constexpr int kBitmapDisplayFace = 102;
inline constexpr int kBitmapEditorFace = 104;
inline constexpr int kBitmapChannelButton1 = 108;
inline constexpr int kBitmapChannelButton2 = 109;
inline constexpr int kBitmapChannelButton3 = 110;
inline constexpr int kBitmapChannelButton4 = 111;
inline constexpr int kBitmapChannelButton5 = 112;
inline constexpr int kBitmapChannelButton6 = 113;
inline constexpr int kBitmapBypassSwitch = 114;
inline constexpr int kBitmapGainKnob = 118;
inline constexpr int kBitmapGainTrack = 119;
inline constexpr int kBitmapFlatButton = 121;
inline constexpr int kBitmapCurveSwitch = 122;
// Carried by the library but placed by no window: a two-state switch in
// the style of the cut switches.
inline constexpr int kBitmapSpareSwitch = 123;
inline constexpr int kBitmapLinkSwitch = 124;
inline constexpr int kBitmapDisplaySwitch = 125;
inline constexpr int kPngBandKnob = 127;
inline constexpr int kBitmapCutSwitch = 128;
inline constexpr int kBitmapLoadButton = 129;
inline constexpr int kBitmapSaveButton = 130;

inline constexpr int kChannelButtonCount = 6;

// Channel k (0..5) has its own six-frame strip.
constexpr int ChannelButtonBitmap(int channelIndex)
{
    return kBitmapChannelButton1 + channelIndex;
}

}  // namespace velmora::resources
