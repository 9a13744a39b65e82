// The graphics screen on the terminal the program runs in. The plots draw into a
// display list; when the picture is complete it goes to the terminal in the best
// form the terminal takes, found at the first graph and again after each resize: a
// kitty image, a sixel image, or characters. Leaving graphics mode gives the text
// screen back.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/display_list.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_detect.h"
#include "platform/graphics/kitty.h"
#include "platform/graphics/terminal_link.h"

namespace platform::graphics {

class TerminalGraphics : public Graphics {
 public:
  // Called when drawing is asked for without graphics mode (no display driver was
  // registered): it must not return. The default writes the message and ends the
  // program with exit code 1.
  using FailureHandler = std::function<void(std::string_view message)>;

  static constexpr std::chrono::milliseconds kDetectionTimeout{500};

  explicit TerminalGraphics(TerminalLink& link, FailureHandler onFailure = {});

  std::string registerDriver(std::string_view name) override;
  void enterGraphicsMode() override;
  int maxX() const override;
  int maxY() const override;
  void line(int x1, int y1, int x2, int y2) override;
  void outTextXY(int x, int y, std::string_view text) override;
  void present() override;
  void leaveGraphicsMode() override;

  const DisplayList& list() const { return list_; }
  const DisplayChoice& choice() const { return choice_; }

 private:
  std::vector<GraphicsMode> offeredModes() const;
  void requireGraphics() const;
  void askIfStale();
  void redraw();
  const Framebuffer& image();
  // The graph as the terminal gets it; `replacing`: over the picture shown before.
  std::string picture(bool replacing);

  TerminalLink& link_;
  FailureHandler onFailure_;
  std::vector<std::string> drivers_;
  bool detected_ = false;
  int answersAtResize_ = 0;  // the link's count of resizes when the answers came
  TerminalReplies replies_;
  DisplayChoice choice_;
  bool inGraphics_ = false;
  bool shown_ = false;
  DisplayList list_;
  // The image and the PNG encoder's memory, kept from one graph to the next so
  // that a graph touches no fresh memory.
  Framebuffer frame_{0, 0};
  Framebuffer modeFrame_{0, 0};  // the picture at the mode's own size, before the zoom
  PngEncoder png_;
};

}  // namespace platform::graphics
