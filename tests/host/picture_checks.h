#pragma once

// What the tests of the tool's pictures read from them, and the sine files
// they feed the analyser.

#include <string>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

// The frequency of the analyser's peak in a picture of the display whose
// top-left corner lies at (left, top): the analyser's curve is the topmost
// ink of its pen colour in each column of the plot.
double AnalyserPeakHz(const gallery::Picture& picture, int left = 0, int top = 0);

// A mono float32 WAV of a sine at half full scale, 44.1 kHz.
void WriteSineFile(const std::string& path, double hz, double seconds);

}  // namespace velmora::testing
