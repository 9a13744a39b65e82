#include "platform/files/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {
constexpr int kCtrlZ = 26;

int OpenForReading(const std::string& name, int& error) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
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
  int error = 0;
  const int fd = OpenForReading(name, error);
  if (fd >= 0) ::close(fd);
  errno = saved;
  return fd >= 0;
}

TextReader::~TextReader() { close(); }

bool TextReader::open(const std::string& name) {
  close();
  error_ = 0;
  atEnd_ = false;
  pos_ = len_ = 0;
  fd_ = OpenForReading(name, error_);
  return fd_ >= 0;
}

void TextReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TextReader::fill() {
  if (atEnd_ || fd_ < 0) return false;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n > 0) {
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && error_ == 0) error_ = errno;
    atEnd_ = true;
    return false;
  }
}

int TextReader::peek() {
  if (pos_ >= len_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_]);
}

bool TextReader::eof() {
  const int c = peek();
  return c < 0 || c == kCtrlZ;
}

std::string TextReader::readLine(std::size_t capacity) {
  std::string line;
  for (;;) {
    const int c = peek();
    if (c < 0 || c == kCtrlZ) return line;
    advance();
    if (c == '\r') {
      if (peek() == '\n') advance();
      return line;
    }
    if (c == '\n') return line;
    if (line.size() < capacity) line.push_back(static_cast<char>(c));
  }
}

}  // namespace platform::files
