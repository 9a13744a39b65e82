#include "platform/graphics/sixel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::graphics {

namespace {

constexpr int kBandHeight = 6;
constexpr int kShortestRun = 4;  // below this a run costs less written out
constexpr char kSixelBase = '?';  // the sixel character of no pixel; add the bits

// Appends `count` copies of the sixel character `ch`.
void AppendRun(std::string& out, char ch, int count) {
  if (count >= kShortestRun) {
    out += '!';
    out += std::to_string(count);
    out += ch;
  } else {
    out.append(static_cast<std::size_t>(count), ch);
  }
}

// The drawing's sixels across one band: bit k of a column is the pixel in row
// top + k.
void BandColumns(const Framebuffer& fb, int top, int rows, std::vector<char>& columns) {
  // Whole bytes of the rows at a time: most of a graph is empty, and an empty
  // byte is eight columns passed over.
  std::vector<std::uint8_t> bits(fb.stride() * 8, 0);
  for (int k = 0; k < rows; ++k) {
    const std::uint8_t* row = fb.row(top + k);
    for (std::size_t i = 0; i < fb.stride(); ++i) {
      if (row[i] == 0) continue;
      for (int j = 0; j < 8; ++j)
        if ((row[i] & (0x80 >> j)) != 0) bits[i * 8 + static_cast<std::size_t>(j)] |= static_cast<std::uint8_t>(1 << k);
    }
  }
  columns.resize(static_cast<std::size_t>(fb.width()));
  for (std::size_t x = 0; x < columns.size(); ++x) columns[x] = static_cast<char>(kSixelBase + bits[x]);
}

// The drawing's pass over a band, without the empty columns at its end. False when
// the band holds nothing drawn.
bool AppendDrawing(std::string& out, const std::vector<char>& columns) {
  std::size_t end = columns.size();
  while (end > 0 && columns[end - 1] == kSixelBase) --end;
  if (end == 0) return false;
  out += "#1";
  for (std::size_t x = 0; x < end;) {
    std::size_t run = 1;
    while (x + run < end && columns[x + run] == columns[x]) ++run;
    AppendRun(out, columns[x], static_cast<int>(run));
    x += run;
  }
  return true;
}

}  // namespace

std::string EncodeSixel(const Framebuffer& fb) {
  std::string out = "\x1bP0;1;0q";
  out += "\"1;1;" + std::to_string(fb.width()) + ";" + std::to_string(fb.height());
  out += "#0;2;0;0;0#1;2;100;100;100";
  std::vector<char> columns;
  std::string drawing;
  for (int top = 0; top < fb.height(); top += kBandHeight) {
    if (top > 0) out += '-';
    const int rows = std::min(kBandHeight, fb.height() - top);
    const char full = static_cast<char>(kSixelBase + (1 << rows) - 1);
    BandColumns(fb, top, rows, columns);
    drawing.clear();
    const bool drawn = AppendDrawing(drawing, columns);
    // The band's background in one run across the whole width and the drawing over
    // it: far fewer runs than painting the background around every line. A band
    // the drawing fills needs no background.
    const bool filled = std::all_of(columns.begin(), columns.end(), [full](char c) { return c == full; });
    if (!filled) {
      out += "#0";
      AppendRun(out, full, fb.width());
      if (drawn) out += '$';
    }
    if (drawn) out += drawing;
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform::graphics
