#include "platform/graphics/text_plot.h"

#include <gtest/gtest.h>

namespace platform::graphics {
namespace {

// The code point of the braille character at cell `column` of a line, 0 when the
// cell is something else.
char32_t BrailleAt(const std::string& line, int column) {
  std::size_t at = 0;
  for (int c = 0; c < column && at < line.size(); ++c) {
    const auto lead = static_cast<unsigned char>(line[at]);
    at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
  }
  if (at + 2 >= line.size() || static_cast<unsigned char>(line[at]) != 0xE2) return 0;
  return ((static_cast<unsigned char>(line[at]) & 0x0F) << 12) |
         ((static_cast<unsigned char>(line[at + 1]) & 0x3F) << 6) |
         (static_cast<unsigned char>(line[at + 2]) & 0x3F);
}

int Cells(const std::string& line) {
  int n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

TEST(CharacterPlot, BrailleDotValues) {
  // One dot at each of a cell's eight places, on a 2 x 4 dot list of one cell.
  struct Case {
    int x, y;
    char32_t ch;
  };
  const Case cases[] = {{0, 0, 0x2801}, {0, 1, 0x2802}, {0, 2, 0x2804}, {1, 0, 0x2808},
                        {1, 1, 0x2810}, {1, 2, 0x2820}, {0, 3, 0x2840}, {1, 3, 0x2880}};
  for (const Case& c : cases) {
    // 4 x 4 pixels onto two cells of 2 x 4 dots: pixels and dots coincide.
    DisplayList list;
    list.reset(3, 3);
    list.addLine(c.x, c.y, c.x, c.y);
    const auto lines = RenderCharacters(list, 2, 1, CharacterStyle::kBraille);
    EXPECT_EQ(BrailleAt(lines[0], 0), c.ch) << c.x << "," << c.y;
  }
}

TEST(CharacterPlot, OnePixelLinesStayUnbroken) {
  DisplayList list;
  list.reset(639, 349);
  list.addLine(53, 300, 586, 300);  // frequency axis
  list.addLine(53, 300, 53, 49);    // value axis
  for (const CharacterStyle style :
       {CharacterStyle::kBraille, CharacterStyle::kBlocks, CharacterStyle::kAscii}) {
    const std::vector<std::string> lines = RenderCharacters(list, 80, 25, style);
    const int axisRow = 300 * 25 / 350;
    EXPECT_EQ(Cells(lines[axisRow]), 586 * 80 / 640 + 1) << static_cast<int>(style);
    int marked = 0;
    for (int row = 49 * 25 / 350; row <= axisRow; ++row) {
      const std::string& line = lines[row];
      // The cells before the axis are blanks, one byte each.
      marked += line.size() > 6 && line[6] != ' ' ? 1 : 0;
    }
    EXPECT_EQ(marked, axisRow - 49 * 25 / 350 + 1) << static_cast<int>(style);
  }
}

TEST(CharacterPlot, BlockAndAsciiCharacters) {
  DisplayList list;
  list.reset(2, 3);  // three columns, two rows of two dots
  list.addLine(0, 0, 0, 1);  // both halves
  list.addLine(1, 0, 1, 0);  // top
  list.addLine(2, 1, 2, 1);  // bottom
  EXPECT_EQ(RenderCharacters(list, 3, 2, CharacterStyle::kBlocks)[0], "\u2588\u2580\u2584");
  EXPECT_EQ(RenderCharacters(list, 3, 2, CharacterStyle::kAscii)[0], ":'.");
}

TEST(CharacterPlot, TextsAreWrittenAsCharactersAtTheirCell) {
  DisplayList list;
  list.reset(639, 349);
  list.addText(213, 16, "  FREQUENCY RESPONSE");  // leading blanks only move it
  list.addText(0, 32, "Gain in dB");
  const std::vector<std::string> lines = RenderCharacters(list, 80, 25, CharacterStyle::kBraille);
  EXPECT_EQ(lines[(16 + 4) * 25 / 350], std::string(229 * 80 / 640, ' ') + "FREQUENCY RESPONSE");
  EXPECT_EQ(lines[(32 + 4) * 25 / 350], "Gain in dB");
}

TEST(CharacterPlot, TextsThatWouldCollideAreMovedApart) {
  DisplayList list;
  list.reset(639, 349);
  list.addText(100, 100, "-180");
  list.addText(104, 100, "-150");   // half a character to the right: same cell
  list.addText(632, 200, "12345");  // runs past the right edge
  list.addText(632, 200, "ABCDE");  // and another on top of it
  const std::vector<std::string> lines = RenderCharacters(list, 80, 25, CharacterStyle::kAscii);
  const std::string& row = lines[104 * 25 / 350];
  EXPECT_EQ(row, std::string(12, ' ') + "-180 -150");
  const int edgeRow = 204 * 25 / 350;
  EXPECT_EQ(lines[edgeRow], std::string(75, ' ') + "12345");
  EXPECT_EQ(lines[edgeRow + 1], std::string(75, ' ') + "ABCDE");
}

TEST(CharacterPlot, NeverWritesTheBottomRightCell) {
  DisplayList list;
  list.reset(79, 24);
  list.addLine(0, 24, 79, 24);
  const std::vector<std::string> lines = RenderCharacters(list, 80, 25, CharacterStyle::kAscii);
  EXPECT_EQ(lines[24], std::string(79, '\''));
  // Texts off the screen are left out.
  DisplayList off;
  off.reset(639, 349);
  off.addText(-100, 10, "gone");
  off.addText(10, 400, "gone");
  for (const std::string& line : RenderCharacters(off, 80, 25, CharacterStyle::kAscii))
    EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace platform::graphics
