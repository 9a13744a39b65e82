// The command line of the real program under the faults a script meets: a file
// size limit, a closed pipe, a signal at the worst moment of a save, a terminal
// or its own standard output as the target, the longest name, a hostile argument.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace {

using support_testing::FolderContents;
using support_testing::ReadWholeFile;
using support_testing::WriteWholeFile;

// The command on the BJT's worked example, then `options`.
std::vector<std::string> Line(const std::string& command, const std::vector<std::string>& options) {
  return support_testing::CommandOn(command, support_testing::StageExamples()[1], options);
}

// Where the program's standard output goes.
enum class Output { kPipe, kClosedPipe, kTerminal, kFile };

struct Outcome {
  int exitCode = -1;  // 128 + the signal that ended it
  std::string out;    // what reached a pipe or the terminal
  std::string err;
};

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;  // a terminal whose other side has gone says EIO
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Runs the program in `folder` with the arguments; `inChild` runs in the child
// before the program starts, `during` in this process while it runs.
Outcome RunProgram(const std::string& program, const std::string& folder, const std::vector<std::string>& arguments,
               Output output, const std::map<std::string, std::string>& environment,
               const std::function<void()>& inChild, const std::function<void(pid_t)>& during) {
  int out[2] = {-1, -1};
  int err[2];
  int master = -1;
  int slave = -1;
  if (output == Output::kTerminal) {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {};
  } else if (::pipe(out) != 0) {
    return {};
  }
  if (output == Output::kClosedPipe) {
    ::close(out[0]);
    out[0] = -1;
  }
  if (::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    if (output == Output::kTerminal) {
      ::dup2(slave, STDOUT_FILENO);
    } else if (output == Output::kFile) {
      const int fd = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, STDOUT_FILENO);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (inChild) inChild();
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (out[1] >= 0) ::close(out[1]);
  ::close(err[1]);
  if (slave >= 0) ::close(slave);
  if (during) during(child);
  Outcome run;
  std::thread errReader([&] { run.err = ReadAll(err[0]); });
  if (output == Output::kTerminal) {
    run.out = ReadAll(master);
  } else if (out[0] >= 0) {
    run.out = ReadAll(out[0]);
  }
  errReader.join();
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  for (const int fd : {out[0], err[0], master}) {
    if (fd >= 0) ::close(fd);
  }
  return run;
}

constexpr std::string_view kOld = "THE FILE BEFORE\r\n";

// A command line, how it is run and what it must give: the exit code, the whole of
// standard error, and what `check` expects of the output and the folder's files.
struct Row {
  std::string name;
  std::vector<std::string> arguments;
  Output output = Output::kPipe;
  int heldSignal = 0;  // the program held before the rename of its save, then sent this
  std::function<void()> inChild;
  int exitCode = 0;
  std::string err;
  std::function<void(const Outcome&, const std::map<std::string, std::string>& files)> check;
};

// The data-set file and the report of the BJT stage, as the program writes them.
struct Expected {
  std::string report;
  std::string dataSet;
};

const Expected& BjtFiles() {
  static const Expected expected = [] {
    support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
    const Outcome run = RunProgram(e2e::ProgramPath(), folder.path(), Line("stage", {"--save", "d.dta"}), Output::kPipe,
                               {}, {}, {});
    return Expected{run.out, ReadWholeFile(folder / "d.dta")};
  }();
  return expected;
}

std::vector<Row> Rows() {
  const std::string longName(255, 'n');
  const std::string hostile = "Rb1=4\x1b]0;owned\x07\n\x9b" "6n" + std::string(100 * 1024, 'k');
  std::vector<Row> rows = {
      {"file size limit",
       Line("table", {"-o", "t.csv"}),
       Output::kPipe,
       0,
       [] {
         const rlimit limit{100, 100};
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       1,
       "zorvane: t.csv: cannot write: File too large\n",
       [](const Outcome&, const auto& files) {
         EXPECT_EQ(files.count("t.csv"), 0u);
         EXPECT_EQ(files.size(), 2u) << "only the files before";
       }},
      {"/dev/stdout sent to a file",
       Line("stage", {"--save", "/dev/stdout"}),
       Output::kFile,
       0,
       {},
       0,
       "",
       [](const Outcome&, const auto& files) {
         EXPECT_EQ(files.at("out.txt"), BjtFiles().report + BjtFiles().dataSet);
       }},
      {"the longest name",
       Line("stage", {"--save", longName}),
       Output::kPipe,
       0,
       {},
       0,
       "",
       [longName](const Outcome&, const auto& files) {
         ASSERT_EQ(files.count(longName), 1u);
         EXPECT_EQ(files.at(longName), BjtFiles().dataSet);
         EXPECT_EQ(files.size(), 2u);
       }},
      {"a hostile argument",
       {"stage", "bjt", hostile},
       Output::kPipe,
       0,
       {},
       2,
       "zorvane: bjt: Rb1: '4?]0;owned???6n" + std::string(65, 'k') +
           "\xE2\x80\xA6' is no value (a number with an optional SI prefix and unit, such as 4k7, 10uF, 2.2e-9)\n",
       {}},
      {"a long value of an option",
       {"table", "bjt", "--format", std::string(100 * 1024, 'x')},
       Output::kPipe,
       0,
       {},
       2,
       "zorvane: --format: " + std::string(80, 'x') + "\xE2\x80\xA6 not in {csv,tsv,file}\n",
       {}},
      {"unexpected arguments",
       {"--json", "one", "two", "three"},
       Output::kPipe,
       0,
       {},
       2,
       "zorvane: The following arguments were not expected: --json one two three\n",
       {}},
      {"a stranger's comment to a terminal",
       {"table", "hostile.dta", "--format", "file"},
       Output::kTerminal,
       0,
       {},
       0,
       "",
       [](const Outcome& run, const auto&) {
         EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
         EXPECT_EQ(run.out.find('\x07'), std::string::npos);
         EXPECT_EQ(run.out.find('\x9b'), std::string::npos);
         EXPECT_NE(run.out.find("?]0;owned??[6n?"), std::string::npos) << run.out.substr(0, 200);
       }},
  };
  for (const char* command : {"stage", "table"}) {
    rows.push_back({std::string("closed pipe, ") + command, Line(command, {}), Output::kClosedPipe, 0, {}, 1,
                    "zorvane: standard output: cannot write\n", {}});
  }
  for (const char* option : {"--help", "--version"}) {
    rows.push_back({std::string("closed pipe, ") + option, {option}, Output::kClosedPipe, 0, {}, 1,
                    "zorvane: standard output: cannot write\n", {}});
  }
  // SIGPWR stands for the rarer signals that end a program: caught as the others.
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGPWR}) {
    rows.push_back({std::string("SIG") + sigabbrev_np(sig) + " before the rename", Line("stage", {"--save", "d.dta"}),
                    Output::kPipe, sig, {}, 128 + sig, "",
                    [](const Outcome&, const auto& files) {
                      EXPECT_EQ(files.size(), 2u);
                      EXPECT_EQ(files.at("d.dta"), kOld);
                    }});
  }
  return rows;
}

