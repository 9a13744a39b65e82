// The signals of a program that saves files without owning a terminal (the
// command line): a signal that ends it (Ctrl-C, kill, a hang-up) first removes
// the new file of a save in progress, so that only the old file stays; a closed
// pipe and a file grown past the user's size limit (ulimit -f) give the write an
// error (EPIPE, EFBIG) to report instead of killing the program without a word.
#pragma once

#include <csignal>
#include <vector>

namespace platform::files {

// Every signal whose default action ends the program, but the crashes (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL) and SIGKILL, which cannot be caught.
std::vector<int> EndingSignals();

class SaveSignals {
 public:
  // Takes the signals over; a signal the program was started to ignore (nohup),
  // or one that something else in the process handles, stays as it was.
  SaveSignals();
  // Gives back what was there before.
  ~SaveSignals();
  SaveSignals(const SaveSignals&) = delete;
  SaveSignals& operator=(const SaveSignals&) = delete;

 private:
  struct Found {
    int sig;
    struct sigaction action;
  };
  std::vector<Found> found_;
};

}  // namespace platform::files
