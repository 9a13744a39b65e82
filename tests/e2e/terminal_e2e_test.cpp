// The program and its terminal: given back as found on every way out, signals,
// suspend and resume, resizes, a monochrome terminal, no terminal at all.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/scenarios.h"

namespace {

using e2e::Session;


void ExpectTerminalGivenBack(const Session& s) {
  EXPECT_EQ(s.termiosDifference(), "");
  EXPECT_FALSE(s.terminal().altScreen());
  EXPECT_TRUE(s.terminal().cursorVisible());
}

struct SignalCase {
  std::string name;
  int sig;
};

void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

// Every signal whose default action ends a process (SIGKILL, which no program
// can catch, aside), a few of the real-time ones among them.
std::vector<SignalCase> EndingSignals() {
  std::vector<SignalCase> signals = {
      {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},         {"SIGINT", SIGINT},       {"SIGQUIT", SIGQUIT},
      {"SIGSEGV", SIGSEGV}, {"SIGABRT", SIGABRT},       {"SIGBUS", SIGBUS},       {"SIGFPE", SIGFPE},
      {"SIGILL", SIGILL},   {"SIGUSR1", SIGUSR1},       {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM},
      {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},   {"SIGXCPU", SIGXCPU},     {"SIGSYS", SIGSYS},
      {"SIGTRAP", SIGTRAP}, {"SIGPWR", SIGPWR},         {"SIGSTKFLT", SIGSTKFLT}, {"SIGIO", SIGIO},
  };
  signals.push_back({"SIGRTMIN", SIGRTMIN});
  signals.push_back({"SIGRTMIN_1", SIGRTMIN + 1});
  signals.push_back({"SIGRTMIN_8", SIGRTMIN + 8});
  signals.push_back({"SIGRTMAX_1", SIGRTMAX - 1});
  signals.push_back({"SIGRTMAX", SIGRTMAX});
  return signals;
}

class EndingSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsTheProgram) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.signal(GetParam().sig);
  EXPECT_EQ(s.waitForExit(), 128 + GetParam().sig);
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::ValuesIn(EndingSignals()),
                         [](const auto& info) { return info.param.name; });

TEST(TerminalE2e, CtrlCEndsTheProgramAndGivesTheTerminalBack) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
  s.send("\x03");
  EXPECT_EQ(s.waitForExit(), 128 + SIGINT);
  ExpectTerminalGivenBack(s);
}

TEST(TerminalE2e, AHangUpSignalTheProgramWasStartedToIgnoreStaysIgnored) {
  e2e::Options options;
  options.ignoredSignals = {SIGHUP};
  Session s(options);
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.signal(SIGHUP);
  s.send("3");
  ASSERT_TRUE(s.waitForText("YOU NEED DATA TO DO THIS")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("YOU NEED DATA")) << s.dump();
  e2e::ConfirmExit(s);
}

// The stand-in shell does not pass the hang-up on (a real one sends SIGHUP, see
// above): the program learns of it from its next read and must end, not spin.
TEST(TerminalE2e, ClosingTheTerminalEndsTheProgramAtItsNextRead) {
  e2e::Options options;
  options.blockedSignals = {SIGHUP};
  Session s(options);
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.hangUp();
  EXPECT_EQ(s.waitForExit(), 1);
}

TEST(TerminalE2e, CtrlZSuspendsWithTheTerminalGivenBackAndResumesWithTheScreenRedrawn) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.send("2");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
  s.send("12");
  ASSERT_TRUE(s.waitForText("(F_low1)?  >12")) << s.dump();
  s.send("\x1a");
  ASSERT_TRUE(s.waitForStop()) << s.dump();
  ASSERT_TRUE(s.waitFor([&] { return !s.terminal().altScreen(); })) << s.dump();
  ExpectTerminalGivenBack(s);
  s.signal(SIGCONT);
  ASSERT_TRUE(s.waitFor([&] { return s.terminal().altScreen(); })) << s.dump();
  ASSERT_TRUE(s.waitForText("(F_low1)?  >12")) << s.dump();
  EXPECT_TRUE(s.waitForText(2, "Select One of the following:")) << s.dump();  // all of it, not only what changed
  // Raw mode again: the typed line goes on where it was.
  s.send("5\r");
  ASSERT_TRUE(s.waitForText("(F_low2)?  >")) << s.dump();
  EXPECT_TRUE(s.waitForText("(F_low1)?  >125")) << s.dump();
}

TEST(TerminalE2e, TooSmallTerminalShowsBothSizesUntilItIsLargeEnough) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.resize(60, 20);
  ASSERT_TRUE(s.waitForText("The terminal is too small.")) << s.dump();
  EXPECT_TRUE(s.waitForText("60 x 20")) << s.dump();
  EXPECT_TRUE(s.waitForText("ZORVANE needs 80 x 24.")) << s.dump();
  s.send("2");  // typed blind: not taken
  s.resize(100, 30);
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  EXPECT_FALSE(s.waitForText("(F_low1)?", e2e::Timeout(100)));
  EXPECT_EQ(s.cell(5, 1).bg, 6);
  EXPECT_EQ(s.cell(81, 1).bg, 0);  // beyond the 80 columns: nothing drawn
  s.send("2");
  EXPECT_TRUE(s.waitForText("(F_low1)?  >")) << s.dump();
}

