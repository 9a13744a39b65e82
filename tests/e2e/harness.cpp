#include "e2e/harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ProgramEnvironment(const Options& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const char* name : {"NO_COLOR", "TMUX", "COLUMNS", "LINES", "LC_CTYPE"}) env.erase(name);
  env["TERM"] = "xterm-256color";
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : options.set) env[name] = value;
  for (const auto& name : options.unset) env.erase(name);
  std::vector<std::string> out;
  for (const auto& [name, value] : env) out.push_back(name + "=" + value);
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The length of the first key in `keys`.
std::size_t KeyLength(std::string_view keys) {
  const auto b = static_cast<unsigned char>(keys[0]);
  if (b == 0x1b && keys.size() >= 3 && keys[1] == 'O') return 3;
  if (b == 0x1b && keys.size() >= 3 && keys[1] == '[') {
    std::size_t i = 2;
    if (keys[2] == '[' && keys.size() >= 4) return 4;  // the Linux console's function keys
    while (i < keys.size()) {
      const auto c = static_cast<unsigned char>(keys[i]);
      if (c >= 0x40 && c <= 0x7E) return i + 1;
      ++i;
    }
    return keys.size();
  }
  if (b >= 0xC0) {
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    return std::min(n, keys.size());
  }
  return 1;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string ReadAvailable(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return out;
  }
}

// The state letter of a process ('T' when stopped), or 0 when it is gone.
char ProcessState(pid_t pid) {
  if (pid <= 0) return 0;
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return 0;
  char buffer[512] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  const std::string_view stat(buffer, n);
  const auto close = stat.rfind(')');  // the name may hold blanks and parentheses
  return close != std::string_view::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

}  // namespace

const char* ProgramPath() { return ZORVANE_BINARY; }

Options HeldSave(const std::string& sign) {
  Options options;
  options.program = ZORVANE_HELD_SAVE_BINARY;
  options.set["ZORVANE_HOLD_SAVE"] = sign;
  return options;
}

bool WaitForFile(const std::string& path, Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!support_testing::Exists(path)) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

int DefaultRows() {
  const char* rows = std::getenv("ZORVANE_E2E_ROWS");
  return rows && *rows ? std::atoi(rows) : 25;
}

Session::Session(Options options) : terminal_(options.columns, options.rows) { start(options); }

