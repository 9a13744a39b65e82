// A one-bit framebuffer and the rasteriser that draws a display list into it, at
// the list's own resolution or scaled to another one. Integer line drawing; texts
// in the 8 x 8 font. Pixels outside the framebuffer are clipped. Pure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/graphics/display_list.h"

namespace platform::graphics {

// One bit a pixel, each row in whole bytes with the leftmost pixel in the most
// significant bit: a 640 x 480 picture is 38 KB, and each row is already in the
// form a one-bit PNG stores it.
class Framebuffer {
 public:
  Framebuffer(int width, int height) { reset(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel cleared, at a new size; the memory is kept for the next picture.
  void reset(int width, int height);
  // Bytes in a row: (width + 7) / 8.
  std::size_t stride() const { return stride_; }
  // The pixels of row y (0 <= y < height): pixel x is bit 7 - x % 8 of byte x / 8.
  // The bits past the last pixel are clear.
  const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  bool at(int x, int y) const { return inside(x, y) && (byteAt(x, y) & Bit(x)) != 0; }
  void set(int x, int y) {
    if (inside(x, y)) byteAt(x, y) = static_cast<std::uint8_t>(byteAt(x, y) | Bit(x));
  }
  // Every pixel of the rectangle from (x1, y1) to (x2, y2), both corners included.
  void fill(int x1, int y1, int x2, int y2);
  // A straight line, both end points included (Bresenham), clipped at the edges.
  void line(int x1, int y1, int x2, int y2);
  // Number of pixels set in the rectangle, both corners included.
  int count(int x1, int y1, int x2, int y2) const;
  // This framebuffer becomes `picture` zoomed: each of its pixels a zoom x zoom
  // block, so that a line is zoom pixels wide and a letter 8 zoom pixels high.
  void assignZoomed(const Framebuffer& picture, int zoom);

 private:
  static std::uint8_t Bit(int x) { return static_cast<std::uint8_t>(0x80 >> (x % 8)); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  std::uint8_t byteAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * stride_ + x / 8]; }
  std::uint8_t& byteAt(int x, int y) { return pixels_[static_cast<std::size_t>(y) * stride_ + x / 8]; }
  std::uint8_t* rowAt(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }

  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// The display list drawn at its own resolution: (maxX + 1) x (maxY + 1) pixels.
Framebuffer Rasterise(const DisplayList& list);
// The display list drawn at width x height pixels: the end points of each line are
// scaled and the line drawn at the new resolution, so it stays one pixel wide and
// unbroken; a text keeps at least its 8 x 8 pixels so that it stays legible.
Framebuffer Rasterise(const DisplayList& list, int width, int height);
// Only the lines, scaled as above (the character rendering writes texts as text).
Framebuffer RasteriseLines(const DisplayList& list, int width, int height);
// As Rasterise(list, width, height), into a framebuffer kept between pictures, so
// that a new graph touches no fresh memory.
void RasteriseInto(Framebuffer& fb, const DisplayList& list, int width, int height);
// `picture` zoomed, as Framebuffer::assignZoomed makes it.
Framebuffer Zoom(const Framebuffer& picture, int zoom);

}  // namespace platform::graphics
