#include "platform/graphics/sixel.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

// The runs of one band's drawing pass, column by column. The empty columns at its
// end are left out.
class DrawingRuns {
 public:
  explicit DrawingRuns(std::string& out) : out_(out) {}

  void add(char ch, int count) {
    if (ch == ch_) {
      count_ += count;
      return;
    }
    flush();
    ch_ = ch;
    count_ = count;
  }

  // True when anything was drawn.
  bool finish() {
    if (ch_ != kSixelBase) flush();
    return drawn_;
  }

 private:
  void flush() {
    if (count_ == 0) return;
    AppendRun(out_, ch_, count_);
    drawn_ = drawn_ || ch_ != kSixelBase;
  }

  std::string& out_;
  char ch_ = kSixelBase;
  int count_ = 0;
  bool drawn_ = false;
};

// The drawing's pass over the band of `rows` rows from `top` (bit k of a column is
// the pixel in row top + k) into `drawing`; false when the band holds nothing
// drawn. `filled` tells whether the drawing covers the whole band. Whole bytes of
// the rows at a time: most of a graph is empty, and a byte empty in every row is
// eight columns passed over at once.
bool AppendBand(const Framebuffer& fb, int top, int rows, std::string& drawing, bool& filled) {
  std::array<const std::uint8_t*, kBandHeight> row{};
  for (int k = 0; k < rows; ++k) row[static_cast<std::size_t>(k)] = fb.row(top + k);
  drawing = "#1";
  DrawingRuns runs(drawing);
  filled = true;
  for (std::size_t i = 0; i < fb.stride(); ++i) {
    const int columns = std::min(8, fb.width() - static_cast<int>(i) * 8);
    const auto valid = static_cast<std::uint8_t>(0xFF << (8 - columns));
    std::uint8_t any = 0;
    std::uint8_t all = 0xFF;
    for (int k = 0; k < rows; ++k) {
      any = static_cast<std::uint8_t>(any | row[static_cast<std::size_t>(k)][i]);
      all = static_cast<std::uint8_t>(all & row[static_cast<std::size_t>(k)][i]);
    }
    if ((all & valid) != valid) filled = false;
    if ((any & valid) == 0) {
      runs.add(kSixelBase, columns);
      continue;
    }
    for (int j = 0; j < columns; ++j) {
      int bits = 0;
      for (int k = 0; k < rows; ++k)
        if ((row[static_cast<std::size_t>(k)][i] & (0x80 >> j)) != 0) bits |= 1 << k;
      runs.add(static_cast<char>(kSixelBase + bits), 1);
    }
  }
  return runs.finish();
}

}  // namespace

std::string EncodeSixel(const Framebuffer& fb) {
  std::string out = "\x1bP0;1;0q";
  out += "\"1;1;" + std::to_string(fb.width()) + ";" + std::to_string(fb.height());
  out += "#0;2;0;0;0#1;2;100;100;100";
  std::string drawing;
  for (int top = 0; top < fb.height(); top += kBandHeight) {
    if (top > 0) out += '-';
    const int rows = std::min(kBandHeight, fb.height() - top);
    const char full = static_cast<char>(kSixelBase + (1 << rows) - 1);
    bool filled = false;
    const bool drawn = AppendBand(fb, top, rows, drawing, filled);
    // The band's background in one run across the whole width and the drawing over
    // it: far fewer runs than painting the background around every line. A band
    // the drawing fills needs no background.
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
