// The end-to-end harness: the real zorvane program in a pseudo-terminal of
// 80 x 25 (80 x 24 when ZORVANE_E2E_ROWS=24: the whole suite runs at both sizes),
// its output shown by an in-memory terminal (libvterm), driven by keys.
//
// Use it from a file named `<topic>_e2e_test.cpp` in this folder (the build picks
// such files up by itself):
//
//   #include "e2e/harness.h"
//   TEST(MainMenuE2e, ShowsTheMenu) {
//     e2e::Session s;                                   // starts the program
//     ASSERT_TRUE(s.waitForText(2, "Select One of the following:")) << s.dump();
//     s.send("2");                                      // one write per key
//     s.send("100\r");                                  // "1", "0", "0", Enter
//     s.send(e2e::key::kF1);                            // one escape sequence
//     EXPECT_EQ(s.cell(10, 3).bg, 6);                   // PC colour numbers
//     s.send(e2e::key::kEsc);                           // a lone ESC: then WAIT
//     ASSERT_TRUE(s.waitForText("ARE YOU SURE?"));      // for the screen to react
//     s.send("y");
//     EXPECT_EQ(s.waitForExit(), 0);
//     EXPECT_EQ(s.termiosDifference(), "");             // modes as before the start
//   }
//
// Rules of use: wait for screen contents before the next key where the program
// must have reacted (after a lone ESC always); never sleep. Every wait has a
// timeout and returns false (or nothing) when it passes, so a test fails instead
// of hanging. Put `<< s.dump()` on assertions to see the screen on failure.
// A wait looks at the screen only between two frames of the program (it draws
// each one between the synchronized-output brackets), never at a half-drawn one.
// Rows and columns count from 1, as on the PC.
//
// The program runs as the foreground job of a stand-in for the user's shell, in a
// session of its own with the pseudo-terminal as controlling terminal: Ctrl-C,
// Ctrl-Z and hang-ups reach it as they do from a real shell.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>
#include <sys/types.h>

#include "e2e/virtual_terminal.h"
#include "support/temp_folder.h"

namespace e2e {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kDefaultTimeout = 20s;  // generous: a loaded machine is slow, a pass is fast

// Keys as an xterm sends them; each is one key for send().
namespace key {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF10 = "\x1b[21~";
}  // namespace key

// The rows of the terminal a session starts in unless it asks for others: 25, or
// the number in ZORVANE_E2E_ROWS.
int DefaultRows();

struct Options {
  int columns = 80;
  int rows = DefaultRows();
  // The program's working directory; empty: a fresh temporary directory, removed
  // afterwards (see Session::workingDirectory()).
  std::string workingDirectory;
  // The program to start; empty: the one this build made (ProgramPath()), an
  // installed copy otherwise.
  std::string program;
  // The program gets this process's environment with TERM=xterm-256color and
  // LANG=LC_ALL=C.UTF-8, without NO_COLOR, TMUX, COLUMNS and LINES; then `set` is
  // applied and `unset` removed.
  std::map<std::string, std::string> set;
  std::vector<std::string> unset;
  // Signals the program starts with blocked (as some launchers leave them), and
  // with ignored (as nohup leaves SIGHUP).
  std::vector<int> blockedSignals;
  std::vector<int> ignoredSignals;
  // Standard output a pipe whose reader has gone (as `zorvane | true` leaves it
  // once `true` has ended) instead of the terminal.
  bool outputReaderGone = false;
  // The program's arguments: none starts the interactive program.
  std::vector<std::string> arguments;
  // The terminal's size in pixels; 0: 8 x 16 pixels a cell.
  int pixelWidth = 0;
  int pixelHeight = 0;
  // Every byte the program writes, as it arrives, besides the in-memory terminal's
  // copy; and whether that terminal answers the program's queries (not when a
  // real terminal, shown the same bytes, answers them itself).
  std::function<void(std::string_view)> onOutput;
  bool answerQueries = true;
};

class Session {
 public:
  // Starts the program; fails the test (ADD_FAILURE) when it cannot.
  explicit Session(Options options = {});
  // Kills the program if it still runs and removes the temporary directory.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Types keys, one write per key: an escape sequence (ESC [ ... final byte or
  // ESC O x) is one key, a lone ESC is one key, a UTF-8 character is one key,
  // every other byte is one key. Output that arrived meanwhile is taken in.
  void send(std::string_view keys);
  // Writes these bytes as one write, whatever they are.
  void sendRaw(std::string_view bytes);

