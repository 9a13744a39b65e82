/*
 * Collects lines and texts in the order they are added, until reset() empties the list.
 */
#include "platform/graphics/display_list.h"

namespace platform::graphics {

void DisplayList::reset(int maxX, int maxY) {
  maxX_ = maxX;
  maxY_ = maxY;
  items_.clear();
}

void DisplayList::addLine(int x1, int y1, int x2, int y2) {
  items_.push_back({DisplayItem::Kind::kLine, x1, y1, x2, y2, {}});
}

void DisplayList::addText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  // The second corner repeats the first: a text's extent is not stored.
  items_.push_back({DisplayItem::Kind::kText, x, y, x, y, std::string(text)});
}

}  // namespace platform::graphics
