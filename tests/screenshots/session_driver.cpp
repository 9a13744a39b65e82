// Runs a program in a pseudo-terminal inside the terminal this driver runs in, and
// plays a script of keys into it, as a user at the keyboard would. Everything the
// program writes goes to the real terminal, and the terminal's answers to its
// queries go back to the program. The program runs as the end-to-end tests run
// it (e2e::Session), with the real terminal's name and size. Used by
// scripts/graph-screenshots.sh.
//
//   session_driver SCRIPT PROGRAM [ARGS...]   (SCRIPT: one command a line)
//     wait TEXT      until TEXT has appeared in the program's output, escape
//                    sequences left out, since the last wait
//     waitraw TEXT   the same, in the raw output (\e, \r, \\ understood)
//     send KEYS      types KEYS (\e, \r understood), one write per key
//     shot NAME      creates NAME.ready in $SHOT_DIR, waits for NAME.done there
//     pause MS       lets the terminal show what it got
//     resize R C     asks the terminal to make its window R rows by C columns
//                    (xterm's window operation; the program sees the new size
//                    when the terminal has taken it)
// Exits with 0 after the script and the program's end, 1 on a timeout; the raw
// output is kept in $SHOT_DIR/output.raw.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.h"

namespace {

using namespace std::chrono_literals;

constexpr e2e::Timeout kWaitTimeout = 20s;
constexpr e2e::Timeout kShotTimeout = 60s;

std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'e' ? '\x1b' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A key: an escape sequence, a lone ESC or one character.
std::vector<std::string> Keys(std::string_view s) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t end = i + 1;
    if (s[i] == '\x1b' && i + 1 < s.size() && (s[i + 1] == '[' || s[i + 1] == 'O')) {
      end = i + 2;
      while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7e)) ++end;
      ++end;
    }
    keys.emplace_back(s.substr(i, end - i));
    i = end;
  }
  return keys;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// What the program wrote, raw and without escape sequences (CSI, string sequences
// such as images, two-byte escapes; line feeds kept), each with the place up to
// which the last wait found its text.
class Output {
 public:
  explicit Output(const std::string& copyPath) : copy_(copyPath, std::ios::binary) {}

  void add(std::string_view bytes) {
    raw_ += bytes;
    copy_ << bytes << std::flush;
    for (const char c : bytes) addPlain(c);
  }

  // Whether `text` stands after the mark; the session may look more than once
  // before it takes the screen as settled, so looking moves nothing.
  bool has(std::string_view text, bool inRaw) const {
    return (inRaw ? raw_ : plain_).find(text, inRaw ? rawMark_ : plainMark_) != std::string::npos;
  }
  // Moves the mark past the first `text` after it.
  void pass(std::string_view text, bool inRaw) {
    const std::string& stream = inRaw ? raw_ : plain_;
    std::size_t& mark = inRaw ? rawMark_ : plainMark_;
    const std::size_t at = stream.find(text, mark);
    if (at != std::string::npos) mark = at + text.size();
  }

 private:
  enum class State { kText, kEsc, kCsi, kString, kStringEsc };

  void addPlain(char c) {
    switch (state_) {
      case State::kText:
        if (c == '\x1b') {
          state_ = State::kEsc;
        } else if (c >= ' ' || c == '\n' || static_cast<unsigned char>(c) >= 0x80) {
          plain_ += c;
        }
        break;
      case State::kEsc:
        state_ = c == '[' ? State::kCsi : (c == 'P' || c == '_' || c == ']') ? State::kString : State::kText;
        break;
      case State::kCsi:
        if (c >= 0x40 && c <= 0x7e) state_ = State::kText;
        break;
      case State::kString:
        if (c == '\x1b') state_ = State::kStringEsc;
        if (c == '\a') state_ = State::kText;
        break;
      case State::kStringEsc:
        state_ = c == '\\' ? State::kText : State::kString;
        break;
    }
  }

