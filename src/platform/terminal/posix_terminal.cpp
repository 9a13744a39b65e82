#include "platform/terminal/posix_terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

#include "platform/files/file_writer.h"
#include "platform/files/save_signals.h"

namespace platform::terminal {

namespace {

// Entering: the alternate screen, autowrap off (the renderer places every cell
// itself, and the last column must not scroll the screen).
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// Leaving: CAN ends any sequence that a signal cut off half-way; then plain
// colours, autowrap and the cursor back, and the user's own screen.
constexpr char kLeaveSequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[0m";
// The Linux console has no alternate screen: the program's screen is cleared
// away instead.
constexpr char kLeaveWithoutAlternateScreen[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[0m\x1b[H\x1b[2J";

// What the signal handlers need; written before they are installed, read in them.
struct SignalShared {
  volatile sig_atomic_t active = 0;  // the terminal is in raw mode and must be given back
  int fd = -1;
  const char* leave = kLeaveSequence;
  std::size_t leaveLength = sizeof kLeaveSequence - 1;
  int wakeWrite = -1;  // self-pipe: wakes the key wait
  int wakeRead = -1;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  termios saved{};
  termios raw{};
};
SignalShared g;

// The crashes, which files::EndingSignals() leaves out: the terminal comes back
// before the program dies of them too.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: only write() and tcsetattr().
void GiveBack() {
  if (!g.active) return;
  g.active = 0;
  WriteAll(g.fd, g.leave, g.leaveLength);
  ::tcsetattr(g.fd, TCSANOW, &g.saved);
}

void TakeOver() {
  ::tcsetattr(g.fd, TCSANOW, &g.raw);
  WriteAll(g.fd, kEnterSequence, sizeof kEnterSequence - 1);
  g.active = 1;
}

void Wake() {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g.wakeWrite, &byte, 1);
}

// Ctrl-C, kill, hang-up, Ctrl-\, crashes and every other signal that ends the
// program: the terminal comes back and a save in progress leaves no new file
// behind, then the signal does what it would have done (the handler was reset on
// entry).
void OnEndingSignal(int sig) {
  GiveBack();
  files::RemoveUnfinishedFiles();
  ::raise(sig);
}

void OnSuspend(int) {
  const int savedErrno = errno;
  GiveBack();
  // Stop for real: the default action, with the signal unblocked.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued: raw mode and the alternate screen again; the key wait redraws.
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  ::sigaction(SIGTSTP, &mine, nullptr);
  TakeOver();
  g.resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnContinue(int) {
  const int savedErrno = errno;
  g.resumed = 1;
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  const int savedErrno = errno;
  g.resized = 1;
  Wake();
  errno = savedErrno;
}

// The dispositions found at start-up, given back on close.
struct FoundHandler {
  int sig;
  struct sigaction action;
};
std::vector<FoundHandler> found;

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  struct sigaction before {};
  ::sigaction(sig, &sa, &before);
  found.push_back({sig, before});
}

bool Ignored(int sig) {
  struct sigaction current {};
  return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void InstallHandlers() {
  found.clear();
  // A signal the program was started to ignore (nohup) stays ignored; a hang-up
  // then ends the program through its next read of the terminal.
  for (int sig : files::EndingSignals()) {
    if (!Ignored(sig)) Install(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
  }
  for (int sig : kCrashSignals) Install(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
  Install(SIGTSTP, OnSuspend, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  // A write to a terminal that went away must fail with an error, not kill; so
  // must a file that grows past the user's size limit (ulimit -f).
  Install(SIGPIPE, SIG_IGN, 0);
  Install(SIGXFSZ, SIG_IGN, 0);
}

void RemoveHandlers() {
  for (const FoundHandler& h : found) ::sigaction(h.sig, &h.action, nullptr);
  found.clear();
}

// Raw input with the signal keys kept: Ctrl-C, Ctrl-Z and Ctrl-\ stay signals, so
// that the terminal comes back through the handlers above.
termios RawModes(const termios& found) {
  termios raw = found;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void RestoreAtExit() { GiveBack(); }

bool IsHangUp(int err) { return err == EIO || err == EPIPE || err == ENXIO || err == EBADF; }

}  // namespace

bool PosixTerminal::open(bool alternateScreen) {
  if (isOpen()) return true;
  error_ = {};
  if (!::isatty(STDIN_FILENO)) {
    error_ = {errno, "standard input is not a terminal; start zorvane from a terminal"};
    return false;
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error_ = error::Failed("cannot open the terminal /dev/tty", errno);
    return false;
  }
  termios found{};
  if (::tcgetattr(fd, &found) != 0) {
    error_ = error::Failed("cannot read the terminal's modes", errno);
    ::close(fd);
    return false;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error_ = error::Failed("cannot set up the key wait", errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  g.fd = fd;
  g.wakeRead = pipeFds[0];
  g.wakeWrite = pipeFds[1];
  g.saved = found;
  g.raw = RawModes(found);
  g.leave = alternateScreen ? kLeaveSequence : kLeaveWithoutAlternateScreen;
  g.leaveLength = alternateScreen ? sizeof kLeaveSequence - 1 : sizeof kLeaveWithoutAlternateScreen - 1;
  g.resized = 0;
  g.resumed = 0;

  // Handlers first, so that no signal can leave the terminal raw.
  InstallHandlers();
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RestoreAtExit);
    atExitRegistered = true;
  }
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &block, nullptr);
  TakeOver();
  ::sigprocmask(SIG_UNBLOCK, &block, nullptr);
  return true;
}

void PosixTerminal::close() {
  if (!isOpen()) return;
  sigset_t block;
  sigfillset(&block);
  sigset_t old;
  ::sigprocmask(SIG_BLOCK, &block, &old);
  GiveBack();
  RemoveHandlers();
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  ::close(g.wakeRead);
  ::close(g.wakeWrite);
  ::close(fd_);
  g.fd = g.wakeRead = g.wakeWrite = -1;
  fd_ = -1;
}

graphics::TerminalLink::Size PosixTerminal::size() const {
  graphics::TerminalLink::Size size;
  winsize ws{};
  if (fd_ >= 0 && ::ioctl(fd_, TIOCGWINSZ, &ws) == 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixelWidth = ws.ws_xpixel;
    size.pixelHeight = ws.ws_ypixel;
  }
  return size;
}

void PosixTerminal::write(std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      throw TerminalLost{};
    }
    if (n == 0) throw TerminalLost{};
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

PosixTerminal::Event PosixTerminal::wait(std::optional<std::chrono::milliseconds> timeout,
                                         std::string& input) {
  const bool hasDeadline = timeout.has_value();
  const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(std::chrono::milliseconds{0});
  for (;;) {
    // Input that is already there goes first: a key typed before a resize was
    // typed into the screen as it stood then.
    const bool eventPending = g.resumed || g.resized;
    int waitMs = -1;
    if (eventPending) {
      waitMs = 0;
    } else if (hasDeadline) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {g.wakeRead, POLLIN, 0}};
    const int ready = ::poll(fds, 2, waitMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw TerminalLost{};
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(g.wakeRead, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents & POLLIN) {
      char buffer[4096];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n > 0) {
        input.append(buffer, static_cast<std::size_t>(n));
        return Event::kInput;
      }
      if (n == 0 || (n < 0 && IsHangUp(errno))) throw TerminalLost{};
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      throw TerminalLost{};
    }
    if (g.resumed) {
      g.resumed = 0;
      return Event::kResumed;
    }
    if (g.resized) {
      g.resized = 0;
      return Event::kResized;
    }
    if (hasDeadline && std::chrono::steady_clock::now() >= deadline) return Event::kTimeout;
  }
}

void WriteToStandardOutput(std::string_view text) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  ::sigaction(SIGPIPE, &ignore, &before);
  WriteAll(STDOUT_FILENO, text.data(), text.size());
  ::sigaction(SIGPIPE, &before, nullptr);
}

void PosixTerminal::reenter() {
  if (!isOpen()) return;
  // Raw modes again; the alternate screen was already entered by the handler that
  // resumed, or never left when another process stopped and continued us.
  ::tcsetattr(fd_, TCSANOW, &g.raw);
}

}  // namespace platform::terminal
