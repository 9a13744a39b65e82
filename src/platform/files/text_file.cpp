/*
 * Turns a file's bytes into lines through one buffer, reaching the disk through System(). The
 * probe and the reader share OpenForReading(); the reader then also turns away what is not a
 * regular file. After that readLine() and eof() look at bytes through peek(), which calls fill()
 * when the buffer is used up. The end of the data, a read error and an overlong line set atEnd_,
 * which stops fill() until the next open().
 */
#include "platform/files/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/system_calls.h"

namespace platform::files {

namespace {
constexpr int kCtrlZ = 26;

// The descriptor, or -1 with errno set.
int OpenForReading(const std::string& name, struct stat& st) {
  int fd;
  do {
    fd = System().open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (System().fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // The code is taken before close(), which may change errno. When fstat() fails, the folder
    // test relies on the callers having zeroed st.
    const int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
    System().close(fd);
    errno = code;
    return -1;
  }
  // Opened without blocking so that a FIFO with no writer cannot hang the probe;
  // reads then block as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}
}  // namespace

bool CanOpenForReading(const std::string& name) {
  const int saved = errno;
  struct stat st {};
  const int fd = OpenForReading(name, st);
  if (fd >= 0) System().close(fd);
  errno = saved;
  return fd >= 0;
}

TextReader::~TextReader() { close(); }

void TextReader::fail(std::string_view what, int code, std::string_view reason) {
  if (error_.code != 0) return;
  error_.code = code;
  error_.message = std::string(what) + ": " + (reason.empty() ? std::strerror(code) : std::string(reason));
}

bool TextReader::open(const std::string& name) {
  close();
  error_ = {};
  atEnd_ = false;
  pos_ = len_ = 0;
  struct stat st {};
  const int fd = OpenForReading(name, st);
  if (fd < 0) {
    fail("cannot open", errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    System().close(fd);
    fail("cannot open", ENODEV, "not a regular file");
    return false;
  }
  fd_ = fd;
  return true;
}

void TextReader::close() {
  if (fd_ >= 0) System().close(fd_);
  fd_ = -1;
}

bool TextReader::fill() {
  if (atEnd_ || fd_ < 0) return false;
  for (;;) {
    const ssize_t n = System().read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read", errno);
    atEnd_ = true;
    return false;
  }
}

int TextReader::peek() {
  if (pos_ >= len_ && !fill()) return -1;
  // Without the cast a byte 0xFF could come out as -1 and pass for the end.
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::eof() {
  const int c = peek();
  return c < 0 || c == kCtrlZ;
}

std::string TextReader::readLine(std::size_t capacity) {
  std::string line;
  std::size_t length = 0;
  for (;;) {
    const int c = peek();
    // The Ctrl-Z is not consumed, so later calls stop at it again.
    if (c < 0 || c == kCtrlZ) return line;
    advance();
    if (c == '\r') {
      // This peek() may refill the buffer, so a CR LF split between two reads still counts as one
      // line end.
      if (peek() == '\n') advance();
      return line;
    }
    if (c == '\n') return line;
    if (line.size() < capacity) line.push_back(static_cast<char>(c));
    // Dropped characters count too, so a small capacity does not lift the limit.
    if (++length > kLongestLine) {
      fail("cannot read", EFBIG, "a line is longer than 1 MB");
      atEnd_ = true;
      // Emptying the buffer sends peek() to fill(), which atEnd_ stops; otherwise the bytes left
      // in it would still be read.
      pos_ = len_ = 0;
      return line;
    }
  }
}

}  // namespace platform::files