TEST(CliFaultsE2e, EachFaultGivesItsMessageAndLeavesTheFilesAsTheyShouldBe) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
    support_testing::TempFolder signs(support_testing::TempFolder::Enter::kNo);
    ASSERT_TRUE(WriteWholeFile(folder / "d.dta", kOld));
    ASSERT_TRUE(WriteWholeFile(folder / std::string(255, 'n'), kOld));
    ASSERT_TRUE(WriteWholeFile(folder / "hostile.dta",
                               "               \x1b]0;owned\x07\x1b[6n\x9b\r\n\r\n"
                               "               Lower cutoff Frequency 1 =  1.0000000000E+01\r\n"
                               "               Lower cutoff Frequency 2 =  2.0000000000E+01\r\n"
                               "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
                               "               Gain                     = -5.0000000000E+01\r\n\r\n"));
    const std::string sign = signs / "held";
    std::map<std::string, std::string> environment;
    std::string program = e2e::ProgramPath();
    std::function<void(pid_t)> during;
    if (row.heldSignal != 0) {
      const e2e::Options held = e2e::HeldSave(sign);
      program = held.program;
      environment = held.set;
      during = [&](pid_t pid) {
        ASSERT_TRUE(e2e::WaitForFile(sign));
        ::kill(pid, row.heldSignal);
      };
    }
    const Outcome run = RunProgram(program, folder.path(), row.arguments, row.output, environment, row.inChild, during);
    if (row.heldSignal != 0) {
      EXPECT_TRUE(e2e::WaitForFile(sign + ".done"));
    }
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.err, row.err);
    // The folder's files but the hostile data file: d.dta and the long name
    // before, and whatever the row wrote.
    auto files = FolderContents(folder.path());
    files.erase("hostile.dta");
    if (row.output != Output::kFile) files.erase("out.txt");
    if (row.check) row.check(run, files);
  }
}

}  // namespace