Session::~Session() {
  if (running_) {
    if (programPid_ > 0) ::kill(programPid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
}

void Session::start(const Options& options) {
  workingDirectory_ = options.workingDirectory;
  if (workingDirectory_.empty()) {
    ownDirectory_ = std::make_unique<support_testing::TempFolder>(support_testing::TempFolder::Enter::kNo);
    workingDirectory_ = ownDirectory_->path();
  }
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(options.columns);
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_xpixel = static_cast<unsigned short>(options.pixelWidth > 0 ? options.pixelWidth : options.columns * 8);
  ws.ws_ypixel = static_cast<unsigned short>(options.pixelHeight > 0 ? options.pixelHeight : options.rows * 16);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
    ADD_FAILURE() << "openpty: " << std::strerror(errno);
    return;
  }
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::tcgetattr(slave_, &before_);
  if (options.answerQueries) terminal_.onReply([this](std::string_view reply) { WriteAll(master_, reply); });
  onOutput_ = options.onOutput;

  std::vector<std::string> env = ProgramEnvironment(options);
  std::vector<char*> envp = Pointers(env);
  std::string program = options.program.empty() ? std::string(ProgramPath()) : options.program;
  std::vector<std::string> argvStrings = {program};
  argvStrings.insert(argvStrings.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv = Pointers(argvStrings);
  const std::string dir = workingDirectory_;
  const std::vector<int> blocked = options.blockedSignals;
  const std::vector<int> ignored = options.ignoredSignals;
  const bool outputReaderGone = options.outputReaderGone;

  int pidPipe[2];
  if (::pipe2(pidPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return;
  }
  pid_ = ::fork();
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return;
  }
  if (pid_ == 0) {
    // The child plays the user's shell: it leads a new session with the
    // pseudo-terminal as controlling terminal and runs the program as the
    // foreground job in a process group of its own, so that Ctrl-Z really stops
    // it (a lone session leader's group is orphaned and cannot stop). Like a shell
    // it ignores the terminal's signals and reports how the program ended.
    const int slave = ::dup(slave_);
    if (::login_tty(slave) != 0) ::_exit(126);
    // Only the test holds the master side: closing it must hang the terminal up.
    ::close(master_);
    ::close(slave_);
    ::close(pidPipe[0]);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN}) std::signal(sig, SIG_IGN);
    const pid_t child = ::fork();
    if (child == 0) {
      ::setpgid(0, 0);
      ::tcsetpgrp(STDIN_FILENO, ::getpid());
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGPIPE, SIGCHLD}) {
        std::signal(sig, SIG_DFL);
      }
      for (int sig : ignored) std::signal(sig, SIG_IGN);
      sigset_t mask;
      sigemptyset(&mask);
      for (int sig : blocked) sigaddset(&mask, sig);
      ::sigprocmask(SIG_SETMASK, &mask, nullptr);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      int output[2];
      if (outputReaderGone && ::pipe(output) == 0) {
        ::close(output[0]);
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[1]);
      }
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    if (child < 0) ::_exit(126);
    ::setpgid(child, child);
    [[maybe_unused]] const ssize_t n = ::write(pidPipe[1], &child, sizeof child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(DecodeStatus(status));
  }
  ::close(pidPipe[1]);
  if (::read(pidPipe[0], &programPid_, sizeof programPid_) != sizeof programPid_) {
    ADD_FAILURE() << "the program could not be started";
    programPid_ = -1;
  }
  ::close(pidPipe[0]);
  running_ = true;
}

bool Session::waitForStop(Timeout timeout) {
  return waitFor([this] { return ProcessState(programPid_) == 'T'; }, timeout);
}

void Session::sendRaw(std::string_view bytes) {
  pump(0ms);
  WriteAll(master_, bytes);
}

void Session::send(std::string_view keys) {
  while (!keys.empty()) {
    const std::size_t n = KeyLength(keys);
    sendRaw(keys.substr(0, n));
    keys.remove_prefix(n);
  }
}

void Session::pump(Timeout wait) {
  if (master_ < 0) return;
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  if (ready > 0 && (p.revents & POLLIN)) {
    const std::string bytes = ReadAvailable(master_);
    if (!bytes.empty()) {
      trackFrames(bytes);
      terminal_.feed(bytes);
      if (onOutput_) onOutput_(bytes);
    }
  }
}

void Session::reap(bool block) {
  if (!running_) return;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    running_ = false;
    exitCode_ = DecodeStatus(status);
  }
}

bool Session::waitFor(const std::function<bool()>& check, Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    pump(0ms);
    if (check() && settled()) return true;
    reap(false);
    if (!running_) {
      pump(0ms);  // the last words
      return check();
    }
    const auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    // Wake on output, or look again soon for the program's end.
    pump(std::min(left, Timeout(20)));
  }
}

// The program draws each frame between the synchronized-output brackets (ESC [ ?
// 2026 h and l); a screen is taken only when no frame is half-way through.
bool Session::settled() const { return !inFrame_ || master_ < 0; }

void Session::trackFrames(std::string_view bytes) {
  static constexpr std::string_view kBegin = "\x1b[?2026h";
  static constexpr std::string_view kEnd = "\x1b[?2026l";
  std::string seen = frameTail_;
  seen += bytes;
  const auto begin = seen.rfind(kBegin);
  const auto end = seen.rfind(kEnd);
  if (begin != std::string::npos || end != std::string::npos) {
    inFrame_ = begin != std::string::npos && (end == std::string::npos || begin > end);
  }
  // A bracket may be split between two reads.
  frameTail_ = seen.substr(seen.size() > kBegin.size() ? seen.size() - (kBegin.size() - 1) : 0);
}

