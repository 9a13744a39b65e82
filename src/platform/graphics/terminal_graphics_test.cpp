#include "platform/graphics/terminal_graphics.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/console/renderer.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/kitty.h"
#include "platform/graphics/sixel.h"

namespace platform::graphics {
namespace {

// A terminal in memory: it answers the probe with recorded replies and keeps what
// it is sent.
class FakeLink : public TerminalLink {
 public:
  explicit FakeLink(std::string replies, Size size = {80, 25, 800, 500})
      : replies_(std::move(replies)), size_(size) {}

  Size size() const override { return size_; }
  bool utf8() const override { return utf8Locale; }
  bool linuxConsole() const override { return false; }
  bool insideTmux() const override { return tmux; }
  void send(std::string_view bytes) override { sent += bytes; }
  std::string receive(Clock::time_point, const std::function<bool(std::string_view)>&) override {
    ++probes;
    return replies_;
  }
  void keepAsKeys(std::string_view bytes) override { kept += bytes; }
  void setGraphicsShown(bool shown) override { shownChanges.push_back(shown); }
  void setGraphicsRedraw(std::function<void()> redraw) override { redrawGraph = std::move(redraw); }
  int resizes() const override { return resizes_; }

  // The window changes size (or font): from now on the terminal answers as `replies`.
  void resize(Size size, std::string replies) {
    size_ = size;
    replies_ = std::move(replies);
    ++resizes_;
  }

  bool utf8Locale = true;
  bool tmux = false;
  int probes = 0;
  std::string sent;
  std::string kept;
  std::vector<bool> shownChanges;
  std::function<void()> redrawGraph;

 private:
  std::string replies_;
  Size size_;
  int resizes_ = 0;
};

constexpr std::string_view kClearScreen = "\x1b[?25l\x1b[0;37;40m\x1b[H\x1b[2J";

struct GraphicsFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TerminalGraphics::FailureHandler Throw() {
  return [](std::string_view message) { throw GraphicsFailed(std::string(message)); };
}

void RegisterAll(TerminalGraphics& g) {
  for (const std::string_view name : {"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"})
    ASSERT_EQ(g.registerDriver(name), "") << name;
}

void DrawSomething(Graphics& g) {
  g.line(53, g.maxY() - g.maxY() / 7, g.maxX() - 53, g.maxY() - g.maxY() / 7);
  g.line(53, g.maxY() / 7, 53, g.maxY() - g.maxY() / 7);
  g.outTextXY(213, 22, "  FREQUENCY RESPONSE");
  g.outTextXY(0, 65, "Gain in dB");
}

TEST(TerminalGraphics, RegistersTheBuiltInDriversByName) {
  FakeLink link("");
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  EXPECT_EQ(g.registerDriver("VGA256"), "no such display driver is built in");
  EXPECT_EQ(g.registerDriver(""), "no such display driver is built in");
}

TEST(TerminalGraphics, DrawingWithoutAnyDriverStopsWithAMessage) {
  FakeLink link("\x1b[?63;4c");
  TerminalGraphics g(link, Throw());
  g.enterGraphicsMode();
  EXPECT_EQ(link.probes, 0);
  try {
    g.line(0, 0, 1, 1);
    FAIL() << "drawing went on";
  } catch (const GraphicsFailed& e) {
    EXPECT_STREQ(e.what(), "Graphics error: graphics not initialised (no display driver registered)");
  }
  EXPECT_THROW(g.maxX(), GraphicsFailed);
  g.leaveGraphicsMode();
  EXPECT_TRUE(link.shownChanges.empty());
}

TEST(TerminalGraphics, DetectsOnceAndKeepsTypedKeys) {
  FakeLink link("x\x1b[?63;4c");
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  for (int graph = 0; graph < 3; ++graph) {
    g.enterGraphicsMode();
    DrawSomething(g);
    g.present();
    g.leaveGraphicsMode();
  }
  EXPECT_EQ(link.probes, 1);
  EXPECT_EQ(link.kept, "x");
  std::size_t queries = 0;
  for (std::size_t at = 0; (at = link.sent.find(DetectionQueries(false), at)) != std::string::npos; ++at)
    ++queries;
  EXPECT_EQ(queries, 1u);
  EXPECT_EQ(link.shownChanges, (std::vector<bool>{true, false, true, false, true, false}));
}

// The sixel image of the last picture sent.
std::string LastSixel(const std::string& sent) {
  const std::size_t start = sent.rfind("\x1bP0;1;0q");
  if (start == std::string::npos) return {};
  const std::size_t end = sent.find("\x1b\\", start);
  return sent.substr(start, end + 2 - start);
}

TEST(TerminalGraphics, SixelTerminalGetsThePictureAtItsSize) {
  FakeLink link("\x1b[?63;1;2;4;6;9;15;16;22;28c", {80, 25, 480, 325});
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  g.enterGraphicsMode();
  EXPECT_EQ(g.maxX(), 639);
  EXPECT_EQ(g.maxY(), 479);
  DrawSomething(g);
  link.sent.clear();
  g.present();
  EXPECT_EQ(link.sent.rfind(std::string(console::kBeginFrame) + std::string(kClearScreen), 0), 0u);
  EXPECT_TRUE(link.sent.ends_with(console::kEndFrame)) << "the picture is one synchronised frame";
  const std::string sixel = LastSixel(link.sent);
  ASSERT_FALSE(sixel.empty());
  EXPECT_EQ(sixel, EncodeSixel(Rasterise(g.list(), 416, 312)));

  std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int w = 0, h = 0, colours = 0;
  ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels,
                                               &w, &h, &palette, &colours, nullptr)));
  EXPECT_EQ(w, 416);
  EXPECT_EQ(h, 312);
  // The frequency axis, one pixel high at 411 of 480 lines, is a full row of white.
  const int axisY = 411 * 312 / 480;
  int white = 0;
  for (int x = 53 * 416 / 640; x <= 586 * 416 / 640; ++x) white += pixels[axisY * w + x] == 1 ? 1 : 0;
  EXPECT_EQ(white, 586 * 416 / 640 - 53 * 416 / 640 + 1);
  std::free(pixels);
  std::free(palette);
}

