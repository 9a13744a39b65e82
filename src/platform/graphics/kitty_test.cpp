#include "platform/graphics/kitty.h"

#include <gtest/gtest.h>
#include <png.h>

namespace platform::graphics {
namespace {

TEST(Base64, StandardAlphabetWithPadding) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"foobar", "Zm9vYmFy"}, {std::string_view("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64(in), out) << in;
}

TEST(KittyImage, ChunksOfAtMost4096WithTheKeysOnlyInTheFirst) {
  const std::string png(10000, 'x');  // 13336 base64 bytes: four chunks
  const std::vector<std::string> chunks = KittyImageChunks(png);
  ASSERT_EQ(chunks.size(), 4u);
  const std::string first = "\x1b_Ga=T,f=100,q=2,C=1,m=1;";
  EXPECT_EQ(chunks[0].substr(0, first.size()), first);
  EXPECT_EQ(chunks[1].substr(0, 7), "\x1b_Gm=1;");
  EXPECT_EQ(chunks[2].substr(0, 7), "\x1b_Gm=1;");
  EXPECT_EQ(chunks[3].substr(0, 7), "\x1b_Gm=0;");
  std::string payload;
  for (const std::string& chunk : chunks) {
    ASSERT_EQ(chunk.substr(chunk.size() - 2), "\x1b\\");
    const std::size_t start = chunk.find(';') + 1;
    const std::string data = chunk.substr(start, chunk.size() - 2 - start);
    EXPECT_LE(data.size(), 4096u);
    payload += data;
  }
  EXPECT_EQ(chunks[0].size(), first.size() + 4096 + 2);
  EXPECT_EQ(payload, Base64(png));

  const std::vector<std::string> one = KittyImageChunks("abc");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], "\x1b_Ga=T,f=100,q=2,C=1,m=0;YWJj\x1b\\");
}

TEST(KittyImage, DeleteTakesAllImagesWithoutReply) {
  EXPECT_EQ(KittyDeleteImages(), "\x1b_Ga=d,d=A,q=2\x1b\\");
}

TEST(Png, OneBitGreyThatDecodesToTheSamePixels) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{433, 325}, std::pair{9, 3}}) {
    Framebuffer fb(w, h);
    fb.line(0, 0, w - 1, h - 1);
    fb.line(w / 12, h - h / 7, w - 1 - w / 12, h - h / 7);
    fb.set(w - 1, 0);
    const std::string png = EncodePng(fb);
    // The header: 8 signature bytes, the IHDR chunk with bit depth 1, grey.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
    ASSERT_EQ(static_cast<int>(image.width), w);
    ASSERT_EQ(static_cast<int>(image.height), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const png_byte v = grey[static_cast<std::size_t>(y) * w + x];
        wrong += (v == 255) != fb.at(x, y) || (v != 0 && v != 255) ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

// One encoder for a run of graphs of changing size and content, as the graphics
// screen keeps it: every PNG is the one a fresh encoder writes (whose pixels the
// test above checks), whatever the pictures before it left in the kept memory.
TEST(Png, AKeptEncoderWritesWhatAFreshOneWrites) {
  PngEncoder encoder;
  int picture = 0;
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{640, 480}, std::pair{9, 3},
                             std::pair{433, 325}, std::pair{1280, 960}, std::pair{640, 480}}) {
    Framebuffer fb(w, h);
    fb.line(0, picture % h, w - 1, h - 1);
    fb.line(w - 1, 0, picture, h - 1);
    EXPECT_EQ(encoder.encode(fb), EncodePng(fb)) << "picture " << picture << ": " << w << "x" << h;
    ++picture;
  }
}

TEST(KeptMemory, ABlockGivenBackIsHandedOutAgain) {
  KeptMemory memory;
  void* a = memory.allocate(1000);
  void* b = memory.allocate(200);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  memory.release(a);
  memory.release(b);
  // The smallest free block that fits: the 200 bytes for 150, the 1000 for 500.
  EXPECT_EQ(memory.allocate(150), b);
  EXPECT_EQ(memory.allocate(500), a);
  // Nothing free holds more: new memory, distinct from the blocks in use.
  void* c = memory.allocate(100);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  static_cast<char*>(c)[99] = 1;  // the whole request is usable (checked by the sanitizer build)
}

}  // namespace
}  // namespace platform::graphics
