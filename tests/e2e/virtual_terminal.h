// A terminal in memory (libvterm) that shows what a program wrote to it, read
// back cell by cell in the PC's terms: the character as text and as its code-page
// -437 byte, the text and background colour as PC colour numbers (0-15, 0-7).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct ScreenCell {
  std::string text;          // the character as UTF-8 ("" shows as a blank)
  std::uint8_t cp437 = ' ';  // its code-page-437 byte ('?' when it has none)
  int fg = 7;                // PC text colour 0-15
  int bg = 0;                // PC background colour 0-7
  bool bold = false;
  bool reverse = false;
};

class VirtualTerminal {
 public:
  VirtualTerminal(int columns, int rows);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  // Bytes the program wrote to its terminal, as one read brought them: a UTF-8
  // character cut off at their end is held back until the next read completes it.
  void feed(std::string_view bytes);
  // Where the terminal's answers to queries (device attributes and the like) go.
  void onReply(std::function<void(std::string_view)> reply) { reply_ = std::move(reply); }
  void resize(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Columns and rows counted from 1. Colours follow the PC's rules back from ANSI:
  // red and blue bits swapped, SGR 90-97 or bold 30-37 as 8-15, the terminal's
  // default colours as light grey on black, reverse video swapping the two.
  ScreenCell cell(int column, int row) const;
  // The row's characters as UTF-8, every column (blanks included).
  std::string rowText(int row) const;
  // Every row, numbered, for failure messages.
  std::string dump() const;

  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool altScreen() const { return altScreen_; }

 private:
  friend struct VirtualTerminalCallbacks;

  VTerm* vt_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  std::function<void(std::string_view)> reply_;
  std::string heldBack_;  // the start of a character whose rest has not come yet
};

}  // namespace e2e
