#include "support/temp_folder.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace support_testing {

TempFolder::TempFolder(Enter enter) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "zorvane-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder");
  path_ = pattern;
  if (enter == Enter::kYes) {
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::write(std::string_view name, std::string_view bytes) const {
  if (!WriteWholeFile(*this / name, bytes)) {
    throw std::runtime_error("cannot write " + std::string(name) + " in the test folder");
  }
}

void TempFolder::empty() const {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

SmallDisk::SmallDisk(const std::string& path, std::size_t bytes) : path_(path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    whyNot_ = std::string("cannot make the mount point: ") + std::strerror(errno);
    return;
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    const int code = errno;
    whyNot_ = std::string("cannot mount a small disk: ") + std::strerror(code) +
              (code == EPERM ? " (mounting needs root: CAP_SYS_ADMIN)" : "");
    return;
  }
  mounted_ = true;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

bool SmallDisk::makeReadOnly() {
  return mounted_ && ::mount(nullptr, path_.c_str(), nullptr,
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

std::string NumberedLines(int count, std::string_view prefix) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += std::string(prefix) + " " + std::to_string(i) + "\r\n";
  return bytes;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::map<std::string, std::string> FolderContents(const std::string& path) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
    const std::string name = std::filesystem::relative(entry.path(), path).string();
    contents[name] = entry.is_symlink()        ? "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">"
                     : entry.is_regular_file() ? ReadWholeFile(entry.path().string())
                     : entry.is_directory()    ? "<folder>"
                                               : "<other>";
  }
  return contents;
}

}  // namespace support_testing
