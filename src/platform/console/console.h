// The text console every screen routine is written against: the screen model, one
// key at a time as the PC keyboard delivers it, and typed lines with echo.
// The terminal backend and the scripted test console differ only in where the keys
// come from and where the screen goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/screen.h"

namespace platform::console {

// Text modes as the PC reports them.
inline constexpr std::uint16_t kColourTextMode = 3;
inline constexpr std::uint16_t kMonoTextMode = 7;

// Extended keys arrive as code 0 and then one of these scan codes.
namespace scan {
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
}  // namespace scan

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBackspace = 8;

class Console {
 public:
  static constexpr std::size_t kLineCapacity = 126;

  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  void write(std::string_view cp437) { screen_.write(cp437); }
  void lineEnd() { screen_.lineEnd(); }
  void writeLine(std::string_view cp437 = {}) {
    screen_.write(cp437);
    screen_.lineEnd();
  }

  // One key press without echo: one character; a key without a character gives
  // code 0 on this read and its scan code on the next. The screen is shown first
  // unless a key typed ahead is already waiting: the user sees it when the
  // program waits, and a paste is not drawn once for every character.
  std::uint8_t readKey();

  // A typed line with echo at the cursor: printable characters are added while the
  // line holds fewer than 126, Backspace removes the last one, Esc removes all,
  // Enter ends the line and moves to column 1 of the next row.
  std::string readLine();

  // The display's text mode as found at start-up: 3 colour, 7 monochrome.
  virtual std::uint16_t textMode() const { return kColourTextMode; }
  // Sets a text mode: clears the whole screen, makes it the current window and
  // restores the start-up colours.
  virtual void setTextMode(std::uint16_t mode);

  // Shows the screen as it stands now; called before every wait for a key.
  virtual void present() {}

 protected:
  // Blocks for the next key character from the keyboard.
  virtual std::uint8_t nextKey() = 0;
  // A key has arrived that nextKey() delivers without waiting.
  virtual bool keyWaiting() const { return false; }
  // Drops the keys waiting that have a character (code 32 and above), up to the
  // first that has none: a full typed line would ignore each of them anyway.
  virtual void dropWaitingCharacters() {}

 private:
  Screen screen_;
};

// The typed-line editor on the screen model, one key at a time. Pure.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen, std::size_t capacity = Console::kLineCapacity)
      : screen_(screen), capacity_(capacity) {}
  // Takes one key character; true once Enter has ended the line.
  bool feed(std::uint8_t key);
  const std::string& text() const { return text_; }
  // No further character enters the line.
  bool full() const { return text_.size() >= capacity_; }

 private:
  void eraseLast();

  Screen& screen_;
  std::size_t capacity_;
  std::string text_;
};

}  // namespace platform::console
