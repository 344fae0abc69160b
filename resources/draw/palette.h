#pragma once

#include "resources/draw/surface.h"

// One palette for every picture: dark brushed metal, smoked-glass keys,
// a pale backlit screen and the periwinkle of the display's read-outs.
namespace velmora::art::palette {

inline constexpr Rgb kMetal = Hex(0x33363B);
inline constexpr Rgb kMetalRecess = Hex(0x25282C);
inline constexpr Rgb kPanel = Hex(0x1D1F23);       // flat panels behind shared strips
inline constexpr Rgb kBezelDark = Hex(0x0A0B0D);
inline constexpr Rgb kBezelLight = Hex(0x4B5058);
inline constexpr Rgb kEdgeLight = Hex(0x575C64);

inline constexpr Rgb kTextBright = Hex(0xE2E5E9);
inline constexpr Rgb kText = Hex(0xB9BFC6);
inline constexpr Rgb kLabel = Hex(0xD4D8DD);     // printed captions, read at 100 %
inline constexpr Rgb kTextDim = Hex(0x7D848D);
inline constexpr Rgb kTextFaint = Hex(0x5A6068);

inline constexpr Rgb kAccent = Hex(0x7C86FF);      // close to the read-outs' 0x7878FF
inline constexpr Rgb kAccentGlow = Hex(0xB4BCFF);
inline constexpr Rgb kWarning = Hex(0xFF5A3C);     // bypass lamp

inline constexpr Rgb kKeyTop = Hex(0x474B52);
inline constexpr Rgb kKeyBottom = Hex(0x2B2E33);
inline constexpr Rgb kKeyOutline = Hex(0x0D0E10);
inline constexpr Rgb kLedOff = Hex(0x2A2D36);

inline constexpr Rgb kScreenTop = Hex(0xF3F5F8);
inline constexpr Rgb kScreenBottom = Hex(0xE3E7EC);
inline constexpr Rgb kGridMinor = Hex(0xD3D9E0);
inline constexpr Rgb kGridMajor = Hex(0xB3BCC7);
inline constexpr Rgb kGridZero = Hex(0x98A3B0);
inline constexpr Rgb kScreenText = Hex(0x465160);

inline constexpr Rgb kGroove = Hex(0x08090A);
inline constexpr Rgb kGrooveInner = Hex(0x15171A);

// The channel lamps: unlit, group A, group B, current, current with its
// channel bypass, another channel with its channel bypass.
inline constexpr Rgb kLamps[6] = {Hex(0x2B2F35), Hex(0x2FD3EE), Hex(0xF4D33A),
                                  Hex(0x46DD6C), Hex(0xFF4536), Hex(0x8A1F19)};

}  // namespace velmora::art::palette