TEST(TerminalGraphics, KittyTerminalGetsAPngAndTheImageIsTakenAway) {
  FakeLink link("\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c");
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  g.enterGraphicsMode();
  DrawSomething(g);
  link.sent.clear();
  g.present();
  std::string expected = std::string(console::kBeginFrame) + std::string(kClearScreen);
  for (const std::string& chunk : KittyImageChunks(EncodePng(Rasterise(g.list(), 640, 480))))
    expected += chunk;
  expected += console::kEndFrame;
  EXPECT_EQ(link.sent, expected);
  link.sent.clear();
  g.leaveGraphicsMode();
  EXPECT_EQ(link.sent, KittyDeleteImages());
  EXPECT_EQ(link.shownChanges.back(), false);
}

TEST(TerminalGraphics, InsideTmuxImagesGoThroughThePassthrough) {
  FakeLink link("\x1b[?63;4c\x1b[?1;2c");
  link.tmux = true;
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  g.enterGraphicsMode();
  DrawSomething(g);
  link.sent.clear();
  g.present();
  const std::size_t wrapped = link.sent.find("\x1bPtmux;\x1b\x1bP0;1;0q");
  ASSERT_NE(wrapped, std::string::npos);
  // The image goes once, inside the passthrough: never unwrapped as well.
  const std::size_t image = wrapped + std::string_view("\x1bPtmux;\x1b").size();
  EXPECT_EQ(link.sent.find("\x1bP0;1;0q"), image);
  EXPECT_EQ(link.sent.rfind("\x1bP0;1;0q"), image);
}

