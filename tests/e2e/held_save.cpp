// Linked into a copy of the program for the end-to-end tests: with
// ZORVANE_HOLD_SAVE naming a file, a save that has named its new file stops just
// before the rename, makes that file as a sign and waits there until the program
// has ended (a test ends it at this one moment that matters, every time); then
// it goes on and makes "<sign>.done" when it has. With ZORVANE_HOLD_NAMING
// naming a file as well, the save stops first just before it names the new file,
// makes that file as a sign and waits there until "<sign>.go" is made.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files/system_calls.h"

namespace {

const char* HeldSign() { return std::getenv("ZORVANE_HOLD_SAVE"); }
const char* NamingSign() { return std::getenv("ZORVANE_HOLD_NAMING"); }

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

void Make(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

pid_t program = 0;

platform::files::SystemCalls Holding() {
  platform::files::SystemCalls calls = platform::files::RealSystemCalls();
  calls.rename = [](const char* from, const char* to) {
    Make(HeldSign());
    // The rename is made apart from the program, which must have ended first.
    while (::getpid() == program || ::getppid() == program) ::usleep(1000);
    const int result = ::rename(from, to);
    Make(std::string(HeldSign()) + ".done");
    return result;
  };
  if (NamingSign() != nullptr) {
    calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
      static bool held = false;
      if (!held) {
        held = true;
        Make(NamingSign());
        while (!Exists(std::string(NamingSign()) + ".go")) ::usleep(1000);
      }
      return ::linkat(fromFolder, from, toFolder, to, flags);
    };
  }
  return calls;
}

struct HoldSaves {
  HoldSaves() {
    program = ::getpid();
    if (HeldSign() != nullptr) replaced.emplace(Holding());
  }
  std::optional<platform::files::ReplacedSystemCalls> replaced;
};
const HoldSaves holdSaves;

}  // namespace
