#pragma once

// What an LV2 host offers at instantiation, read once: the URID map and the
// block lengths it announces through the options and buffer-size
// extensions. Every feature is optional; a host that offers none gets a
// default maximum block.

#include <cstdint>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

namespace velmora::lv2 {

inline constexpr int32_t kDefaultMaxBlock = 4096;

struct HostFeatures {
    const LV2_URID_Map* map = nullptr;
    int32_t maxBlock = kDefaultMaxBlock;
    // Every run() has exactly this many frames (buffer-size's fixed block
    // length with a known length), or 0 when the count may vary.
    int32_t fixedBlock = 0;
};

HostFeatures ReadHostFeatures(const LV2_Feature* const* features);

// The block length the effect is told at Start. It sizes the work buffers
// (longer runs go through in pieces) and decides the FIR alignment: only a
// host that promises a fixed length gets the aligned path when that length
// is a multiple of the FIR length; for every other host the length is kept
// off every multiple of 256, so that runs of any count never lose samples.
int32_t EffectBlockLength(const HostFeatures& features);

}  // namespace velmora::lv2
