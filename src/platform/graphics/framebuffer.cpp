/*
 * Draws display lists into a bitmap of eight pixels to the byte, the leftmost in the top bit. The
 * public rasterising functions all end in one Draw(), which clears the framebuffer, scales each
 * item's coordinates with Scale() and passes it on to line() or DrawText(). RasteriseInto() does
 * this in the caller's framebuffer, the others in a new one. Zooming is separate: assignZoomed()
 * enlarges a finished picture by a whole factor, pixel by pixel, without the list.
 */
#include "platform/graphics/framebuffer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/font8x8.h"

namespace platform::graphics {

void Framebuffer::reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounded up to whole bytes: 640 pixels take 80 bytes, 641 take 81.
  stride_ = static_cast<std::size_t>((width_ + 7) / 8);
  pixels_.assign(stride_ * static_cast<std::size_t>(height_), 0);
}

void Framebuffer::fill(int x1, int y1, int x2, int y2) {
  // The corners may come in either order. A rectangle wholly outside ends up with left > right or
  // top > bottom, and the loops do nothing.
  const int left = std::max(0, std::min(x1, x2));
  const int right = std::min(width_ - 1, std::max(x1, x2));
  const int top = std::max(0, std::min(y1, y2));
  const int bottom = std::min(height_ - 1, std::max(y1, y2));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) set(x, y);
}

void Framebuffer::line(int x1, int y1, int x2, int y2) {
  const long dx = std::labs(static_cast<long>(x2) - x1);
  const long dy = -std::labs(static_cast<long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // dx is held positive and dy negative, so err weighs one against the other. From (0, 0) to (4,
  // 2) dx = 4, dy = -2 and err starts at 2; the points are (0,0), (1,1), (2,1), (3,2), (4,2).
  long err = dx + dy;
  long x = x1;
  long y = y1;
  for (;;) {
    set(static_cast<int>(x), static_cast<int>(y));
    if (x == x2 && y == y2) break;
    // Taken once, before err changes, so that both tests judge the same point; when both hold, the
    // step is diagonal.
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Unlike in fill(), the corners must come in ascending order; otherwise the count is 0.
int Framebuffer::count(int x1, int y1, int x2, int y2) const {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += at(x, y) ? 1 : 0;
  return n;
}

// The picture must be another framebuffer, since reset() clears this one before the picture is
// read.
void Framebuffer::assignZoomed(const Framebuffer& picture, int zoom) {
  zoom = std::max(1, zoom);
  reset(picture.width() * zoom, picture.height() * zoom);
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* from = picture.row(y);
    std::uint8_t* first = rowAt(y * zoom);
    bool drawn = false;
    // Byte by byte: most of a graph is empty, and an empty byte is eight pixels
    // that the cleared rows already hold.
    for (std::size_t i = 0; i < picture.stride(); ++i) {
      if (from[i] == 0) continue;
      drawn = true;
      // All eight bits are looked at, even in a row's last byte, so the unused bits beyond the
      // width must be 0.
      for (int j = 0; j < 8; ++j) {
        if ((from[i] & (0x80 >> j)) == 0) continue;
        // With zoom 3, bit 2 of byte 1 is pixel 10 and becomes pixels 30 to 32, which lie in bytes
        // 3 and 4.
        const int x = (static_cast<int>(i) * 8 + j) * zoom;
        for (int k = x; k < x + zoom; ++k) first[k / 8] = static_cast<std::uint8_t>(first[k / 8] | Bit(k));
      }
    }
    if (!drawn) continue;
    // Only the first of the zoom rows is built bit by bit; the others are copies of it.
    for (int k = 1; k < zoom; ++k) std::copy(first, first + stride_, rowAt(y * zoom + k));
  }
}

Framebuffer Zoom(const Framebuffer& picture, int zoom) {
  Framebuffer fb(0, 0);
  fb.assignZoomed(picture, zoom);
  return fb;
}

namespace {

// Scales one coordinate from a range of `from` pixels to one of `to` pixels,
// rounding toward minus infinity so that negative (off-screen) values stay off.
int Scale(int v, int from, int to) {
  const long long p = static_cast<long long>(v) * to;
  long long q = p / from;
  // Division truncates toward zero: -1 scaled from 640 to 320 would give 0, a visible column, and
  // is corrected to -1.
  if (p % from != 0 && p < 0) --q;
  return static_cast<int>(q);
}

void DrawText(Framebuffer& fb, const DisplayList& list, const DisplayItem& item, int width,
              int height) {
  const int fromW = list.maxX() + 1;
  const int fromH = list.maxY() + 1;
  // Both directions must be at least full size; if either shrinks, the glyphs keep their 8 x 8
  // pixels in both.
  const bool enlarge = width >= fromW && height >= fromH;
  int x = item.x1;
  for (const char c : item.text) {
    const Glyph& glyph = GlyphOf(c);
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if ((glyph[gy] & (0x80 >> gx)) == 0) continue;
        if (enlarge) {
          // Each font pixel reaches to just before the start of the next, so no gaps appear at
          // uneven scales: from 640 to 960, pixel 0 covers column 0 and pixel 1 covers columns 1
          // and 2.
          fb.fill(Scale(x + gx, fromW, width), Scale(item.y1 + gy, fromH, height),
                  Scale(x + gx + 1, fromW, width) - 1, Scale(item.y1 + gy + 1, fromH, height) - 1);
        } else {
          // Shrunk below 8 x 8 pixels a character can no longer be read: it keeps its
          // size and only its position is scaled.
          fb.set(Scale(item.x1, fromW, width) + (x - item.x1) + gx,
                 Scale(item.y1, fromH, height) + gy);
        }
      }
    }
    x += 8;
  }
}

void Draw(Framebuffer& fb, const DisplayList& list, int width, int height, bool withTexts) {
  fb.reset(width, height);
  // The list holds the largest coordinate, so 639 means 640 columns. Scale() divides by this
  // number, which must not be 0.
  const int fromW = list.maxX() + 1;
  const int fromH = list.maxY() + 1;
  for (const DisplayItem& item : list.items()) {
    if (item.kind == DisplayItem::Kind::kLine) {
      fb.line(Scale(item.x1, fromW, width), Scale(item.y1, fromH, height),
              Scale(item.x2, fromW, width), Scale(item.y2, fromH, height));
    } else if (withTexts) {
      DrawText(fb, list, item, width, height);
    }
  }
}

Framebuffer Draw(const DisplayList& list, int width, int height, bool withTexts) {
  Framebuffer fb(0, 0);
  Draw(fb, list, width, height, withTexts);
  return fb;
}

}  // namespace

Framebuffer Rasterise(const DisplayList& list) {
  return Draw(list, list.maxX() + 1, list.maxY() + 1, true);
}

Framebuffer Rasterise(const DisplayList& list, int width, int height) {
  return Draw(list, width, height, true);
}

Framebuffer RasteriseLines(const DisplayList& list, int width, int height) {
  return Draw(list, width, height, false);
}

void RasteriseInto(Framebuffer& fb, const DisplayList& list, int width, int height) {
  Draw(fb, list, width, height, true);
}

}  // namespace platform::graphics
