// The 8 x 8 pixel font of the graphics screen: the 95 printable ASCII characters,
// drawn for this program. Each glyph is eight rows, top first; bit 7 is the
// leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace platform::graphics {

using Glyph = std::array<std::uint8_t, 8>;

// The glyph of a printable ASCII character; any other character shows as a blank.
const Glyph& GlyphOf(char c);

}  // namespace platform::graphics
