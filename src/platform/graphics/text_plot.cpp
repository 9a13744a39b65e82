#include "platform/graphics/text_plot.h"

#include <algorithm>
#include <string_view>

#include "platform/console/cp437.h"
#include "platform/graphics/framebuffer.h"

namespace platform::graphics {

namespace {

struct DotCell {
  int width;
  int height;
};

DotCell DotsPerCell(CharacterStyle style) {
  return style == CharacterStyle::kBraille ? DotCell{2, 4} : DotCell{1, 2};
}

// The character of one cell from its dots.
void AppendDots(std::string& out, const Framebuffer& dots, int column, int row,
                CharacterStyle style) {
  if (style == CharacterStyle::kBraille) {
    // Braille dot values: 1 2 4 down the left column, 8 16 32 down the right,
    // 64 and 128 for the bottom row.
    static constexpr int kBit[4][2] = {{1, 8}, {2, 16}, {4, 32}, {64, 128}};
    int bits = 0;
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if (dots.at(column * 2 + dx, row * 4 + dy)) bits |= kBit[dy][dx];
    if (bits == 0) {
      out += ' ';
    } else {
      console::AppendUtf8(out, 0x2800 + static_cast<char32_t>(bits));
    }
    return;
  }
  const bool top = dots.at(column, row * 2);
  const bool bottom = dots.at(column, row * 2 + 1);
  if (!top && !bottom) {
    out += ' ';
  } else if (style == CharacterStyle::kBlocks) {
    console::AppendUtf8(out, top && bottom ? U'\u2588' : top ? U'\u2580' : U'\u2584');
  } else {
    out += top && bottom ? ':' : top ? '\'' : '.';
  }
}

// Where the texts go: a grid of cells, each either free or holding one character.
class TextLayer {
 public:
  TextLayer(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), '\0') {}

  // Puts a text near (column, row): there if it is free with a blank cell on each
  // side, otherwise further right, then on the rows below and above.
  void place(std::string_view text, int column, int row) {
    const int length = static_cast<int>(text.size());
    if (length > columns_) text = text.substr(0, static_cast<std::size_t>(columns_));
    const int last = columns_ - static_cast<int>(text.size());
    column = std::clamp(column, 0, last);
    row = std::clamp(row, 0, rows_ - 1);
    for (const int dr : {0, 1, -1, 2, -2}) {
      const int r = row + dr;
      if (r < 0 || r >= rows_) continue;
      for (int c = column; c <= last; ++c) {
        if (free(text.size(), c, r)) {
          put(text, c, r);
          return;
        }
      }
    }
    put(text, column, row);  // nowhere free: the later text wins
  }

  char at(int column, int row) const { return cells_[index(column, row)]; }

 private:
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }
  bool free(std::size_t length, int column, int row) const {
    const int from = std::max(0, column - 1);
    const int to = std::min(columns_ - 1, column + static_cast<int>(length));
    for (int c = from; c <= to; ++c)
      if (cells_[index(c, row)] != '\0') return false;
    return true;
  }
  void put(std::string_view text, int column, int row) {
    for (std::size_t i = 0; i < text.size(); ++i)
      cells_[index(column + static_cast<int>(i), row)] = text[i];
  }

  int columns_;
  int rows_;
  std::vector<char> cells_;
};

TextLayer PlaceTexts(const DisplayList& list, int columns, int rows) {
  TextLayer layer(columns, rows);
  const long long width = list.maxX() + 1;
  const long long height = list.maxY() + 1;
  for (const DisplayItem& item : list.items()) {
    if (item.kind != DisplayItem::Kind::kText) continue;
    std::string_view text = item.text;
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Leading blanks only moved the text right; its middle row decides the line.
    const long long x = item.x1 + 8 * static_cast<long long>(first);
    const long long y = item.y1 + 4;
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    layer.place(text, static_cast<int>(x * columns / width), static_cast<int>(y * rows / height));
  }
  return layer;
}

}  // namespace

std::vector<std::string> RenderCharacters(const DisplayList& list, int columns, int rows,
                                          CharacterStyle style) {
  const DotCell cell = DotsPerCell(style);
  const Framebuffer dots = RasteriseLines(list, columns * cell.width, rows * cell.height);
  const TextLayer texts = PlaceTexts(list, columns, rows);
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      if (row == rows - 1 && column == columns - 1) {
        line += ' ';
      } else if (const char c = texts.at(column, row); c != '\0') {
        line += c;
      } else {
        AppendDots(line, dots, column, row, style);
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace platform::graphics
