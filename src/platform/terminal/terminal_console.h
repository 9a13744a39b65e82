// The console on a real terminal: the screen model shown through the diff
// renderer, keys read from the terminal through the key decoder, and what the
// graphics layer needs of the terminal (TerminalLink).
//
// The screen is written out only when the program waits for a key (present()).
// A terminal of 24 rows shows the 25-row screen without its last row (see
// RenderScreen); one smaller than 80 x 24 shows a "too small" notice instead, and the
// program waits until the window is large enough. Resizes and a resume after
// Ctrl-Z draw the whole screen again.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/console/key_decoder.h"
#include "platform/console/renderer.h"
#include "platform/graphics/terminal_link.h"
#include "platform/terminal/posix_terminal.h"

namespace platform::terminal {

class TerminalConsole : public console::Console, public graphics::TerminalLink {
 public:
  TerminalConsole();
  ~TerminalConsole() override;

  // Takes over the terminal; false, with error(), when there is none to take.
  bool open();
  const error::SystemError& error() const { return terminal_.error(); }
  // Gives the terminal back as it was found and prints what the last screen said
  // above the cursor, so that the user's shell shows the program's last words.
  void close();

  std::uint16_t textMode() const override { return textMode_; }
  // Draws the screen model through the diff renderer: only what changed since the
  // last time. Draws nothing while an image is shown.
  void present() override;

  // TerminalLink
  // The terminal's size now (a resize not yet handled included).
  Size size() const override { return terminal_.size(); }
  bool utf8() const override { return caps_.utf8; }
  bool linuxConsole() const override { return linuxConsole_; }
  bool insideTmux() const override { return insideTmux_; }
  void send(std::string_view bytes) override;
  std::string receive(Clock::time_point deadline,
                      const std::function<bool(std::string_view)>& complete) override;
  void keepAsKeys(std::string_view bytes) override;
  void setGraphicsShown(bool shown) override;
  void setGraphicsRedraw(std::function<void()> redraw) override;
  int resizes() const override { return resizes_; }

 protected:
  std::uint8_t nextKey() override;
  // Not while the terminal is too small: its keys are dropped, and the notice has
  // to be shown before the wait.
  bool keyWaiting() const override { return decoder_.hasKey() && !tooSmall(); }
  void dropWaitingCharacters() override { decoder_.dropCharacters(); }

 private:
  bool tooSmall() const;
  void showTooSmall();
  void refreshSize();
  void redrawAll();
  console::KeyDecoder::Millis now() const;

  PosixTerminal terminal_;
  console::TerminalCapabilities caps_;
  console::KeyDecoder decoder_;
  std::optional<console::Screen> flushed_;  // what the terminal shows; empty when unknown
  Size size_;
  std::uint16_t textMode_ = console::kColourTextMode;
  bool linuxConsole_ = false;
  bool insideTmux_ = false;
  bool graphicsShown_ = false;
  bool graphicsStale_ = false;  // the image has to be sent again
  std::function<void()> redrawGraphics_;
  int resizes_ = 0;
  bool tooSmallShown_ = false;
  std::chrono::steady_clock::time_point start_;
};

// The text mode and colours of the terminal the program starts in, from the
// environment. Monochrome (7) when NO_COLOR is set and not empty, or TERM is
// unset, empty, "dumb", or one of the DEC terminals without colour (vt52, vt100,
// vt102, vt220 and their variants); otherwise colour (3). Colour terminals get
// eight colours (bright text as bold) when TERM names one known to lack SGR
// 90-97 (the Linux console, "ansi", "cons25", "sun", "pcansi" and "*-8color"),
// sixteen otherwise.
struct TerminalKind {
  std::uint16_t textMode;
  console::ColourDepth colours;
};
TerminalKind KindOfTerminal(const char* term, const char* noColor);

}  // namespace platform::terminal
