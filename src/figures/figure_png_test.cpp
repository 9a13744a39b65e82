#include "figures/figure_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace figures {
namespace {

// Pixels as cairo keeps them, x R G B from the high byte of a native word, in
// rows of `stride` bytes, with a pattern that differs from pixel to pixel.
struct Picture {
  int width;
  int height;
  int stride;
  std::vector<unsigned char> data;
  Picture(int w, int h, int padding) : width(w), height(h), stride(w * 4 + padding), data(static_cast<std::size_t>(stride) * h) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = 0xFF000000u | (static_cast<std::uint32_t>(x * 7 + y) & 0xFF) << 16 |
                                (static_cast<std::uint32_t>(y * 3) & 0xFF) << 8 | (static_cast<std::uint32_t>(x ^ y) & 0xFF);
        std::memcpy(&data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4], &p, 4);
      }
    }
  }
  void expectRgb(const std::vector<unsigned char>& rgb, const std::string& what) const {
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(width) * height * 3) << what;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t p;
        std::memcpy(&p, &data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4], 4);
        const unsigned char* q = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        ASSERT_EQ(q[0], (p >> 16) & 0xFF) << what << " at " << x << "," << y;
        ASSERT_EQ(q[1], (p >> 8) & 0xFF) << what << " at " << x << "," << y;
        ASSERT_EQ(q[2], p & 0xFF) << what << " at " << x << "," << y;
      }
    }
  }
};

std::vector<unsigned char> Decode(const std::string& png, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

TEST(RgbPng, EveryPixelComesBackInAnySplitIntoBands) {
  struct Case {
    int width, height, padding, bands;
  };
  const Case cases[] = {{1, 1, 0, 0}, {1, 1, 0, 4}, {5, 7, 12, 3}, {300, 200, 0, 0}, {300, 200, 8, 1},
                        {300, 200, 0, 7}, {64, 513, 4, 4}, {2000, 3, 0, 2}};
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                             std::to_string(c.bands) + " bands";
    const Picture picture(c.width, c.height, c.padding);
    std::string error;
    const std::string png = RgbPng(picture.data.data(), c.width, c.height, picture.stride, error, c.bands);
    ASSERT_EQ(error, "") << what;
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgb = Decode(png, width, height);
    EXPECT_EQ(width, c.width) << what;
    EXPECT_EQ(height, c.height) << what;
    picture.expectRgb(rgb, what);
  }
}

TEST(RgbPng, AFlatPictureCompressesToLittle) {
  std::vector<unsigned char> white(1200 * 900 * 4, 0xFF);
  std::string error;
  const std::string png = RgbPng(white.data(), 1200, 900, 1200 * 4, error, 4);
  EXPECT_EQ(error, "");
  EXPECT_LT(png.size(), 20000u);
}

}  // namespace
}  // namespace figures
