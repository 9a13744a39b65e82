// The real program in a pseudo-terminal of 80 x 25, its output shown by an
// in-memory terminal, driven key by key, with what it cost the program measured:
// wall time, CPU time on the way (from the kernel's per-task run time, nanoseconds)
// and at the end its peak resident memory.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "bench/bench_terminal.h"
#include "e2e/virtual_terminal.h"
#include "support/temp_folder.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class PtyProgram {
 public:
  // Starts `path` in a fresh temporary working directory. The terminal answers the
  // graphics detection as `kind` does. Check started() before use.
  PtyProgram(const std::string& path, TerminalKind kind);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  Clock::time_point startTime() const { return start_; }

  // One write of these bytes (one key).
  void send(std::string_view key);
  // Waits until `text` stands on the screen; false after the timeout or the end.
  bool waitForText(std::string_view text, milliseconds timeout = milliseconds(5000));
  // Waits until the output since the last send() contains `bytes`.
  bool waitForOutput(std::string_view bytes, milliseconds timeout = milliseconds(5000));
  // Waits until the program has run since the last send() and sleeps again in its
  // wait for input, all its output taken in.
  bool waitIdle(milliseconds timeout = milliseconds(5000));

  // Nanoseconds the program has run on a CPU so far.
  std::int64_t cpuNanoseconds() const;

  struct Exit {
    int code = -1;
    double cpuSeconds = 0;  // user and system
    long peakKilobytes = 0;
  };
  // Waits for the end: exit code, CPU time and peak resident memory.
  std::optional<Exit> waitForExit(milliseconds timeout = milliseconds(5000));

  std::size_t outputBytes() const { return outputBytes_; }
  // The program's working directory (removed with this object).
  const std::string& workingDirectory() const { return folder_.path(); }
  std::string dump() const { return terminal_.dump(); }

 private:
  bool pump(milliseconds wait);
  bool onScreen(std::string_view text) const;
  std::int64_t timesScheduled() const;
  bool sleepingInInputWait() const;

  TerminalKind kind_;
  e2e::VirtualTerminal terminal_{80, 25};
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  Clock::time_point start_;
  support_testing::TempFolder folder_{support_testing::TempFolder::Enter::kNo};
  std::string sinceSend_;
  std::string queryTail_;  // the end of the last read, for a query cut in two
  std::int64_t scheduledAtSend_ = 0;
  std::size_t outputBytes_ = 0;
};

}  // namespace bench
