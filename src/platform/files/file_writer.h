// Writing a file so that a failure never destroys what was there: the new text
// goes into a file of its own in the old one's folder, unnamed where the file
// system allows, and is flushed to the disk; then it takes the target's name
// straight away where no file had it, or gets a hidden name beside the old file
// and is at once renamed over it. A name that denotes a device (a terminal,
// /dev/null, a pipe) or the program's own standard output is written in place and
// never replaced. Each save first removes the hidden files that killed saves left
// in its folder.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/error/system_error.h"

namespace platform::files {

struct Replacement;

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
  // Completes the file: flushed to the disk, then given the target's name (above).
  // False, with error(), when that fails; the old file then stays as it was, but
  // for a failing close after the rename, which is told with the new file in place.
  bool commit();
  // Drops the new file; the old file stays as it was.
  void abandon();

  bool isOpen() const { return fd_ >= 0; }
  // True when the name denotes a device or pipe, or the program's own standard
  // output, written in place.
  bool inPlace() const { return inPlace_; }
  const error::SystemError& error() const { return error_; }

 private:
  bool fail(std::string_view what, int code);
  bool openInPlace(const std::string& name);
  bool openStandardOutput(const std::string& name);
  bool openBeside(const std::string& target, mode_t mode, bool keepOwner, uid_t uid, gid_t gid,
                  bool targetExists);
  bool openUnnamed(const std::string& folder, mode_t mode);
  bool openNamed(mode_t mode);
  bool linkTo(const std::string& name);
  Replacement nameAndRename();
  Replacement nameAndRenameApart();
  bool replaceOldFile();
  bool closeFile();
  bool makeHiddenName(const std::function<bool()>& make);
  void nameAnew();

  int fd_ = -1;
  bool inPlace_ = false;
  bool toTerminal_ = false;
  bool unnamed_ = false;    // the new file has no name yet
  bool targetExists_ = false;  // a file stands under the target's name
  bool tempOnDisk_ = false;  // temp_ names the new file on the disk
  int slot_ = -1;           // where a signal handler finds temp_
  std::string target_;      // the file the new one replaces
  std::string temp_;        // the new file's name beside the target, until the commit
  error::SystemError error_;
};

// Async-signal-safe: removes the new files of the saves in progress, for a
// handler of a signal that ends the program in the middle of one. Their old files
// stay as they were.
void RemoveUnfinishedFiles();

// What a terminal gets when it is written as a file: the text with every control
// character but CR and LF (C0, DEL, and the bytes 128 to 159 that a terminal may
// take for C1) replaced by '?', so that a comment from someone else's file is
// shown and never obeyed.
std::string ShownOnTerminal(std::string_view text);

// True when the program's standard output is a terminal.
bool StandardOutputIsTerminal();

}  // namespace platform::files
