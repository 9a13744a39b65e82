/*
 * Runs a program in a pseudo-terminal so that a benchmark can press keys, wait for the answer and
 * read off the cost. Keys go out through send(); output comes back through pump(), which feeds the
 * in-memory terminal and the record of output since the last key. The wait methods are loops
 * around pump(), so output is taken in only while one of them runs. CPU time and the idle test
 * read the child's /proc entries, so they belong before waitForExit() reaps it.
 */
#include "bench/pty_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

// The primary device attributes request ends the detection queries: once it has
// arrived, the simulated terminal answers them all.
constexpr std::string_view kAttributesQuery = "\x1b[c";

// Reads the first line only; a file that cannot be opened gives an empty string, which the callers
// turn into 0 or "not sleeping".
std::string ProcFile(pid_t pid, std::string_view name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + std::string(name));
  std::string text;
  std::getline(in, text);
  return text;
}

// Runs in the forked child and must not return into the benchmark's code. _exit skips the exit
// handlers and stdio buffers copied from the parent.
[[noreturn]] void RunChild(const std::string& path, const std::string& directory) {
  for (const char* name : {"NO_COLOR", "TMUX", "COLUMNS", "LINES", "LC_CTYPE"}) ::unsetenv(name);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const std::string& path, TerminalKind kind) : kind_(kind) {
  // The in-memory terminal answers for itself only where the simulated terminal
  // shows characters; otherwise the answers below stand in for its own.
  terminal_.onReply([this](std::string_view reply) {
    if (kind_ == TerminalKind::kCharacters && master_ >= 0) {
      [[maybe_unused]] const ssize_t n = ::write(master_, reply.data(), reply.size());
    }
  });
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  size.ws_xpixel = 800;
  size.ws_ypixel = 500;
  // Taken before the fork, so times measured from it include creating the process and loading the
  // program.
  start_ = Clock::now();
  const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid == 0) RunChild(path, folder_.path());
  if (pid < 0) return;
  pid_ = pid;
}

// A child already reaped by waitForExit() must not be signalled, as its pid may belong to another
// process by now.
PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

// The record is cleared and the schedule count taken before the write: a quick program could
// otherwise answer first, and waitIdle() would wait for a run that had already happened.
void PtyProgram::send(std::string_view key) {
  sinceSend_.clear();
  scheduledAtSend_ = timesScheduled();
  std::size_t done = 0;
  while (done < key.size()) {
    const ssize_t n = ::write(master_, key.data() + done, key.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Takes in what the program wrote, waiting at most `wait` for it; false once the
// program's side is closed.
bool PtyProgram::pump(milliseconds wait) {
  pollfd p{master_, POLLIN, 0};
  int timeout = static_cast<int>(wait.count());
  char buffer[65536];
  for (;;) {
    const int ready = ::poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return true;
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // On Linux, reading the master side fails with EIO once the program's side is closed, so an
    // error here counts as the end.
    if (n <= 0) return false;
    const std::string_view bytes(buffer, static_cast<std::size_t>(n));
    outputBytes_ += bytes.size();
    sinceSend_.append(bytes);
    terminal_.feed(bytes);
    if (kind_ != TerminalKind::kCharacters) {
      // The query is three bytes, so two are carried over: a read ending in ESC [ is completed by
      // a next one starting with c. Carrying three would find the same query twice.
      const std::string window = queryTail_ + std::string(bytes);
      if (window.find(kAttributesQuery) != std::string::npos) {
        const std::string answers = DetectionAnswers(kind_);
        [[maybe_unused]] const ssize_t w = ::write(master_, answers.data(), answers.size());
      }
      queryTail_ = window.substr(window.size() - std::min<std::size_t>(window.size(), 2));
    }
    timeout = 0;  // take in the rest of what is there, without waiting
  }
}

bool PtyProgram::onScreen(std::string_view text) const {
  for (int row = 1; row <= terminal_.rows(); ++row)
    if (terminal_.rowText(row).find(text) != std::string::npos) return true;
  return false;
}

// Looks at the screen before reading, so text already standing there succeeds at once. After the
// end it looks once more, since the last pump() may have brought the text.
bool PtyProgram::waitForText(std::string_view text, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!onScreen(text)) {
    if (Clock::now() >= deadline) return false;
    if (!pump(milliseconds(10))) return onScreen(text);
  }
  return true;
}

bool PtyProgram::waitForOutput(std::string_view bytes, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (sinceSend_.find(bytes) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    if (!pump(milliseconds(10))) return sinceSend_.find(bytes) != std::string::npos;
  }
  return true;
}

std::int64_t PtyProgram::cpuNanoseconds() const {
  // "<ns on a CPU> <ns waiting to run> <times scheduled>"
  return std::strtoll(ProcFile(pid_, "schedstat").c_str(), nullptr, 10);
}

std::int64_t PtyProgram::timesScheduled() const {
  // The count is the last field: "5000 200 42" gives 42.
  const std::string s = ProcFile(pid_, "schedstat");
  const std::size_t last = s.rfind(' ');
  return last == std::string::npos ? 0 : std::strtoll(s.c_str() + last + 1, nullptr, 10);
}

// Asleep in poll(), the program's only wait for the terminal.
bool PtyProgram::sleepingInInputWait() const {
  const std::string stat = ProcFile(pid_, "stat");
  // The state letter follows the program name in parentheses, as in "12 (a) b) S 1". The name may
  // itself hold a parenthesis, hence the search from the end.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') return false;
  return ProcFile(pid_, "wchan").find("poll") != std::string::npos;
}

bool PtyProgram::waitIdle(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (!pump(milliseconds(0))) return false;
    // Sleeping alone is not enough: just after a key the program may still be in its old sleep. A
    // changed schedule count shows it has run since.
    if (timesScheduled() != scheduledAtSend_ && sleepingInInputWait()) {
      // What it wrote just before it went to sleep is taken in too.
      return pump(milliseconds(0));
    }
    if (Clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
}

std::optional<PtyProgram::Exit> PtyProgram::waitForExit(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG keeps the loop free to pump; a program blocked on a full terminal buffer could not
    // reach its end.
    const pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      ended_ = true;
      Exit exit;
      // Death by a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
      exit.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      exit.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
      exit.peakKilobytes = usage.ru_maxrss;
      pump(milliseconds(0));
      return exit;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    pump(milliseconds(5));
  }
}

}  // namespace bench