bool Session::waitForText(std::string_view text, Timeout timeout) {
  return waitFor(
      [&] {
        for (int row = 1; row <= terminal_.rows(); ++row) {
          if (terminal_.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool Session::waitForText(int row, std::string_view text, Timeout timeout) {
  return waitFor([&] { return terminal_.rowText(row).find(text) != std::string::npos; }, timeout);
}

bool Session::waitForTextGone(std::string_view text, Timeout timeout) {
  return waitFor(
      [&] {
        for (int row = 1; row <= terminal_.rows(); ++row) {
          if (terminal_.rowText(row).find(text) != std::string::npos) return false;
        }
        return true;
      },
      timeout);
}

std::string Session::text(int column, int row, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= terminal_.columns(); ++c) out += terminal_.cell(c, row).text;
  return out;
}

std::optional<int> Session::waitForExit(Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  while (running_) {
    pump(0ms);
    reap(false);
    if (!running_) break;
    const auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pump(std::min(left, Timeout(10)));
  }
  pump(0ms);
  return exitCode_;
}

std::string Session::termiosDifference() const {
  termios now{};
  if (slave_ < 0 || ::tcgetattr(slave_, &now) != 0) return "cannot read the terminal's modes";
  std::string diff;
  auto flag = [&](const char* name, tcflag_t a, tcflag_t b) {
    if (a != b) {
      char line[128];
      std::snprintf(line, sizeof line, "%s: before %#o, now %#o\n", name, static_cast<unsigned>(a),
                    static_cast<unsigned>(b));
      diff += line;
    }
  };
  flag("c_iflag", before_.c_iflag, now.c_iflag);
  flag("c_oflag", before_.c_oflag, now.c_oflag);
  flag("c_cflag", before_.c_cflag, now.c_cflag);
  flag("c_lflag", before_.c_lflag, now.c_lflag);
  for (int i = 0; i < NCCS; ++i) {
    if (before_.c_cc[i] != now.c_cc[i]) {
      diff += "c_cc[" + std::to_string(i) + "]: before " + std::to_string(before_.c_cc[i]) + ", now " +
              std::to_string(now.c_cc[i]) + "\n";
    }
  }
  if (cfgetispeed(&before_) != cfgetispeed(&now) || cfgetospeed(&before_) != cfgetospeed(&now)) {
    diff += "speed changed\n";
  }
  return diff;
}

void Session::signal(int sig) {
  if (running_ && programPid_ > 0) ::kill(programPid_, sig);
}

void Session::resize(int columns, int rows, int pixelWidth, int pixelHeight) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_xpixel = static_cast<unsigned short>(pixelWidth);
  ws.ws_ypixel = static_cast<unsigned short>(pixelHeight);
  terminal_.resize(columns, rows);
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the foreground group
}

void Session::hangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

PlainRun RunWithoutTerminal(std::string_view input, Timeout timeout, const std::vector<std::string>& arguments) {
  PlainRun run;
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return run;
  }
  Options options;
  std::vector<std::string> env = ProgramEnvironment(options);
  std::vector<char*> envp = Pointers(env);
  std::string program = ProgramPath();
  std::vector<std::string> argvStrings = {program};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Pointers(argvStrings);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal: /dev/tty cannot be opened either
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  WriteAll(in[1], input);
  ::close(in[1]);
  const auto deadline = Clock::now() + timeout;
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    const auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    if (fds[0].revents) {
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n > 0) run.out.append(buffer, static_cast<std::size_t>(n)); else outOpen = false;
    }
    if (fds[1].revents) {
      const ssize_t n = ::read(err[0], buffer, sizeof buffer);
      if (n > 0) run.err.append(buffer, static_cast<std::size_t>(n)); else errOpen = false;
    }
  }
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      run.exitCode = DecodeStatus(status);
      break;
    }
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 5);
  }
  ::close(out[0]);
  ::close(err[0]);
  return run;
}

}  // namespace e2e
