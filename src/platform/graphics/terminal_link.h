// What the graphics layer needs of the terminal the program runs in: its size,
// what it can show, a way to send bytes and to read the answers to queries, and a
// way to keep the text screen from being drawn over an image.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace platform::graphics {

class TerminalLink {
 public:
  struct Size {
    int columns = 80;
    int rows = 25;
    int pixelWidth = 0;  // 0 when the terminal does not report it
    int pixelHeight = 0;
  };
  using Clock = std::chrono::steady_clock;

  virtual ~TerminalLink() = default;

  virtual Size size() const = 0;
  // The locale shows UTF-8 (braille and box characters are possible).
  virtual bool utf8() const = 0;
  // The Linux virtual console (TERM=linux): no braille in its font.
  virtual bool linuxConsole() const = 0;
  // Running inside tmux: queries and images need its passthrough wrapping.
  virtual bool insideTmux() const = 0;

  // Sends bytes to the terminal at once.
  virtual void send(std::string_view bytes) = 0;
  // Reads what the terminal sends until `complete` accepts what has arrived so far
  // or the deadline passes; never blocks past the deadline.
  virtual std::string receive(Clock::time_point deadline,
                              const std::function<bool(std::string_view)>& complete) = 0;
  // Bytes received while waiting for an answer that the user typed: they go to the
  // key reads, in order, before anything typed later.
  virtual void keepAsKeys(std::string_view bytes) = 0;

  // While an image is shown the text screen is not drawn; when it is taken away
  // the terminal is cleared and the text screen drawn again whole.
  virtual void setGraphicsShown(bool shown) = 0;
  // While an image is shown, `redraw` is called whenever the terminal has to be
  // drawn again: after a resize, or when the program continues after Ctrl-Z.
  virtual void setGraphicsRedraw(std::function<void()> redraw) { (void)redraw; }
  // How often the window has changed size (a change of font included) or the
  // program has continued after Ctrl-Z: after each, what the terminal answered
  // about its pixels may no longer hold.
  virtual int resizes() const { return 0; }
};

}  // namespace platform::graphics
