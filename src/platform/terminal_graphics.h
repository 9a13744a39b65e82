// The graphics screen on a real terminal. (Placeholder: replaced by the graphics layer.)
#pragma once

#include "platform/graphics.h"

namespace platform {

class TerminalGraphics : public Graphics {
 public:
  std::string registerDriver(std::string_view) override { return {}; }
  void enterGraphicsMode() override {}
  int maxX() const override { return 639; }
  int maxY() const override { return 479; }
  void line(int, int, int, int) override {}
  void outTextXY(int, int, std::string_view) override {}
  void leaveGraphicsMode() override {}
};

}  // namespace platform
