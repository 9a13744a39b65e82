/*
 * Holds the one table of function pointers that System() hands out, filled with the real calls at
 * first use and exchanged as a whole by ReplacedSystemCalls.
 */
#include "platform/files/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform::files {

namespace {
SystemCalls& InUse() {
  static SystemCalls calls = RealSystemCalls();
  return calls;
}
}  // namespace

SystemCalls RealSystemCalls() {
  // Entries match the struct's fields by position, so the order must agree.
  return {
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      ::read,
      ::write,
      ::fsync,
      ::close,
      ::rename,
      ::unlink,
      ::linkat,
      [](const char* path, struct stat* st) { return ::stat(path, st); },
      [](const char* path, struct stat* st) { return ::lstat(path, st); },
      [](int fd, struct stat* st) { return ::fstat(fd, st); },
      ::fchmod,
      ::fchown,
      ::access,
      ::isatty,
  };
}

const SystemCalls& System() { return InUse(); }

// Nested replacements must end in reverse order, since each restores the table it found.
ReplacedSystemCalls::ReplacedSystemCalls(const SystemCalls& calls) : previous_(InUse()) { InUse() = calls; }

ReplacedSystemCalls::~ReplacedSystemCalls() { InUse() = previous_; }

}  // namespace platform::files
