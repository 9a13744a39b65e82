#include "platform/graphics/framebuffer.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/font8x8.h"

namespace platform::graphics {
namespace {

TEST(Font8x8, EveryPrintableCharacterHasItsOwnGlyphWithBlankSides) {
  std::set<Glyph> seen;
  for (char c = 33; c < 127; ++c) {
    const Glyph& g = GlyphOf(c);
    int bits = 0;
    for (std::uint8_t row : g) {
      bits += __builtin_popcount(row);
      // Pixel 0 and pixels 6 and 7 stay clear, so neighbouring characters never touch.
      EXPECT_EQ(row & 0x83, 0) << "character " << c;
    }
    EXPECT_GT(bits, 0) << "character " << c;
    EXPECT_TRUE(seen.insert(g).second) << "character " << c << " looks like another";
  }
  EXPECT_EQ(GlyphOf(' '), Glyph{});
  EXPECT_EQ(GlyphOf('\x7f'), Glyph{});
  EXPECT_EQ(GlyphOf('\x01'), Glyph{});
}

TEST(Font8x8, LettersHaveTheirShape) {
  // "H": both sides full height, the bar in row 3.
  const Glyph& h = GlyphOf('H');
  for (int row = 0; row < 7; ++row) EXPECT_EQ(h[row] & 0x44, 0x44) << row;
  EXPECT_EQ(h[3], 0x7c);
  EXPECT_EQ(h[7], 0);
  // Descenders reach the bottom row.
  EXPECT_NE(GlyphOf('g')[7], 0);
  EXPECT_NE(GlyphOf('y')[7], 0);
}

TEST(Framebuffer, LinesIncludeBothEndsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
    int pixels;
  };
  const Case cases[] = {
      {0, 0, 9, 0, 10}, {9, 0, 0, 0, 10}, {3, 0, 3, 7, 8},  {3, 7, 3, 0, 8},
      {0, 0, 5, 5, 6},  {5, 5, 0, 0, 6},  {0, 0, 9, 3, 10}, {0, 9, 3, 0, 10},
      {4, 4, 4, 4, 1},
  };
  for (const Case& c : cases) {
    Framebuffer fb(16, 16);
    fb.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(fb.at(c.x1, c.y1)) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(fb.at(c.x2, c.y2)) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(fb.count(0, 0, 15, 15), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(Framebuffer, ClipsAtTheEdgeWithoutBendingTheLine) {
  Framebuffer fb(10, 10);
  fb.line(-20, 5, 30, 5);
  EXPECT_EQ(fb.count(0, 5, 9, 5), 10);
  EXPECT_EQ(fb.count(0, 0, 9, 9), 10);
  // A steep line from far below the screen enters it at the right column.
  Framebuffer steep(10, 10);
  steep.line(2, 30000, 2, 0);
  EXPECT_EQ(steep.count(2, 0, 2, 9), 10);
  EXPECT_EQ(steep.count(0, 0, 9, 9), 10);
  Framebuffer outside(10, 10);
  outside.line(-5, -5, -1, 20);
  EXPECT_EQ(outside.count(0, 0, 9, 9), 0);
}

// The rows as the PNG and sixel encoders read them: one bit a pixel, leftmost in
// the most significant bit, the bits past the right edge left clear even when a
// fill or a line runs off it.
TEST(Framebuffer, RowsHoldOneBitAPixelLeftmostFirst) {
  Framebuffer fb(11, 3);
  ASSERT_EQ(fb.stride(), 2u);
  fb.set(0, 0);
  fb.set(7, 0);
  fb.set(8, 0);
  fb.line(-5, 1, 40, 1);
  fb.fill(9, 2, 30, 2);
  EXPECT_EQ(fb.row(0)[0], 0x81);
  EXPECT_EQ(fb.row(0)[1], 0x80);
  EXPECT_EQ(fb.row(1)[0], 0xFF);
  EXPECT_EQ(fb.row(1)[1], 0xE0);
  EXPECT_EQ(fb.row(2)[0], 0x00);
  EXPECT_EQ(fb.row(2)[1], 0x60);
  // A reset clears every pixel, also at another size.
  fb.reset(9, 2);
  EXPECT_EQ(fb.stride(), 2u);
  EXPECT_EQ(fb.count(0, 0, 8, 1), 0);
  fb.set(8, 1);
  EXPECT_EQ(fb.row(1)[1], 0x80);
}

TEST(Rasterise, IntoAKeptFramebufferDrawsWhatAFreshOneHolds) {
  DisplayList big;
  big.reset(639, 479);
  big.addLine(0, 0, 639, 479);
  big.addText(100, 100, "GAIN");
  DisplayList small;
  small.reset(319, 199);
  small.addLine(0, 199, 319, 0);
  Framebuffer kept(0, 0);
  for (const DisplayList* list : {&big, &small, &big}) {
    RasteriseInto(kept, *list, 433, 325);
    const Framebuffer fresh = Rasterise(*list, 433, 325);
    ASSERT_EQ(kept.width(), 433);
    ASSERT_EQ(kept.height(), 325);
    int differing = 0;
    for (int y = 0; y < 325; ++y)
      for (int x = 0; x < 433; ++x) differing += kept.at(x, y) != fresh.at(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(kept.count(0, 0, 432, 324), 0);
  }
}

TEST(Rasterise, DrawsTheListAtItsOwnResolution) {
  DisplayList list;
  list.reset(639, 199);
  list.addLine(0, 0, 639, 0);
  list.addText(100, 50, "H");
  const Framebuffer fb = Rasterise(list);
  ASSERT_EQ(fb.width(), 640);
  ASSERT_EQ(fb.height(), 200);
  EXPECT_EQ(fb.count(0, 0, 639, 0), 640);
  // The glyph's pixels at the text's top-left corner: H is columns 1 and 5, row 3 full.
  EXPECT_TRUE(fb.at(101, 50));
  EXPECT_TRUE(fb.at(105, 56));
  EXPECT_EQ(fb.count(101, 53, 105, 53), 5);
  EXPECT_FALSE(fb.at(100, 50));
  EXPECT_EQ(fb.count(100, 57, 107, 57), 0);
}

TEST(Rasterise, AOnePixelLineStaysUnbrokenWhenScaledDown) {
  DisplayList list;
  list.reset(639, 479);
  list.addLine(53, 411, 586, 411);  // a frequency axis
  list.addLine(53, 68, 53, 411);    // a value axis
  list.addLine(100, 100, 400, 120);  // a shallow curve segment
  for (const auto& [w, h] : {std::pair{160, 100}, std::pair{433, 325}, std::pair{80, 50}}) {
    const Framebuffer fb = RasteriseLines(list, w, h);
    const int axisY = 411 * h / 480;
    const int left = 53 * w / 640;
    const int right = 586 * w / 640;
    EXPECT_EQ(fb.count(left, axisY, right, axisY), right - left + 1) << w << "x" << h;
    for (int x = 100 * w / 640; x <= 400 * w / 640; ++x)
      EXPECT_GT(fb.count(x, 0, x, h - 1), 0) << "column " << x << " at " << w << "x" << h;
  }
}

TEST(Rasterise, TextsKeepTheirSizeWhenShrunkAndGrowWhenEnlarged) {
  DisplayList list;
  list.reset(639, 479);
  list.addText(320, 240, "I");
  // Shrunk to half: the position halves, the glyph stays 8 x 8.
  const Framebuffer small = Rasterise(list, 320, 240);
  EXPECT_EQ(small.count(160, 120, 167, 127), Rasterise(list).count(320, 240, 327, 247));
  // Doubled: every glyph pixel becomes 2 x 2.
  const Framebuffer big = Rasterise(list, 1280, 960);
  EXPECT_EQ(big.count(640, 480, 655, 495), 4 * Rasterise(list).count(320, 240, 327, 247));
}

// Each pixel becomes a block of zoom x zoom, also across the byte edges of a row
// and at the last pixel of a row whose width is no multiple of 8.
TEST(Zoom, EachPixelBecomesASquareBlock) {
  Framebuffer picture(13, 5);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{7, 0}, std::pair{8, 0}, std::pair{12, 4},
                             std::pair{3, 2}, std::pair{4, 2}, std::pair{5, 3}})
    picture.set(x, y);
  for (const int zoom : {1, 2, 3, 5, 8}) {
    const Framebuffer zoomed = Zoom(picture, zoom);
    ASSERT_EQ(zoomed.width(), 13 * zoom);
    ASSERT_EQ(zoomed.height(), 5 * zoom);
    int differing = 0;
    for (int y = 0; y < zoomed.height(); ++y)
      for (int x = 0; x < zoomed.width(); ++x)
        differing += zoomed.at(x, y) != picture.at(x / zoom, y / zoom) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "zoom " << zoom;
    EXPECT_EQ(zoomed.count(0, 0, zoomed.width() - 1, zoomed.height() - 1), 7 * zoom * zoom) << zoom;
    // The bits past the last pixel stay clear: a PNG row takes them as they are.
    const std::uint8_t unused = static_cast<std::uint8_t>(0xFF >> (zoomed.width() % 8 == 0 ? 8 : zoomed.width() % 8));
    for (int y = 0; y < zoomed.height(); ++y)
      EXPECT_EQ(zoomed.row(y)[zoomed.stride() - 1] & unused, 0) << "zoom " << zoom << " row " << y;
  }
}

// A kept framebuffer zoomed again, after a larger and a drawn-over picture, holds
// only the new picture.
TEST(Zoom, IntoAKeptFramebufferLeavesNothingOfThePictureBefore) {
  Framebuffer full(20, 10);
  full.fill(0, 0, 19, 9);
  Framebuffer dot(6, 4);
  dot.set(5, 3);
  Framebuffer kept(0, 0);
  kept.assignZoomed(full, 3);
  kept.assignZoomed(dot, 2);
  ASSERT_EQ(kept.width(), 12);
  ASSERT_EQ(kept.height(), 8);
  EXPECT_EQ(kept.count(0, 0, 11, 7), 4);
  EXPECT_EQ(kept.count(10, 6, 11, 7), 4);
}

}  // namespace
}  // namespace platform::graphics
