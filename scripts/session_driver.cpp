// Runs a program in a pseudo-terminal inside the terminal this driver runs in, and
// plays a script of keys into it, as a user at the keyboard would. Everything the
// program writes goes to the real terminal, and the terminal's answers to its
// queries go back to the program. Used by graph-screenshots.sh.
//
//   session_driver SCRIPT PROGRAM   (SCRIPT: one command a line)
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
#include <signal.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int master = -1;
std::string raw;    // everything the program wrote
std::string plain;  // the same without escape sequences
std::size_t rawMark = 0;
std::size_t plainMark = 0;
std::string shotDir = ".";
std::ofstream rawCopy;

std::string Unescape(const std::string& s) {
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

// Appends output to the plain text: escape sequences (CSI, string sequences such
// as images, two-byte escapes) are left out, line feeds kept.
void AddPlain(const std::string& bytes) {
  static enum { kText, kEsc, kCsi, kString, kStringEsc } state = kText;
  for (const char c : bytes) {
    switch (state) {
      case kText:
        if (c == '\x1b') state = kEsc;
        else if (c >= ' ' || c == '\n' || static_cast<unsigned char>(c) >= 0x80) plain += c;
        break;
      case kEsc:
        state = (c == '[') ? kCsi : (c == 'P' || c == '_' || c == ']') ? kString : kText;
        break;
      case kCsi:
        if (c >= 0x40 && c <= 0x7e) state = kText;
        break;
      case kString:
        if (c == '\x1b') state = kStringEsc;
        else if (c == '\a') state = kText;
        break;
      case kStringEsc:
        state = c == '\\' ? kText : kString;
        break;
    }
  }
}

volatile sig_atomic_t resized = 0;
void OnResize(int) { resized = 1; }

// The terminal's window changed size: the program's terminal takes the same size,
// which sends the program its SIGWINCH.
void PassOnSize() {
  resized = 0;
  winsize size{};
  if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0) ::ioctl(master, TIOCSWINSZ, &size);
}

// Moves bytes both ways for up to `ms` milliseconds; false once the program ended.
bool Pump(int ms) {
  if (resized) PassOnSize();
  pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  if (::poll(fds, 2, ms) <= 0) return true;
  char buf[65536];
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return false;
    const std::string bytes(buf, static_cast<std::size_t>(n));
    raw += bytes;
    rawCopy << bytes << std::flush;
    AddPlain(bytes);
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t w = ::write(STDOUT_FILENO, bytes.data() + at, bytes.size() - at);
      if (w <= 0) break;
      at += static_cast<std::size_t>(w);
    }
  }
  if (fds[1].revents & POLLIN) {
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) (void)!::write(master, buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool WaitFor(const std::string& text, bool inRaw) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const std::string& stream = inRaw ? raw : plain;
    std::size_t& mark = inRaw ? rawMark : plainMark;
    const std::size_t at = stream.find(text, mark);
    if (at != std::string::npos) {
      mark = at + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline || !Pump(50)) return false;
  }
}

// A key: an escape sequence, a lone ESC or one character.
std::vector<std::string> Keys(const std::string& s) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t end = i + 1;
    if (s[i] == '\x1b' && i + 1 < s.size() && (s[i + 1] == '[' || s[i + 1] == 'O')) {
      end = i + 2;
      while (end < s.size() && !(s[end] >= 0x40 && s[end] <= 0x7e)) ++end;
      ++end;
    }
    keys.push_back(s.substr(i, end - i));
    i = end;
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: session_driver SCRIPT PROGRAM [ARGS...]\n";
    return 2;
  }
  if (const char* dir = std::getenv("SHOT_DIR")) shotDir = dir;
  rawCopy.open(shotDir + "/output.raw", std::ios::binary);
  std::ifstream script(argv[1]);

  winsize size{};
  ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  termios saved{};
  ::tcgetattr(STDIN_FILENO, &saved);
  termios rawMode = saved;
  ::cfmakeraw(&rawMode);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);

  struct sigaction onResize {};
  onResize.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &onResize, nullptr);
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    std::perror("exec");
    std::_Exit(127);
  }

  int status = 0;
  std::string line;
  while (status == 0 && std::getline(script, line)) {
    const std::size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : Unescape(line.substr(space + 1));
    if (command == "wait" || command == "waitraw") {
      if (!WaitFor(arg, command == "waitraw")) status = 1;
    } else if (command == "send") {
      for (const std::string& key : Keys(arg)) {
        (void)!::write(master, key.data(), key.size());
        Pump(30);
      }
    } else if (command == "pause") {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(arg.c_str()));
      while (std::chrono::steady_clock::now() < until) Pump(20);
    } else if (command == "resize") {
      const std::size_t gap = arg.find(' ');
      const std::string ask = "\x1b[8;" + arg.substr(0, gap) + ";" + arg.substr(gap + 1) + "t";
      (void)!::write(STDOUT_FILENO, ask.data(), ask.size());
    } else if (command == "shot") {
      std::ofstream(shotDir + "/" + arg + ".ready").put('\n');
      struct stat st {};
      while (::stat((shotDir + "/" + arg + ".done").c_str(), &st) != 0) Pump(20);
    }
  }
  if (status != 0) std::cerr << "session_driver: timed out at: " << line << "\n";
  for (int i = 0; i < 100 && Pump(20);) ++i;
  int childStatus = 0;
  if (::waitpid(child, &childStatus, WNOHANG) == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, &childStatus, 0);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return status;
}
