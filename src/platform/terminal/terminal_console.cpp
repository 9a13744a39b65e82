#include "platform/terminal/terminal_console.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>

#include "platform/console/cp437.h"

namespace platform::terminal {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The locale's character set shows UTF-8 (the process's own locale is left as it was).
bool LocaleIsUtf8() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

TerminalKind KindOfTerminal(const char* term, const char* noColor) {
  const std::string_view t = term ? term : "";
  const bool mono = (noColor && *noColor) || t.empty() || t == "dumb" || StartsWith(t, "vt52") ||
                    StartsWith(t, "vt100") || StartsWith(t, "vt102") || StartsWith(t, "vt220");
  if (mono) return {console::kMonoTextMode, console::ColourDepth::kNone};
  const bool eight = t == "linux" || StartsWith(t, "linux-") || t == "ansi" || t == "cons25" || t == "sun" ||
                     t == "pcansi" || EndsWith(t, "-8color");
  return {console::kColourTextMode, eight ? console::ColourDepth::kEight : console::ColourDepth::kSixteen};
}

TerminalConsole::TerminalConsole() : start_(std::chrono::steady_clock::now()) {}

TerminalConsole::~TerminalConsole() { close(); }

bool TerminalConsole::open() {
  const char* term = std::getenv("TERM");
  const TerminalKind kind = KindOfTerminal(term, std::getenv("NO_COLOR"));
  textMode_ = kind.textMode;
  caps_.colours = kind.colours;
  caps_.utf8 = LocaleIsUtf8();
  decoder_ = console::KeyDecoder(caps_.utf8);
  linuxConsole_ = term && std::strcmp(term, "linux") == 0;
  const char* tmux = std::getenv("TMUX");
  insideTmux_ = tmux && *tmux;
  if (!terminal_.open(!linuxConsole_)) return false;
  refreshSize();
  flushed_.reset();
  return true;
}

void TerminalConsole::close() {
  if (!terminal_.isOpen()) return;
  terminal_.close();
  // The rows above the cursor are what the program said last ("Program
  // terminated"); the user's shell shows them after the program.
  std::string out;
  for (int row = 1; row < screen().cursorRow(); ++row) {
    out += console::Cp437ToUtf8(TrimRight(screen().rowText(row)));
    out += '\n';
  }
  if (!out.empty()) WriteToStandardOutput(out);
}

console::KeyDecoder::Millis TerminalConsole::now() const {
  return std::chrono::duration_cast<console::KeyDecoder::Millis>(std::chrono::steady_clock::now() - start_);
}

bool TerminalConsole::tooSmall() const {
  // A terminal that reports no size at all is taken to be large enough.
  if (size_.columns == 0 && size_.rows == 0) return false;
  return size_.columns < console::Screen::kColumns || size_.rows < console::kFewestRows;
}

void TerminalConsole::refreshSize() {
  size_ = terminal_.size();
  ++resizes_;
  tooSmallShown_ = false;
  flushed_.reset();
  graphicsStale_ = true;
}

void TerminalConsole::redrawAll() { flushed_.reset(); }

void TerminalConsole::showTooSmall() {
  if (tooSmallShown_) return;
  // Drawn as one frame, like the screen.
  std::string out = std::string(console::kBeginFrame) + "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
  out += "The terminal is too small.\r\n";
  out += "It is " + std::to_string(size_.columns) + " x " + std::to_string(size_.rows) + "; ZORVANE needs " +
         std::to_string(console::Screen::kColumns) + " x " + std::to_string(console::kFewestRows) + ".\r\n";
  out += "Make the window larger to go on.\x1b[?25h";
  out += console::kEndFrame;
  terminal_.write(out);
  tooSmallShown_ = true;
  flushed_.reset();
}

void TerminalConsole::present() {
  if (!terminal_.isOpen()) return;
  if (tooSmall()) {
    showTooSmall();
    return;
  }
  if (graphicsShown_) {
    // Drawing the graph again asks the terminal about its new size; a resize that
    // arrives meanwhile makes that picture stale in turn.
    while (graphicsStale_ && redrawGraphics_) {
      graphicsStale_ = false;
      redrawGraphics_();
    }
    graphicsStale_ = false;
    return;
  }
  // A terminal that reports no size is taken to be as large as the screen; a
  // larger one shows the screen's rows.
  const int rows = size_.rows > 0 ? size_.rows : console::Screen::kRows;
  const std::string bytes = console::RenderScreen(screen(), flushed_ ? &*flushed_ : nullptr, caps_, rows);
  if (!bytes.empty()) terminal_.write(bytes);
  flushed_ = screen();
}

std::uint8_t TerminalConsole::nextKey() {
  for (;;) {
    if (tooSmall()) decoder_.dropKeys();  // typed blind: not taken
    if (decoder_.hasKey()) return decoder_.takeKey();
    std::string input;
    switch (terminal_.wait(decoder_.settleIn(now()), input)) {
      case PosixTerminal::Event::kInput:
        decoder_.feed(input, now());
        break;
      case PosixTerminal::Event::kTimeout:
        decoder_.idle(now());
        break;
      case PosixTerminal::Event::kResumed:
        terminal_.reenter();
        refreshSize();
        present();
        break;
      case PosixTerminal::Event::kResized:
        refreshSize();
        present();
        break;
    }
  }
}

void TerminalConsole::send(std::string_view bytes) { terminal_.write(bytes); }

std::string TerminalConsole::receive(Clock::time_point deadline,
                                     const std::function<bool(std::string_view)>& complete) {
  std::string received;
  for (;;) {
    if (complete(received)) return received;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return received;
    switch (terminal_.wait(left, received)) {
      case PosixTerminal::Event::kTimeout:
        return received;
      case PosixTerminal::Event::kResized:
      case PosixTerminal::Event::kResumed:
        refreshSize();  // drawn again at the next key wait
        break;
      case PosixTerminal::Event::kInput:
        break;
    }
  }
}

void TerminalConsole::keepAsKeys(std::string_view bytes) { decoder_.feed(bytes, now()); }

void TerminalConsole::setGraphicsShown(bool shown) {
  graphicsShown_ = shown;
  graphicsStale_ = false;
  if (!shown) {
    redrawGraphics_ = nullptr;
    redrawAll();
  }
}

void TerminalConsole::setGraphicsRedraw(std::function<void()> redraw) { redrawGraphics_ = std::move(redraw); }

}  // namespace platform::terminal