  // The terminal's size now.
  int columns() const { return terminal_.columns(); }
  int rows() const { return terminal_.rows(); }

  // Waits until `text` stands on the screen (anywhere, or on `row`, 1-rows());
  // false when the timeout passed or the program ended first.
  bool waitForText(std::string_view text, Timeout timeout = kDefaultTimeout);
  bool waitForText(int row, std::string_view text, Timeout timeout = kDefaultTimeout);
  // Waits until `text` is no longer on the screen.
  bool waitForTextGone(std::string_view text, Timeout timeout = kDefaultTimeout);
  // Waits until the screen satisfies `check`. Every wait accepts the screen only
  // between frames, never half-drawn.
  bool waitFor(const std::function<bool()>& check, Timeout timeout = kDefaultTimeout);

  // The screen as it stands (call after a wait): a row's text as UTF-8 (80
  // columns, blanks included), a cell with its PC colours, everything for
  // failure messages.
  std::string rowText(int row) const { return terminal_.rowText(row); }
  // `length` columns of a row from `column` on.
  std::string text(int column, int row, int length) const;
  ScreenCell cell(int column, int row) const { return terminal_.cell(column, row); }
  std::string dump() const { return terminal_.dump(); }
  const VirtualTerminal& terminal() const { return terminal_; }

  // Waits for the program to end: its exit code, 128 + the signal number when a
  // signal ended it, nothing when it still runs after the timeout. The output it
  // wrote up to its end is on the screen afterwards.
  std::optional<int> waitForExit(Timeout timeout = kDefaultTimeout);
  bool running() const { return running_; }

  // The differences between the terminal's modes (termios) now and before the
  // program started, one per line; empty when they are equal.
  std::string termiosDifference() const;

  // Sends a signal to the program.
  void signal(int sig);
  // Waits until the program is stopped (after Ctrl-Z); send SIGCONT to go on.
  bool waitForStop(Timeout timeout = kDefaultTimeout);
  // Changes the terminal's size, as a window resize does (the program gets SIGWINCH);
  // the size in pixels stays unknown (0) unless given.
  void resize(int columns, int rows, int pixelWidth = 0, int pixelHeight = 0);
  // Closes the terminal's master side, as closing the terminal window does.
  void hangUp();

  // The program's process id.
  pid_t pid() const { return programPid_; }
  const std::string& workingDirectory() const { return workingDirectory_; }

 private:
  void start(const Options& options);
  // Takes in what the program wrote, waiting at most `wait` for the first bytes.
  void pump(Timeout wait);
  void reap(bool block);
  bool settled() const;
  void trackFrames(std::string_view bytes);

  VirtualTerminal terminal_;
  int master_ = -1;
  int slave_ = -1;  // kept open so that the modes can be read after the program ends
  pid_t pid_ = -1;         // the stand-in for the user's shell, our child
  pid_t programPid_ = -1;  // the program, its child
  bool running_ = false;
  int exitCode_ = -1;
  termios before_{};
  std::string workingDirectory_;
  std::unique_ptr<support_testing::TempFolder> ownDirectory_;  // when none was given
  bool inFrame_ = false;
  std::string frameTail_;
  std::function<void(std::string_view)> onOutput_;
};

// Runs the program with standard input, output and error on pipes and no
// terminal at all, with these arguments; `input` is written to its standard input.
struct PlainRun {
  std::optional<int> exitCode;  // nothing: it still ran after the timeout (then killed)
  std::string out;
  std::string err;
};
PlainRun RunWithoutTerminal(std::string_view input = {}, Timeout timeout = kDefaultTimeout,
                            const std::vector<std::string>& arguments = {});

// The path of the program under test.
const char* ProgramPath();

// The copy of the program that holds each save just before its rename and makes
// the file `sign` there, then "<sign>.done" once the rename is made after the
// program has ended (held_save.cpp): the program and the environment it needs.
Options HeldSave(const std::string& sign);

// Waits until a file stands at `path`, such as a held save's sign; false when the
// timeout passed first.
bool WaitForFile(const std::string& path, Timeout timeout = kDefaultTimeout);

}  // namespace e2e