TEST(TerminalGraphics, OtherTerminalsGetCharactersWithLegibleTexts) {
  for (const bool utf8 : {true, false}) {
    FakeLink link("\x1b[?64;1;2;6;22c");
    link.utf8Locale = utf8;
    TerminalGraphics g(link, Throw());
    RegisterAll(g);
    g.enterGraphicsMode();
    EXPECT_EQ(g.maxY(), 349);
    DrawSomething(g);
    link.sent.clear();
    g.present();
    EXPECT_NE(link.sent.find("FREQUENCY RESPONSE"), std::string::npos) << utf8;
    EXPECT_NE(link.sent.find("Gain in dB"), std::string::npos) << utf8;
    EXPECT_EQ(link.sent.find("\x1bP"), std::string::npos) << utf8;
    EXPECT_EQ(link.sent.find("\x1b_G"), std::string::npos) << utf8;
    // Braille only where the locale shows UTF-8.
    EXPECT_EQ(link.sent.find("\xe2\xa0") != std::string::npos, utf8) << utf8;
    for (const char c : link.sent) EXPECT_TRUE(utf8 || static_cast<unsigned char>(c) < 128);
    // Every row written whole, the bottom-right cell left alone.
    EXPECT_NE(link.sent.find("\x1b[25;1H" + std::string(79, ' ')), std::string::npos) << utf8;
    EXPECT_EQ(link.sent.find("\x1b[25;1H" + std::string(80, ' ')), std::string::npos) << utf8;
  }
}

// After `stty cols 65535 rows 65535` the character rendering overflowed its cell
// count and stopped the program; a window of 30000 x 20000 cells took 1.7 GB.
// The picture keeps to what a real screen holds: 1000 x 500 cells.
TEST(TerminalGraphics, AHugeWindowGetsACharacterPictureOfAScreenAtMost) {
  const TerminalLink::Size windows[] = {{65535, 65535, 0, 0}, {30000, 20000, 0, 0}};
  for (const TerminalLink::Size& window : windows) {
    FakeLink link("\x1b[?64;1;2;6;22c", window);
    TerminalGraphics g(link, Throw());
    RegisterAll(g);
    g.enterGraphicsMode();
    DrawSomething(g);
    link.sent.clear();
    ASSERT_NO_THROW(g.present()) << window.columns;
    EXPECT_NE(link.sent.find("FREQUENCY RESPONSE"), std::string::npos) << window.columns;
    EXPECT_NE(link.sent.find("\x1b[500;1H"), std::string::npos) << window.columns;
    EXPECT_EQ(link.sent.find("\x1b[501;1H"), std::string::npos) << window.columns;
    // 500 rows of 1000 cells, each at most a three-byte braille character.
    EXPECT_LE(link.sent.size(), 500u * (1000u * 3 + 16) + 64) << window.columns;
  }
}

// Enters graphics mode, draws and shows a graph: what was sent is then that graph.
void ShowAGraph(TerminalGraphics& g, FakeLink& link) {
  g.enterGraphicsMode();
  DrawSomething(g);
  link.sent.clear();
  g.present();
}

// xterm -ti vt340, DejaVu Sans Mono 22 (18 x 37 pixel cells), its graphics limit
// raised to 2000 x 2000 and window operations allowed, in a window of 81 x 27 cells
// (a text area of 1458 x 999 pixels), as recorded; and the same xterm in 800 x 500
// pixels (DejaVu 12).
constexpr std::string_view kXtermRoomForTwice =
    "\x1b[?2;0;1458;999S\x1b[4;999;1458t\x1b[6;37;18t\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr TerminalLink::Size kRoomForTwice{81, 27, 1462, 1003};
constexpr std::string_view kXtermDejaVu12 = "\x1b[?2;0;800;500S\x1b[?63;1;2;4;6;9;15;16;22;28c";
constexpr std::string_view kKittyRoomForTwice = "\x1b_Gi=31;OK\x1b\\\x1b[4;1000;1600t\x1b[6;40;20t\x1b[?62;c";

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<bool> pixels;  // row by row, true where white
  bool at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The last sixel image sent, decoded by libsixel: register 1 is white.
