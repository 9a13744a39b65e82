#include "platform/files/save_signals.h"

#include "platform/files/file_writer.h"

namespace platform::files {

namespace {

// The handler was reset on entry: raised again, the signal ends the program as
// it would have, with its own exit status.
void OnEndingSignal(int sig) {
  RemoveUnfinishedFiles();
  ::raise(sig);
}

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM,
                              SIGPROF, SIGXCPU, SIGSYS,  SIGTRAP, SIGPWR,    SIGSTKFLT, SIGIO};
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

SaveSignals::SaveSignals() {
  const auto take = [this](int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    Found before{sig, {}};
    if (::sigaction(sig, &action, &before.action) == 0) found_.push_back(before);
  };
  for (const int sig : EndingSignals()) {
    struct sigaction current {};
    // Only a signal that would end the program as it stands: one that is ignored,
    // or that something else in the process handles already, stays as it is.
    if (::sigaction(sig, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
        current.sa_handler != SIG_DFL) {
      continue;
    }
    take(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
  }
  take(SIGPIPE, SIG_IGN, 0);
  take(SIGXFSZ, SIG_IGN, 0);
}

SaveSignals::~SaveSignals() {
  for (auto it = found_.rbegin(); it != found_.rend(); ++it) ::sigaction(it->sig, &it->action, nullptr);
}

}  // namespace platform::files
