#include "platform/files/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform::files {

namespace {
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permission bits a newly created file gets under the user's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself survive a power failure; a folder that cannot be
// flushed (some file systems refuse) costs nothing but that guarantee.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

FileWriter::~FileWriter() { abandon(); }

bool FileWriter::fail(std::string_view what, int code) {
  if (error_.code == 0) {
    error_.code = code;
    error_.message = std::string(what) + ": " + std::strerror(code);
  }
  return false;
}

bool FileWriter::open(const std::string& name) {
  abandon();
  error_ = {};
  inPlace_ = false;
  if (name.empty()) return fail("cannot create", ENOENT);

  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno != ENOENT) return fail("cannot create", errno);
    return openBeside(name, NewFileMode(), false, 0, 0);
  }
  if (!S_ISREG(st.st_mode)) return openInPlace(name);
  // A write-protected file stays protected, although the folder would let a new
  // file take its place.
  if (::access(name.c_str(), W_OK) != 0) return fail("cannot write", errno);

  // A link is followed, so that the file it points at is replaced, not the link.
  std::string target = name;
  struct stat lst {};
  if (::lstat(name.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved) == nullptr) return fail("cannot create", errno);
    target = resolved;
  }
  return openBeside(target, st.st_mode & 07777, true, st.st_uid, st.st_gid);
}

bool FileWriter::openInPlace(const std::string& name) {
  // Without blocking, so that a pipe nobody reads gives an error instead of a hang.
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail("cannot open", errno);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  fd_ = fd;
  inPlace_ = true;
  target_ = name;
  return true;
}

bool FileWriter::openBeside(const std::string& target, mode_t mode, bool keepOwner, uid_t uid,
                            gid_t gid) {
  std::string pattern = FolderOf(target) + "/." + BaseOf(target) + ".new-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create", errno);
  fd_ = fd;
  temp_ = pattern;
  target_ = target;
  // The new file keeps the old one's permissions (and owner, where allowed).
  if (::fchmod(fd_, mode) != 0) {
    const int code = errno;
    abandon();
    return fail("cannot create", code);
  }
  // Only an administrator may give a file away; anyone else keeps the new file
  // as their own, as an editor would.
  if (keepOwner && ::fchown(fd_, uid, gid) != 0) errno = 0;
  return true;
}

bool FileWriter::write(std::string_view text) {
  if (error_.code != 0) return false;
  if (fd_ < 0) return fail("cannot write", EBADF);
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileWriter::commit() {
  if (error_.code != 0 || fd_ < 0) {
    if (fd_ < 0) fail("cannot write", EBADF);
    abandon();
    return false;
  }
  // Devices and pipes cannot be flushed to a disk; for them the write is the end.
  if (::fsync(fd_) != 0 && !(inPlace_ && (errno == EINVAL || errno == EROFS))) {
    const int code = errno;
    abandon();
    return fail("cannot write", code);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    const int code = errno;
    abandon();
    return fail("cannot write", code);
  }
  if (inPlace_) return true;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int code = errno;
    abandon();
    return fail("cannot replace the old file", code);
  }
  temp_.clear();
  FlushFolder(FolderOf(target_));
  return true;
}

void FileWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace platform::files
