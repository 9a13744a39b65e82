// Reading the program's text files line by line, as every file of the system is
// read: a line ends at CR, at LF or at CR LF; a character 26 (Ctrl-Z) ends the file
// as surely as its physical end. Only files on the disk are read: a device or a
// pipe may never end.
#pragma once

#include <cstddef>
#include <string>

#include "platform/error/system_error.h"

namespace platform::files {

// True when `name` is an existing file (not a folder) that can be opened for
// reading. Opens nothing that stays open; never leaves an error behind.
bool CanOpenForReading(const std::string& name);

// The longest line that is skipped over; a longer one ends the reading with an
// error, so that no file keeps the reader busy without end.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // False when the file cannot be opened for reading (missing, a folder, no
  // access) or is no regular file (a device, a pipe), also behind a link; error()
  // then says why.
  bool open(const std::string& name);
  void close();
  bool isOpen() const { return fd_ >= 0; }

  // True at the file's end or at a Ctrl-Z, and after a read error.
  bool eof();
  // The next line without its line end, of which at most `capacity` characters are
  // kept; the rest of a longer line is skipped. At the end: an empty line.
  std::string readLine(std::size_t capacity);

  // The first failure to open or read; code 0 if none.
  const error::SystemError& error() const { return error_; }

 private:
  int peek();  // next byte, or -1 at the end (or after an error)
  void advance() { ++pos_; }
  bool fill();
  void fail(std::string_view what, int code, std::string_view reason = {});

  int fd_ = -1;
  error::SystemError error_;
  bool atEnd_ = false;
  char buffer_[65536];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace platform::files
