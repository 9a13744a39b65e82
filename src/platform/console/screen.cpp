#include "platform/console/screen.h"

#include <algorithm>

namespace platform::console {

Screen::Screen() { reset(); }

void Screen::reset() {
  cells_.fill(Cell{});
  window_ = Rect{};
  cx_ = cy_ = 0;
  fg_ = 7;
  bg_ = 0;
}

void Screen::setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) {
    return;
  }
  window_ = Rect{left, top, right, bottom};
  cx_ = cy_ = 0;
}

void Screen::clearWindow() {
  const Cell blank{' ', fg_, bg_};
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      cells_[index(column, row)] = blank;
    }
  }
  cx_ = cy_ = 0;
}

void Screen::scrollUp() {
  for (int row = window_.top; row < window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      cells_[index(column, row)] = cells_[index(column, row + 1)];
    }
  }
  const Cell blank{' ', fg_, bg_};
  for (int column = window_.left; column <= window_.right; ++column) {
    cells_[index(column, window_.bottom)] = blank;
  }
}

void Screen::nextRow() {
  if (cy_ + 1 >= height()) {
    scrollUp();
  } else {
    ++cy_;
  }
}

void Screen::put(std::uint8_t ch) {
  switch (ch) {
    case '\r':
      cx_ = 0;
      return;
    case '\n':
      nextRow();
      return;
    case '\b':
      if (cx_ > 0) --cx_;
      return;
    case '\a':
      return;
    default:
      break;
  }
  cells_[index(window_.left + cx_, window_.top + cy_)] = Cell{ch, fg_, bg_};
  if (++cx_ >= width()) {
    cx_ = 0;
    nextRow();
  }
}

void Screen::write(std::string_view cp437) {
  for (char c : cp437) put(static_cast<std::uint8_t>(c));
}

void Screen::lineEnd() {
  cx_ = 0;
  nextRow();
}

void Screen::gotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > width() || y > height()) return;
  cx_ = x - 1;
  cy_ = y - 1;
}

std::string Screen::rowText(int row) const { return text(1, row, kColumns); }

std::string Screen::text(int column, int row, int length) const {
  std::string out;
  const int end = std::min(kColumns, column + length - 1);
  for (int c = column; c <= end; ++c) out.push_back(static_cast<char>(cells_[index(c, row)].ch));
  return out;
}

}  // namespace platform::console
