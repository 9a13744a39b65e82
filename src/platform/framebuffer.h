// A one-bit framebuffer and the rasteriser that draws a display list into it, at
// the list's own resolution or scaled to another one. Integer line drawing; texts
// in the 8 x 8 font. Pixels outside the framebuffer are clipped. Pure.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/display_list.h"

namespace platform {

class Framebuffer {
 public:
  Framebuffer(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // Every pixel cleared, at a new size; the memory is kept for the next picture.
  void reset(int width, int height);
  // The pixels of row y (0 <= y < height), one byte each, non-zero where set.
  const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  bool at(int x, int y) const {
    return inside(x, y) && pixels_[static_cast<std::size_t>(y) * width_ + x] != 0;
  }
  void set(int x, int y) {
    if (inside(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = 1;
  }
  // Every pixel of the rectangle from (x1, y1) to (x2, y2), both corners included.
  void fill(int x1, int y1, int x2, int y2);
  // A straight line, both end points included (Bresenham), clipped at the edges.
  void line(int x1, int y1, int x2, int y2);
  // Number of pixels set in the rectangle, both corners included.
  int count(int x1, int y1, int x2, int y2) const;

 private:
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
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

}  // namespace platform