TEST(TerminalE2e, StartedInATooSmallTerminal) {
  e2e::Options options;
  options.columns = 79;
  Session s(options);
  ASSERT_TRUE(s.waitForText("It is 79 x " + std::to_string(s.rows()) + "; ZORVANE needs 80 x 24.")) << s.dump();
  s.resize(80, e2e::DefaultRows());
  EXPECT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

// 80 x 24, the size most terminals open at, takes every screen (the whole suite
// runs at both sizes); one row fewer is too small.
TEST(TerminalE2e, TwentyFourRowsAreEnoughAndTwentyThreeTooFew) {
  e2e::Options options;
  options.rows = 23;
  Session s(options);
  ASSERT_TRUE(s.waitForText("It is 80 x 23; ZORVANE needs 80 x 24.")) << s.dump();
  s.resize(80, 24);
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  EXPECT_FALSE(s.waitForText("The terminal is too small.", e2e::Timeout(100))) << s.dump();
  e2e::ConfirmExit(s);
  ExpectTerminalGivenBack(s);
}

struct MonochromeCase {
  const char* name;
  const char* variable;
  const char* value;
};

class MonochromeTerminal : public testing::TestWithParam<MonochromeCase> {};

TEST_P(MonochromeTerminal, GetsTheMonochromeFrames) {
  e2e::Options options;
  options.set[GetParam().variable] = GetParam().value;
  Session s(options);
  ASSERT_TRUE(s.waitForText("Select One of the following:")) << s.dump();
  // Light grey frame, white text on black inside.
  EXPECT_EQ(s.cell(5, 1).bg, 7);
  EXPECT_EQ(s.cell(75, 11).bg, 7);
  EXPECT_EQ(s.cell(6, 2).bg, 0);
  // The inside is one row shorter than the menu: its first row scrolled away.
  EXPECT_EQ(s.text(6, 2, 46), "                  Select One of the following:") << s.dump();
  EXPECT_EQ(s.cell(24, 2).fg, 15);
  EXPECT_EQ(s.cell(24, 2).bg, 0);
  e2e::ConfirmExit(s);
  ExpectTerminalGivenBack(s);
}

INSTANTIATE_TEST_SUITE_P(Environments, MonochromeTerminal,
                         testing::Values(MonochromeCase{"NoColor", "NO_COLOR", "1"},
                                         MonochromeCase{"DumbTerminal", "TERM", "dumb"},
                                         MonochromeCase{"Vt100", "TERM", "vt100"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalE2e, LinuxConsoleGetsBoldForBrightTextAndItsScreenClearedAtTheEnd) {
  e2e::Options options;
  options.set["TERM"] = "linux";
  Session s(options);
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  EXPECT_EQ(s.cell(5, 1).bg, 6);
  // After a key wait the status line is dark with white (bright) text: bold here.
  s.send("3");
  ASSERT_TRUE(s.waitForText(24, "Press Any Key")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("Press Any Key")) << s.dump();
  EXPECT_EQ(s.cell(1, 24).fg, 15);
  EXPECT_TRUE(s.cell(1, 24).bold);
  s.send("8");  // the hint: black on magenta; then the menu again
  ASSERT_TRUE(s.waitForText(14, "Press the Key")) << s.dump();
  EXPECT_EQ(s.cell(28, 14).bg, 5);
  EXPECT_EQ(s.cell(28, 14).fg, 0);
  e2e::ConfirmExit(s);
  ExpectTerminalGivenBack(s);
  EXPECT_TRUE(s.waitForText(1, "Program terminated")) << s.dump();
  for (int row = 2; row <= s.rows(); ++row) EXPECT_EQ(s.rowText(row), std::string(80, ' ')) << row;
}

TEST(TerminalE2e, StandardInputNotATerminalIsOneLineOnStandardError) {
  const e2e::PlainRun run = e2e::RunWithoutTerminal("2\r100\r");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "zorvane: standard input is not a terminal; start zorvane from a terminal\n");
  EXPECT_EQ(run.out, "");
}

TEST(TerminalE2e, UnknownSequencesAndFunctionKeysDoNotLeaveTheMenu) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(e2e::WaitForMainMenu(s));
  s.sendRaw("\x1b[99~");  // no key
  s.sendRaw("\x1b[<0;5;5M");  // a mouse click
  s.send(e2e::key::kF10);
  s.send("3");
  ASSERT_TRUE(s.waitForText("YOU NEED DATA TO DO THIS")) << s.dump();
  EXPECT_FALSE(s.waitForText("ARE YOU SURE?", e2e::Timeout(0)));
}

}  // namespace
