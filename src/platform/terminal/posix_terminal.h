// The terminal device itself: raw mode on /dev/tty, the alternate screen, the
// signals that concern a full-screen program, and giving everything back exactly
// as it was found on every way out, a crash included.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/error/system_error.h"
#include "platform/graphics/terminal_link.h"

namespace platform::terminal {

// Thrown when the terminal went away (hung up, closed): the program cannot go on.
// Deliberately not a std::exception, so that no screen's error handling swallows it.
struct TerminalLost {};

class PosixTerminal {
 public:
  PosixTerminal() = default;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;
  ~PosixTerminal() { close(); }

  // Opens /dev/tty, records its modes, enters raw mode and the alternate screen
  // and installs the signal handlers. Standard input must be a terminal.
  // `alternateScreen`: false for a terminal without one, whose screen is then
  // cleared when the program leaves it. False, with error(), when there is no
  // terminal to take.
  bool open(bool alternateScreen);
  const error::SystemError& error() const { return error_; }
  // Leaves the alternate screen and restores the recorded modes; then the signal
  // handlers are removed. Safe to call twice.
  void close();
  bool isOpen() const { return fd_ >= 0; }

  graphics::TerminalLink::Size size() const;

  // Writes all bytes; throws TerminalLost when the terminal is gone.
  void write(std::string_view bytes);

  enum class Event { kInput, kTimeout, kResized, kResumed };
  // Waits for input or for a resize or resume, at most `timeout` (forever when
  // empty). Input is appended to `input`. Throws TerminalLost on hang-up.
  Event wait(std::optional<std::chrono::milliseconds> timeout, std::string& input);

  // Raw mode again, after the user's shell had the terminal (resume from Ctrl-Z).
  void reenter();

 private:
  int fd_ = -1;
  error::SystemError error_;
};

// Writes the text to standard output, all of it or what a reader takes: one that
// has gone (a pipe closed early) loses the text but never ends the program.
void WriteToStandardOutput(std::string_view text);

}  // namespace platform::terminal
