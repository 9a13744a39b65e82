// The PC text screen as the program sees it: 80 x 25 cells, each a code-page-437
// character with a text colour (0-15) and a background colour (0-7), one current
// window with its cursor, and the PC console's rules for writing into it.
// Pure: no I/O; the terminal backend shows it, tests read it cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::console {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A window: columns and rows of the screen, counted from 1, all four included.
struct Rect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen();

  // Makes the rectangle the current window with the cursor at its top-left corner.
  // A rectangle that is empty or reaches outside the screen is ignored.
  void setWindow(int left, int top, int right, int bottom);
  const Rect& window() const { return window_; }

  void setTextColor(int colour) { fg_ = static_cast<std::uint8_t>(colour & 15); }
  // The background keeps only the low three bits of what is asked for.
  void setBackground(int colour) { bg_ = static_cast<std::uint8_t>(colour & 7); }
  int textColor() const { return fg_; }
  int background() const { return bg_; }

  // Fills the current window with blanks in the current background colour.
  void clearWindow();

  // Writes at the cursor. Printable characters are placed and the cursor moves on;
  // a full row moves it to the next row at once, scrolling at the window's bottom.
  // CR returns to the window's first column, LF moves one row down (scrolling),
  // BS moves one column left within the row, BEL is ignored.
  void put(std::uint8_t ch);
  void write(std::string_view cp437);
  // A line end: column 1 of the next row, or a scroll on the window's last row.
  void lineEnd();

  // Cursor in screen coordinates (1-based).
  int cursorColumn() const { return window_.left + cx_; }
  int cursorRow() const { return window_.top + cy_; }
  // Places the cursor inside the current window (window-relative, 1-based);
  // positions outside the window are ignored.
  void gotoXY(int x, int y);

  const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
  // The characters of one screen row (80 bytes, code page 437).
  std::string rowText(int row) const;
  // `length` characters of a row from `column` on.
  std::string text(int column, int row, int length) const;

  // Back to the start-up state: blank, light grey on black, whole screen current.
  void reset();

  // The cells only; compared as bytes, for a key wait compares whole screens.
  friend bool operator==(const Screen& a, const Screen& b) {
    static_assert(sizeof(Cell) == 3, "a cell is its three bytes, without padding");
    return std::memcmp(a.cells_.data(), b.cells_.data(), sizeof a.cells_) == 0;
  }

 private:
  static int index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  int width() const { return window_.right - window_.left + 1; }
  int height() const { return window_.bottom - window_.top + 1; }
  void nextRow();
  void scrollUp();

  std::array<Cell, kColumns * kRows> cells_{};
  Rect window_{};
  int cx_ = 0;  // cursor, window-relative, 0-based
  int cy_ = 0;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
};

}  // namespace platform::console
