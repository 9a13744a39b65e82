#include "platform/console/console.h"

namespace platform::console {

std::uint8_t Console::readKey() {
  if (!keyWaiting()) present();
  return nextKey();
}

std::string Console::readLine() {
  LineEditor editor(screen_);
  for (;;) {
    // The rest of a long paste goes at once, not key by key.
    if (editor.full()) dropWaitingCharacters();
    const std::uint8_t key = readKey();
    if (key == 0) {
      readKey();  // a key without a character has no meaning in a typed line
      continue;
    }
    if (editor.feed(key)) return editor.text();
  }
}

void Console::setTextMode(std::uint16_t) { screen_.reset(); }

bool LineEditor::feed(std::uint8_t key) {
  switch (key) {
    case kEnter:
      screen_.lineEnd();
      return true;
    case kBackspace:
      if (!text_.empty()) eraseLast();
      return false;
    case kEsc:
      while (!text_.empty()) eraseLast();
      return false;
    default:
      break;
  }
  if (key >= 32 && !full()) {
    text_.push_back(static_cast<char>(key));
    screen_.put(key);
  }
  return false;
}

// Takes the last character back off the screen, also across a wrapped row.
void LineEditor::eraseLast() {
  text_.pop_back();
  const Rect& w = screen_.window();
  int x = screen_.cursorColumn() - w.left + 1;
  int y = screen_.cursorRow() - w.top + 1;
  if (x > 1) {
    --x;
  } else if (y > 1) {
    x = w.right - w.left + 1;
    --y;
  } else {
    return;  // the start of the line has scrolled out of the window
  }
  screen_.gotoXY(x, y);
  screen_.put(' ');
  screen_.gotoXY(x, y);
}

}  // namespace platform::console
