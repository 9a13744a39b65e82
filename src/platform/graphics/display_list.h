// The graphics screen as drawn: lines and 8 x 8 texts in the pixel coordinates of
// the mode in use, kept in drawing order. Every display backend redraws this list at
// its own resolution, so that a one-pixel line stays a visible line in each of them.
// Pure: no I/O.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"

namespace platform::graphics {

struct DisplayItem {
  enum class Kind { kLine, kText };
  Kind kind = Kind::kLine;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a text uses x1, y1 as its top-left corner
  std::string text;                    // printable ASCII for texts
};

class DisplayList {
 public:
  // A clear screen of the mode with these maximum coordinates.
  void reset(int maxX, int maxY);

  void addLine(int x1, int y1, int x2, int y2);
  void addText(int x, int y, std::string_view text);

  int maxX() const { return maxX_; }
  int maxY() const { return maxY_; }
  const std::vector<DisplayItem>& items() const { return items_; }

 private:
  int maxX_ = 639;
  int maxY_ = 479;
  std::vector<DisplayItem> items_;
};

// A graphics screen that only keeps its display list, in a fixed mode: for tests and
// for anything that wants the drawing without a terminal.
class DisplayListGraphics : public Graphics {
 public:
  DisplayListGraphics(int maxX, int maxY) : maxX_(maxX), maxY_(maxY) { list_.reset(maxX, maxY); }

  std::string registerDriver(std::string_view) override { return {}; }
  void enterGraphicsMode() override {
    list_.reset(maxX_, maxY_);
    inGraphics_ = true;
  }
  int maxX() const override { return maxX_; }
  int maxY() const override { return maxY_; }
  void line(int x1, int y1, int x2, int y2) override { list_.addLine(x1, y1, x2, y2); }
  void outTextXY(int x, int y, std::string_view text) override { list_.addText(x, y, text); }
  void leaveGraphicsMode() override { inGraphics_ = false; }

  const DisplayList& list() const { return list_; }
  bool inGraphics() const { return inGraphics_; }

 private:
  int maxX_;
  int maxY_;
  bool inGraphics_ = false;
  DisplayList list_;
};

}  // namespace platform::graphics
