// The system calls through which the text reader and the file writer reach the
// disk, gathered in one table: the real calls unless a test puts in its own, so
// that an interrupted call, an I/O error, a full disk or a short write can be met
// without privileges or special disks.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform::files {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*fstat)(int fd, struct stat* st);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t uid, gid_t gid);
  int (*access)(const char* path, int how);
  int (*isatty)(int fd);
};

// The operating system's own calls.
SystemCalls RealSystemCalls();

// The table the file layer uses now.
const SystemCalls& System();

// Puts another table in use for its lifetime; the one before comes back after.
class ReplacedSystemCalls {
 public:
  explicit ReplacedSystemCalls(const SystemCalls& calls);
  ~ReplacedSystemCalls();
  ReplacedSystemCalls(const ReplacedSystemCalls&) = delete;
  ReplacedSystemCalls& operator=(const ReplacedSystemCalls&) = delete;

 private:
  SystemCalls previous_;
};

}  // namespace platform::files
