#include "platform/sixel.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>

namespace platform {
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
      // A line along the top: background is rows 1-5 ("}" = 62), drawing row 0 ("@").
      {"top line", 8, 6, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}},
       "#0!8}$#1!8@"},
      // Runs of three are written out, runs of four counted.
      {"runs", 7, 6, {{0, 5}, {1, 5}, {2, 5}}, "#0^^^!4~$#1___"},
      // A second band of one row: only that row is painted, empty ends are dropped.
      {"two bands", 3, 7, {{1, 6}}, "#0~~~-#0@?@$#1?@"},
      // Nothing drawn: the background alone.
      {"empty", 4, 1, {}, "#0!4@"},
      // Everything drawn: no background pass.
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
    ASSERT_GE(d.palette.size(), 6u);
    EXPECT_EQ((std::vector<unsigned char>(d.palette.begin(), d.palette.begin() + 6)),
              (std::vector<unsigned char>{0, 0, 0, 255, 255, 255}));
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        wrong += (d.pixels[static_cast<std::size_t>(y) * w + x] == 1) != fb.at(x, y) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

}  // namespace
}  // namespace platform