  std::ofstream copy_;
  std::string raw_;
  std::string plain_;
  std::size_t rawMark_ = 0;
  std::size_t plainMark_ = 0;
  State state_ = State::kText;
};

volatile sig_atomic_t resized = 0;
void OnResize(int) { resized = 1; }

// The size of the terminal the driver runs in; 80 x 25 when it runs in none (as
// in the test run).
winsize RealTerminalSize() {
  winsize size{};
  if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    size = winsize{};
    size.ws_col = 80;
    size.ws_row = 25;
  }
  return size;
}

// Between two looks at the program's output: the real terminal's answers go to the
// program, and a new size of its window becomes the program's terminal's size,
// which sends the program its SIGWINCH.
void KeepUp(e2e::Session& session) {
  if (resized) {
    resized = 0;
    const winsize size = RealTerminalSize();
    session.resize(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel);
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN)) {
    char buffer[65536];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) session.sendRaw(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

void Pause(e2e::Session& session, e2e::Timeout time) {
  session.waitFor(
      [&] {
        KeepUp(session);
        return false;
      },
      time);
}

// Runs one line of the script; false on a timeout.
bool Run(e2e::Session& session, Output& output, const std::string& shotDir, const std::string& line) {
  const std::size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : Unescape(line.substr(space + 1));
  if (command == "wait" || command == "waitraw") {
    const bool inRaw = command == "waitraw";
    const bool found = session.waitFor(
        [&] {
          KeepUp(session);
          return output.has(arg, inRaw);
        },
        kWaitTimeout);
    if (found) output.pass(arg, inRaw);
    return found;
  }
  if (command == "send") {
    for (const std::string& key : Keys(arg)) {
      session.sendRaw(key);
      Pause(session, 30ms);
    }
  } else if (command == "pause") {
    Pause(session, e2e::Timeout(std::atoi(arg.c_str())));
  } else if (command == "resize") {
    const std::size_t gap = arg.find(' ');
    WriteAll(STDOUT_FILENO, "\x1b[8;" + arg.substr(0, gap) + ";" + arg.substr(gap + 1) + "t");
  } else if (command == "shot") {
    std::ofstream(shotDir + "/" + arg + ".ready").put('\n');
    const std::filesystem::path done = shotDir + "/" + arg + ".done";
    return session.waitFor(
        [&] {
          KeepUp(session);
          return std::filesystem::exists(done);
        },
        kShotTimeout);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: session_driver SCRIPT PROGRAM [ARGS...]\n";
    return 2;
  }
  const char* dir = std::getenv("SHOT_DIR");
  const std::string shotDir = dir ? dir : ".";
  Output output(shotDir + "/output.raw");
  std::ifstream script(argv[1]);

  termios saved{};
  const bool onTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (onTerminal) {
    termios rawMode = saved;
    ::cfmakeraw(&rawMode);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);
  }
  struct sigaction onResize {};
  onResize.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &onResize, nullptr);

  const winsize size = RealTerminalSize();
  e2e::Options options;
  options.columns = size.ws_col;
  options.rows = size.ws_row;
  options.pixelWidth = size.ws_xpixel;
  options.pixelHeight = size.ws_ypixel;
  if (const char* term = std::getenv("TERM")) options.set["TERM"] = term;
  // The program starts in a working folder of its own.
  options.program = std::filesystem::absolute(argv[2]).string();
  options.arguments.assign(argv + 3, argv + argc);
  options.answerQueries = false;
  options.onOutput = [&](std::string_view bytes) {
    output.add(bytes);
    WriteAll(STDOUT_FILENO, bytes);
  };

  int status = 0;
  {
    e2e::Session session(options);
    std::string line;
    while (status == 0 && std::getline(script, line)) {
      if (!Run(session, output, shotDir, line)) {
        std::cerr << "session_driver: timed out at: " << line << "\n";
        status = 1;
      }
    }
    session.waitForExit(2s);
  }
  if (onTerminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return status;
}
