// The character rendering of the graphics screen, for terminals that show no
// images: the lines redrawn at the dot resolution of the character cells (braille
// 2 x 4 dots a cell, half blocks 1 x 2, or ASCII 1 x 2) and the texts written as
// ordinary characters, moved aside where they would run into one another. Pure.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/display_list.h"

namespace platform::graphics {

enum class CharacterStyle {
  kBraille,  // any UTF-8 terminal with a braille font
  kBlocks,   // UTF-8 without braille (the Linux console)
  kAscii,    // no UTF-8 at all
};

// The picture as `rows` lines of `columns` cells each, UTF-8 (ASCII for kAscii),
// trailing blanks removed. The bottom-right cell stays blank, so writing the
// picture never scrolls the terminal.
std::vector<std::string> RenderCharacters(const DisplayList& list, int columns, int rows,
                                          CharacterStyle style);

}  // namespace platform::graphics
