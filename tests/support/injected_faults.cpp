#include "support/injected_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace support_testing {

namespace {

using Call = InjectedFaults::Call;
constexpr auto kCalls = static_cast<std::size_t>(Call::kCount);

struct Fault {
  int nth = 0;  // 0: none
  bool on = false;  // every call from nth on
  int code = 0;
};

struct Plan {
  int count[kCalls] = {};
  Fault faults[kCalls][4] = {};
  std::size_t writeLimit = 0;  // 0: none
};
Plan plan;
platform::files::SystemCalls real = platform::files::RealSystemCalls();

// True when this call fails: errno is then set.
bool Fails(Call call) {
  const auto i = static_cast<std::size_t>(call);
  const int n = ++plan.count[i];
  for (const Fault& f : plan.faults[i]) {
    if (f.nth != 0 && (n == f.nth || (f.on && n > f.nth))) {
      errno = f.code;
      return true;
    }
  }
  return false;
}

platform::files::SystemCalls Faulty() {
  platform::files::SystemCalls calls = real;
  calls.open = [](const char* path, int flags, mode_t mode) {
    return Fails(Call::kOpen) ? -1 : real.open(path, flags, mode);
  };
  calls.read = [](int fd, void* buffer, std::size_t size) -> ssize_t {
    return Fails(Call::kRead) ? -1 : real.read(fd, buffer, size);
  };
  calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
    if (Fails(Call::kWrite)) return -1;
    if (plan.writeLimit != 0 && size > plan.writeLimit) size = plan.writeLimit;
    return real.write(fd, data, size);
  };
  calls.fsync = [](int fd) { return Fails(Call::kFsync) ? -1 : real.fsync(fd); };
  calls.close = [](int fd) {
    // The descriptor is closed all the same, as Linux does on every error.
    const bool fails = Fails(Call::kClose);
    const int saved = errno;
    const int result = real.close(fd);
    if (!fails) return result;
    errno = saved;
    return -1;
  };
  calls.rename = [](const char* from, const char* to) { return Fails(Call::kRename) ? -1 : real.rename(from, to); };
  calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return Fails(Call::kLinkat) ? -1 : real.linkat(fromFolder, from, toFolder, to, flags);
  };
  return calls;
}

}  // namespace

InjectedFaults::InjectedFaults() : replaced_(Faulty()) { plan = {}; }

InjectedFaults::~InjectedFaults() { plan = {}; }

namespace {
void AddFault(Call call, Fault fault) {
  for (Fault& f : plan.faults[static_cast<std::size_t>(call)]) {
    if (f.nth == 0) {
      f = fault;
      return;
    }
  }
  std::abort();  // more faults of one kind than a test needs
}
}  // namespace

void InjectedFaults::failOnce(Call call, int nth, int code) { AddFault(call, {nth, false, code}); }

void InjectedFaults::failFrom(Call call, int nth, int code) { AddFault(call, {nth, true, code}); }

void InjectedFaults::cutWritesTo(std::size_t bytes) { plan.writeLimit = bytes; }

int InjectedFaults::calls(Call call) const { return plan.count[static_cast<std::size_t>(call)]; }

}  // namespace support_testing
