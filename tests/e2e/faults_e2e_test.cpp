// Faults around the terminal, wherever the user happens to be: an ending signal
// gives the terminal back from every kind of screen, a resize draws the screen
// the user was on again, a terminal that closes while the program waits to write
// ends it without spinning, a file over the user's size limit is not written and
// the program goes on, a confirmed quit exits with 0 whoever reads standard
// output, and a standard input that is no usable terminal gets one clear line and
// exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

extern char** environ;

namespace {

using e2e::Session;
using namespace std::chrono_literals;

void ExpectTerminalGivenBack(const Session& s) {
  EXPECT_EQ(s.termiosDifference(), "");
  EXPECT_FALSE(s.terminal().altScreen()) << s.dump();
  EXPECT_TRUE(s.terminal().cursorVisible()) << s.dump();
}

std::vector<std::string> Rows(const Session& s, int columns = 80) {
  std::vector<std::string> rows;
  for (int r = 1; r <= e2e::DefaultRows(); ++r) rows.push_back(s.text(1, r, columns));
  return rows;
}

// ---- The screens a user can be on when something happens ----

// The first value half typed at the direct entry.
void HalfTypedNumber(Session& s) {
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
  s.send("12");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >12")) << s.dump();
}

// The second page of the documentation.
void DocumentationPage(Session& s) {
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send(e2e::key::kF1);
  ASSERT_TRUE(s.waitForText(24, "Press Any Key for more")) << s.dump();
  const std::vector<std::string> firstPage = Rows(s);
  s.send(" ");
  ASSERT_TRUE(s.waitFor([&] {
    return Rows(s) != firstPage && s.rowText(24).find("Press Any Key for more") != std::string::npos;
  })) << s.dump();
}

// A frequency response graph on the screen, the cursor hidden.
void GraphShown(Session& s) {
  ASSERT_NO_FATAL_FAILURE(e2e::EnterDataSetAtMenu(s, "FAULTS"));
  ASSERT_NO_FATAL_FAILURE(e2e::ShowDefaultGraph(s));
  ASSERT_TRUE(s.waitFor([&] { return !s.terminal().cursorVisible(); })) << s.dump();
}

struct Place {
  const char* name;
  void (*reach)(Session&);
};

const Place kPlaces[] = {
    {"HalfTypedNumber", HalfTypedNumber},
    {"DocumentationPage", DocumentationPage},
    {"GraphShown", GraphShown},
};

// ---- Ending signals from every kind of screen ----

struct Ending {
  const char* name;
  int sig;
  bool asKey;  // typed as Ctrl-C on the keyboard rather than sent by another process
};

const Ending kEndings[] = {
    {"CtrlC", SIGINT, true},
    {"SIGTERM", SIGTERM, false},
    {"SIGHUP", SIGHUP, false},
};

class EndingAnywhere : public testing::TestWithParam<std::tuple<Place, Ending>> {};

TEST_P(EndingAnywhere, GivesTheTerminalBackAsItWasFoundAndEndsTheProgram) {
  const auto& [place, ending] = GetParam();
  Session s;
  place.reach(s);
  if (HasFatalFailure()) return;
  if (ending.asKey) {
    s.send("\x03");
  } else {
    s.signal(ending.sig);
  }
  EXPECT_EQ(s.waitForExit(), 128 + ending.sig) << s.dump();
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Faults, EndingAnywhere, testing::Combine(testing::ValuesIn(kPlaces), testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- Files the program may not write ----

// A file that grows past the user's size limit (ulimit -f) fails like a full
// disk: one line, no file left, and the program goes on.
TEST(FaultsE2e, AFileOverTheSizeLimitIsNotWrittenAndTheProgramGoesOn) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 100;  // bytes; a data-set file has more than 300
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::optional<Session> started;
  started.emplace();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  Session& s = *started;
  e2e::EnterDataSetAtMenu(s, "LIMIT");
  if (HasFatalFailure()) return;
  s.send("6");
  ASSERT_TRUE(s.waitForText("FILENAME?       >")) << s.dump();
  s.send("big\r");
  ASSERT_TRUE(s.waitForText("the correct filename? (Y/N)  >")) << s.dump();
  s.send("y");
  ASSERT_TRUE(s.waitForText("Change Comments? (Y/N)")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText("   **** FILE NOT WRITTEN: cannot write: File too large ****")) << s.dump();
  EXPECT_TRUE(std::filesystem::is_empty(s.workingDirectory()));
  s.send(" ");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  e2e::ConfirmExit(s);
}

// The last lines go to standard output after the program; a reader that has
// gone loses them but never the exit code of a confirmed quit.
TEST(FaultsE2e, AConfirmedQuitExitsWithZeroWhenNobodyReadsStandardOutput) {
  e2e::Options options;
  options.outputReaderGone = true;
  Session s(options);
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  ASSERT_NO_FATAL_FAILURE(e2e::ConfirmExit(s));
  ExpectTerminalGivenBack(s);
}

// ---- Resizes ----

class ResizeOn : public testing::TestWithParam<Place> {};

// Too small, then large enough again: the notice covered everything, so what
// stands afterwards was drawn again whole, and the user goes on where they were.
TEST_P(ResizeOn, TooSmallAndBackDrawsTheSameScreenAgain) {
  Session s;
  GetParam().reach(s);
  if (HasFatalFailure()) return;
  const std::vector<std::string> before = Rows(s);
  s.resize(70, 24);
  ASSERT_TRUE(s.waitForText("The terminal is too small.")) << s.dump();
  s.resize(80, e2e::DefaultRows());
  ASSERT_TRUE(s.waitForTextGone("The terminal is too small.")) << s.dump();
  ASSERT_TRUE(s.waitFor([&] { return Rows(s) == before; })) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Faults, ResizeOn, testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// Too small, then larger than needed: the text screen stands in the top left
// corner as before, and nothing is drawn beyond its 80 x 25. (A graph is drawn
// again at the new size instead.) The notice in between shows that the screen was
// drawn anew, not merely left standing.
class TextScreenResizedLarger : public testing::TestWithParam<Place> {};

TEST_P(TextScreenResizedLarger, StandsInTheCornerWithNothingBeyondIt) {
  Session s;
  GetParam().reach(s);
  if (HasFatalFailure()) return;
  const std::vector<std::string> before = Rows(s);
  s.resize(70, 24);
  ASSERT_TRUE(s.waitForText("The terminal is too small.")) << s.dump();
  s.resize(100, 30);
  ASSERT_TRUE(s.waitForTextGone("The terminal is too small.")) << s.dump();
  ASSERT_TRUE(s.waitFor([&] {
    if (Rows(s) != before) return false;
    for (int r = 1; r <= 30; ++r) {
      if (r > 25 && s.text(1, r, 100) != std::string(100, ' ')) return false;
      if (s.text(81, r, 20) != std::string(20, ' ')) return false;
    }
    return true;
  })) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Faults, TextScreenResizedLarger, testing::Values(kPlaces[0], kPlaces[1]),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaultsE2e, TypingGoesOnAfterTheTerminalWasTooSmallForAWhile) {
  Session s;
  HalfTypedNumber(s);
  if (HasFatalFailure()) return;
  s.resize(40, 10);
  ASSERT_TRUE(s.waitForText("The terminal is too small.")) << s.dump();
  s.resize(80, e2e::DefaultRows());
  ASSERT_TRUE(s.waitForText("(F_low1)?  >12")) << s.dump();
  s.send("5\r");
  ASSERT_TRUE(s.waitForText("(F_low2)?  >")) << s.dump();
  EXPECT_TRUE(s.waitForText("(F_low1)?  >125")) << s.dump();
}

// ---- A terminal that closes while the program waits to write ----

// The system call a process is in, from /proc; -1 when it runs or is gone.
long CurrentSystemCall(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(in >> number)) return -1;
  return number;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// With the hang-up signal blocked the program learns of the closed terminal only
// from the write that waits for the terminal to take its output: that write must
// end the program, not be tried again and again.
TEST(FaultsE2e, ATerminalClosedWhileTheProgramWaitsToWriteEndsItWithoutSpinning) {
  const double cpuBefore = ChildrenCpuSeconds();
  {
    e2e::Options options;
    options.blockedSignals = {SIGHUP};
    Session s(options);
    ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
    // Every resize draws the whole screen again; nothing is read meanwhile, so
    // the terminal's buffer fills and the program waits in write.
    constexpr long kWrite = 1;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (CurrentSystemCall(s.pid()) != kWrite && std::chrono::steady_clock::now() < deadline) {
      for (int i = 0; i < 10; ++i) {
        s.resize(70, 20);
        s.resize(80, e2e::DefaultRows());
      }
      ::usleep(20000);
    }
    ASSERT_EQ(CurrentSystemCall(s.pid()), kWrite) << "the program never waited to write";
    s.hangUp();
    EXPECT_EQ(s.waitForExit(), 1);
  }
  // The whole session, start and all those screens included, took little time of
  // the processor: a program that kept trying would use it all.
  EXPECT_LT(ChildrenCpuSeconds() - cpuBefore, 2.0);
}

TEST(FaultsE2e, ATerminalClosedDuringTheGraphEndsTheProgram) {
  e2e::Options options;
  options.blockedSignals = {SIGHUP};
  Session s(options);
  GraphShown(s);
  if (HasFatalFailure()) return;
  const double cpuBefore = ChildrenCpuSeconds();
  s.hangUp();
  EXPECT_EQ(s.waitForExit(), 1);
  EXPECT_LT(ChildrenCpuSeconds() - cpuBefore, 2.0);
}

// ---- Standard input that is no usable terminal ----

struct ProgramRun {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
};

// Runs the program in a session of its own (so without a controlling terminal),
// standard input set up by `prepareInput` in the child, output and errors on pipes.
ProgramRun RunWithInput(const std::function<void()>& prepareInput) {
  ProgramRun run;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return run;
  }
  const char* program = e2e::ProgramPath();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    prepareInput();
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    char* const argv[] = {const_cast<char*>(program), nullptr};
    ::execve(program, argv, environ);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  for (int* fd : {&out[0], &err[0]}) {
    std::string& into = fd == &out[0] ? run.out : run.err;
    char buffer[4096];
    for (;;) {
      pollfd p{*fd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t n = ::read(*fd, buffer, sizeof buffer);
      if (n <= 0) break;
      into.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(*fd);
  }
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return run;
    }
    ::usleep(5000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return run;
}

void ExpectOneLineAndExitCodeOne(const ProgramRun& run, std::string_view line) {
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, std::string(line) + "\n");
  EXPECT_EQ(run.out, "");
}

constexpr std::string_view kNotATerminal =
    "zorvane: standard input is not a terminal; start zorvane from a terminal";

TEST(FaultsE2e, StandardInputFromNothingOrAFileIsRefused) {
  ExpectOneLineAndExitCodeOne(RunWithInput([] {
                                const int fd = ::open("/dev/null", O_RDONLY);
                                ::dup2(fd, 0);
                              }),
                              kNotATerminal);
  ExpectOneLineAndExitCodeOne(RunWithInput([] {
                                const int fd = ::open(e2e::ProgramPath(), O_RDONLY);
                                ::dup2(fd, 0);
                              }),
                              kNotATerminal);
  ExpectOneLineAndExitCodeOne(RunWithInput([] { ::close(0); }), kNotATerminal);
}

// A terminal on standard input that is not the program's controlling terminal
// (started by a daemon with a terminal handed over): /dev/tty cannot be opened.
TEST(FaultsE2e, ATerminalThatIsNotTheControllingTerminalIsRefused) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const ProgramRun run = RunWithInput([slave] { ::dup2(slave, 0); });
  ::close(master);
  ::close(slave);
  ExpectOneLineAndExitCodeOne(run, "zorvane: cannot open the terminal /dev/tty: No such device or address");
}

}  // namespace
