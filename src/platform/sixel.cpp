#include "platform/sixel.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int kBandHeight = 6;
constexpr int kShortestRun = 4;  // below this a run costs less written out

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

// The drawing's bits across one band: bit k of a column is the pixel in row
// top + k. The background is the rest of the band's rows.
std::vector<int> BandBits(const Framebuffer& fb, int top) {
  std::vector<int> bits(static_cast<std::size_t>(fb.width()), 0);
  for (int k = 0; k < kBandHeight && top + k < fb.height(); ++k)
    for (int x = 0; x < fb.width(); ++x)
      if (fb.at(x, top + k)) bits[static_cast<std::size_t>(x)] |= 1 << k;
  return bits;
}

std::vector<char> Columns(const std::vector<int>& bits, int flip) {
  std::vector<char> columns(bits.size());
  for (std::size_t x = 0; x < bits.size(); ++x) columns[x] = static_cast<char>('?' + (bits[x] ^ flip));
  return columns;
}

// One colour's pass over a band, without the empty columns at its end. False when
// the band holds no pixel of the colour.
bool AppendPass(std::string& out, const std::vector<char>& columns, char reg) {
  std::size_t end = columns.size();
  while (end > 0 && columns[end - 1] == '?') --end;
  if (end == 0) return false;
  out += '#';
  out += reg;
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
  for (int top = 0; top < fb.height(); top += kBandHeight) {
    if (top > 0) out += '-';
    const int rows = std::min(kBandHeight, fb.height() - top);
    const std::vector<int> bits = BandBits(fb, top);
    const bool background = AppendPass(out, Columns(bits, (1 << rows) - 1), '0');
    std::string pass;
    if (AppendPass(pass, Columns(bits, 0), '1')) {
      if (background) out += '$';
      out += pass;
    }
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform
