// Writing a file so that a failure never destroys what was there: the new text
// goes into a file beside the old one, is flushed to the disk and only then renamed
// over the old one. A name that denotes a device (a terminal, /dev/null, a pipe)
// is written in place and never replaced.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform::files {

struct FileError {
  int code = 0;         // errno of the failure
  std::string message;  // what failed and why, e.g. "cannot create: No such file or directory"
};

class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  // An uncommitted file is abandoned: the old file stays as it was.
  ~FileWriter();

  // Prepares to write `name`. False, with error(), when the new file cannot be
  // created (a missing folder, no permission, a read-only disk).
  bool open(const std::string& name);
  // Appends text. The first failure (a full disk, an I/O error) is kept, and every
  // later write and the commit fail with it.
  bool write(std::string_view text);
  // Completes the file: flushed to the disk, then renamed over the old one. False,
  // with error(), when that fails; the old file is then untouched.
  bool commit();
  // Drops the new file; the old file stays as it was.
  void abandon();

  bool isOpen() const { return fd_ >= 0; }
  // True when the name denotes a device or pipe, written in place.
  bool inPlace() const { return inPlace_; }
  const FileError& error() const { return error_; }

 private:
  bool fail(std::string_view what, int code);
  bool openInPlace(const std::string& name);
  bool openBeside(const std::string& target, mode_t mode, bool keepOwner, uid_t uid, gid_t gid);

  int fd_ = -1;
  bool inPlace_ = false;
  std::string target_;  // the file the new one replaces
  std::string temp_;    // the new file, beside the target, until the commit
  FileError error_;
};

}  // namespace platform::files
