#include "platform/graphics/sixel.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <random>

namespace platform::graphics {
namespace {

constexpr std::string_view kHead = "\x1bP0;1;0q";
constexpr std::string_view kPalette = "#0;2;0;0;0#1;2;100;100;100";

std::string Expected(int w, int h, std::string_view data) {
  return std::string(kHead) + "\"1;1;" + std::to_string(w) + ";" + std::to_string(h) +
         std::string(kPalette) + std::string(data) + "\x1b\\";
}

TEST(Sixel, BytesOfSmallPictures) {
  struct Case {
    const char* name;
    int w, h;
    std::vector<std::pair<int, int>> pixels;
    std::string data;
  };
  const std::vector<Case> cases = {
      // Each band: its background in one black run across the whole width ("~" = all
      // six rows), then back to the start ("$") and the drawing in white over it.
      {"top line", 8, 6, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
       "#0!8~$#1!8@"},
      // Runs of three are written out, runs of four counted.
      {"runs", 7, 6, {{0, 5}, {1, 5}, {2, 5}}, "#0!7~$#1___"},
      {"short background", 3, 6, {{1, 0}}, "#0~~~$#1?@"},
      // A second band of one row: only that row is painted, empty ends are dropped.
      {"two bands", 3, 7, {{1, 6}}, "#0~~~-#0@@@$#1?@"},
      // A band with nothing drawn: the background alone.
      {"empty", 4, 1, {}, "#0!4@"},
      {"empty band between", 5, 18, {{0, 0}, {4, 17}}, "#0!5~$#1@-#0!5~-#0!5~$#1!4?_"},
      // A band the drawing fills: no background under it.
      {"full", 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, "#1BB"},
  };
  for (const Case& c : cases) {
    Framebuffer fb(c.w, c.h);
    for (const auto& [x, y] : c.pixels) fb.set(x, y);
    EXPECT_EQ(EncodeSixel(fb), Expected(c.w, c.h, c.data)) << c.name;
  }
}

// The sixel decoded back by libsixel: indexed pixels and the palette.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  std::vector<unsigned char> palette;
};

Decoded Decode(const std::string& sixel) {
  std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int ncolors = 0;
  Decoded d;
  const SIXELSTATUS status = sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels,
                                              &d.width, &d.height, &palette, &ncolors, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  if (pixels != nullptr) {
    d.pixels.assign(pixels, pixels + static_cast<std::size_t>(d.width) * d.height);
    std::free(pixels);
  }
  if (palette != nullptr) {
    d.palette.assign(palette, palette + 3 * ncolors);
    std::free(palette);
  }
  return d;
}

// The number of pixels where the decoded picture differs from the framebuffer:
// register 1 (white) where a pixel is set, register 0 (black) everywhere else.
int WrongPixels(const Framebuffer& fb, const Decoded& d) {
  int wrong = 0;
  for (int y = 0; y < fb.height(); ++y)
    for (int x = 0; x < fb.width(); ++x) {
      const unsigned char expected = fb.at(x, y) ? 1 : 0;
      wrong += d.pixels[static_cast<std::size_t>(y) * fb.width() + x] != expected ? 1 : 0;
    }
  return wrong;
}

void ExpectBlackAndWhite(const Decoded& d) {
  ASSERT_GE(d.palette.size(), 6u);
  EXPECT_EQ((std::vector<unsigned char>(d.palette.begin(), d.palette.begin() + 6)),
            (std::vector<unsigned char>{0, 0, 0, 255, 255, 255}));
}

TEST(Sixel, DecodesBackToTheSamePixels) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{433, 325},
                             std::pair{13, 11}}) {
    Framebuffer fb(w, h);
    fb.line(0, 0, w - 1, h - 1);
    fb.line(w - 1, 0, 0, h - 1);
    fb.line(w / 12, h - h / 7, w - 1 - w / 12, h - h / 7);
    for (int x = 0; x < w; x += 3) fb.set(x, x % h);
    fb.set(w - 1, h - 1);
    const Decoded d = Decode(EncodeSixel(fb));
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);
    ExpectBlackAndWhite(d);
    EXPECT_EQ(WrongPixels(fb, d), 0) << w << "x" << h;
  }
}

// Random pictures of every density, from a few scattered dots to nearly full, at
// sizes that leave a last band of one to six rows, with some bands left empty
// and some filled whole: the drawing over the background must give back every
// pixel.
TEST(Sixel, RandomPicturesDecodeBackToTheSamePixels) {
  std::mt19937 random(20261222);
  for (int trial = 0; trial < 60; ++trial) {
    const int w = std::uniform_int_distribution<int>(1, 200)(random);
    const int h = std::uniform_int_distribution<int>(1, 60)(random);
    const double density = std::uniform_real_distribution<double>(0, 1)(random);
    std::bernoulli_distribution on(density);
    // The second band filled and the third left empty where the picture has room.
    Framebuffer fb(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((y >= 6 && y < 12) || ((y < 12 || y >= 18) && on(random))) fb.set(x, y);
    const Decoded d = Decode(EncodeSixel(fb));
    ASSERT_EQ(d.width, w) << "trial " << trial;
    ASSERT_EQ(d.height, h) << "trial " << trial;
    ExpectBlackAndWhite(d);
    EXPECT_EQ(WrongPixels(fb, d), 0) << "trial " << trial << ": " << w << "x" << h << " density "
                                     << density;
  }
}

}  // namespace
}  // namespace platform::graphics
