/*
 * Builds an uncompressed 24-bit BMP file in memory: a 14-byte file header, a 40-byte info header
 * and the padded pixel rows. Two helpers append numbers lowest byte first, as the format wants,
 * whatever the host's byte order. Each colour fills one frame, and the frames stand side by side.
 */
#include "tests/widgets/headless_widget_test.h"

namespace velmora::testing {

namespace {
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
}  // namespace

std::vector<std::uint8_t> StripBitmap(std::int32_t frameWidth, std::int32_t height,
                                      const std::vector<std::uint32_t>& colours)
{
    const auto width = static_cast<std::uint32_t>(frameWidth) * static_cast<std::uint32_t>(colours.size());
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out{'B', 'M'};
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    // A positive height means the bottom row comes first, which makes no difference here because
    // the rows are alike.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t colour = colours[x / static_cast<std::uint32_t>(frameWidth)];
            // Pixels are stored blue first, so 0x102030 goes out as 30 20 10.
            out.push_back(static_cast<std::uint8_t>(colour));
            out.push_back(static_cast<std::uint8_t>(colour >> 8));
            out.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

}  // namespace velmora::testing