Picture DecodedSixel(const std::string& sent) {
  const std::string sixel = LastSixel(sent);
  std::vector<unsigned char> bytes(sixel.begin(), sixel.end());
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  Picture p;
  EXPECT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(bytes.data(), static_cast<int>(bytes.size()), &pixels,
                                               &p.width, &p.height, &palette, &colours, nullptr)));
  if (pixels != nullptr)
    for (int i = 0; i < p.width * p.height; ++i) p.pixels.push_back(pixels[i] == 1);
  std::free(pixels);
  std::free(palette);
  return p;
}

std::string FromBase64(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::size_t v = std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/").find(c);
    if (v == std::string_view::npos) continue;
    bits = bits << 6 | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// The last kitty image sent, its chunks put together and decoded by libpng.
Picture DecodedKitty(const std::string& sent) {
  std::string data;
  const std::size_t first = sent.rfind("\x1b_Ga=T");
  for (std::size_t at = first; at != std::string::npos && (at = sent.find("\x1b_G", at)) != std::string::npos;) {
    const std::size_t start = sent.find(';', at) + 1;
    const std::size_t end = sent.find("\x1b\\", start);
    data += sent.substr(start, end - start);
    at = end;
  }
  const std::string png = FromBase64(data);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "no PNG was sent";
    return p;
  }
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  for (const png_byte v : grey) p.pixels.push_back(v == 255);
  return p;
}

// Pixels of the picture sent that are not those of the mode's own picture with each
// pixel made a zoom x zoom block.
int PixelsOtherThanZoomed(const Picture& sent, const Framebuffer& own, int zoom) {
  if (sent.width != own.width() * zoom || sent.height != own.height() * zoom) return -1;
  int differing = 0;
  for (int y = 0; y < sent.height; ++y)
    for (int x = 0; x < sent.width; ++x) differing += sent.at(x, y) != own.at(x / zoom, y / zoom) ? 1 : 0;
  return differing;
}

// The graph as it is shown in a window with room for twice its size: the picture
// the mode's coordinates give, each pixel a 2 x 2 block, lines two pixels wide.
TEST(TerminalGraphics, ARoomyWindowGetsTheModesPictureZoomed) {
  struct Case {
    const char* name;
    std::string_view answers;
    TerminalLink::Size size;
    int zoom;
    Picture (*decode)(const std::string&);
  };
  const Case cases[] = {
      {"sixel at 2x", kXtermRoomForTwice, kRoomForTwice, 2, DecodedSixel},
      {"sixel at 1x", kXtermDejaVu12, {80, 25, 800, 500}, 1, DecodedSixel},
      {"kitty at 2x", kKittyRoomForTwice, {80, 25, 0, 0}, 2, DecodedKitty},
      {"kitty at 3x", "\x1b_Gi=31;OK\x1b\\\x1b[6;60;24t\x1b[?62;c", {80, 25, 0, 0}, 3, DecodedKitty},
  };
  for (const Case& c : cases) {
    FakeLink link(std::string(c.answers), c.size);
    TerminalGraphics g(link, Throw());
    RegisterAll(g);
    g.enterGraphicsMode();
    ASSERT_EQ(g.maxY(), 479) << c.name;
    DrawSomething(g);
    link.sent.clear();
    g.present();
    EXPECT_EQ(g.choice().zoom, c.zoom) << c.name;
    const Framebuffer own = Rasterise(g.list());
    EXPECT_EQ(PixelsOtherThanZoomed(c.decode(link.sent), own, c.zoom), 0) << c.name;
  }
}

// Zoomed runs are longer runs, and a zoomed PNG row repeats the one above: the bytes
// grow with the zoom, not with its square (the picture has zoom x zoom as many
// pixels).
TEST(TerminalGraphics, ZoomedPicturesCostBytesInProportionToTheZoom) {
  for (const auto& [name, answers] : {std::pair{"sixel", kXtermRoomForTwice}, std::pair{"kitty", kKittyRoomForTwice}}) {
    FakeLink link(std::string(answers), kRoomForTwice);
    TerminalGraphics g(link, Throw());
    RegisterAll(g);
    g.enterGraphicsMode();
    DrawSomething(g);
    for (int y = 100; y < 400; y += 7) g.line(60, y, 580, 480 - y);
    link.sent.clear();
    g.present();
    ASSERT_EQ(g.choice().zoom, 2) << name;
    const Framebuffer own = Rasterise(g.list());
    std::size_t once = 0;
    if (std::string_view(name) == "sixel") {
      once = EncodeSixel(own).size();
    } else {
      for (const std::string& chunk : KittyImageChunks(EncodePng(own))) once += chunk.size();
    }
    EXPECT_LT(link.sent.size(), 2.5 * static_cast<double>(once)) << name;
  }
}

