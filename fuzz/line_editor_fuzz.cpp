// Any sequence of key characters typed into a line: the editor never writes
// outside its window, never holds more than 126 characters, and keeps only
// characters from 32 up.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  platform::console::Screen screen;
  // The first four bytes choose the window the line is typed in.
  const int left = 1 + data[0] % 80;
  const int top = 1 + data[1] % 25;
  const int right = left + data[2] % (81 - left);
  const int bottom = top + data[3] % (26 - top);
  screen.setWindow(left, top, right, bottom);
  const platform::console::Screen before = screen;
  std::optional<platform::console::LineEditor> editor(std::in_place, screen);
  for (std::size_t i = 4; i < size; ++i) {
    const bool ended = editor->feed(data[i]);
    if (editor->text().size() > platform::console::Console::kLineCapacity) std::abort();
    for (char c : editor->text()) {
      if (static_cast<std::uint8_t>(c) < 32) std::abort();
    }
    if (screen.cursorColumn() < left || screen.cursorColumn() > right ||
        screen.cursorRow() < top || screen.cursorRow() > bottom) {
      std::abort();
    }
    if (ended) editor.emplace(screen);
  }
  for (int row = 1; row <= platform::console::Screen::kRows; ++row) {
    for (int col = 1; col <= platform::console::Screen::kColumns; ++col) {
      const bool inside = col >= left && col <= right && row >= top && row <= bottom;
      if (!inside && !(screen.cell(col, row) == before.cell(col, row))) std::abort();
    }
  }
  return 0;
}