// A resize while the graph is up: the terminal is asked again and the graph drawn
// at the zoom the new window gives, in the mode it was drawn in. Between resizes
// the answers stand: a graph asks nothing.
TEST(TerminalGraphics, AResizeAsksTheTerminalAgainAndRedrawsAtTheNewZoom) {
  FakeLink link(std::string(kXtermDejaVu12), {80, 25, 800, 500});
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  ShowAGraph(g, link);
  EXPECT_EQ(g.choice().zoom, 1);
  ASSERT_TRUE(link.redrawGraph);

  link.resize(kRoomForTwice, std::string(kXtermRoomForTwice));
  link.sent.clear();
  link.redrawGraph();
  EXPECT_EQ(link.probes, 2);
  EXPECT_EQ(g.choice().zoom, 2);
  EXPECT_EQ(PixelsOtherThanZoomed(DecodedSixel(link.sent), Rasterise(g.list()), 2), 0);
  g.leaveGraphicsMode();

  // The next graph in the same window asks nothing and keeps the zoom.
  ShowAGraph(g, link);
  EXPECT_EQ(link.probes, 2);
  EXPECT_EQ(g.choice().zoom, 2);
  g.leaveGraphicsMode();

  // Made smaller between graphs: the next graph asks again and fits the window.
  link.resize({80, 25, 800, 500}, std::string(kXtermDejaVu12));
  ShowAGraph(g, link);
  EXPECT_EQ(link.probes, 3);
  EXPECT_EQ(g.choice().zoom, 1);
  EXPECT_EQ(DecodedSixel(link.sent).width, 640);
}

// In kitty the image drawn before the resize is taken away with the new one drawn,
// in one frame.
TEST(TerminalGraphics, AResizeInKittyReplacesTheImage) {
  FakeLink link("\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", {80, 25, 0, 0});
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  ShowAGraph(g, link);
  EXPECT_EQ(link.sent.find(KittyDeleteImages()), std::string::npos) << "nothing to take away yet";
  link.resize({80, 25, 0, 0}, std::string(kKittyRoomForTwice));
  link.sent.clear();
  link.redrawGraph();
  EXPECT_EQ(g.choice().zoom, 2);
  const std::size_t erase = link.sent.find(KittyDeleteImages());
  ASSERT_NE(erase, std::string::npos);
  EXPECT_LT(link.sent.find(console::kBeginFrame), erase);
  EXPECT_LT(erase, link.sent.find("\x1b_Ga=T"));
  EXPECT_EQ(PixelsOtherThanZoomed(DecodedKitty(link.sent), Rasterise(g.list()), 2), 0);
}

// The character rendering redrawn after a resize takes the window's new cells.
TEST(TerminalGraphics, AResizeRedrawsTheCharactersInTheNewCells) {
  FakeLink link("\x1b[?64;1;2;6;22c", {80, 25, 0, 0});
  TerminalGraphics g(link, Throw());
  RegisterAll(g);
  ShowAGraph(g, link);
  link.resize({120, 40, 0, 0}, "\x1b[?64;1;2;6;22c");
  link.sent.clear();
  link.redrawGraph();
  EXPECT_EQ(g.maxY(), 349) << "the graph stays in the mode it was drawn in";
  EXPECT_NE(link.sent.find("\x1b[40;1H" + std::string(119, ' ')), std::string::npos);
  EXPECT_EQ(link.sent.find("\x1b[41;1H"), std::string::npos);
}

}  // namespace
}  // namespace platform::graphics
