#include "platform/files/program_files.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace platform::files {

namespace {

std::string InFolder(std::string_view folder, std::string_view relative) {
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += relative;
  return path;
}

}  // namespace

std::string ProgramFolder() {
  const int saved = errno;
  std::vector<char> path(256);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) {
      errno = saved;
      return {};
    }
    // A link that fills the buffer may have been cut: try again with more room.
    if (static_cast<std::size_t>(n) < path.size()) {
      const std::string exe(path.data(), static_cast<std::size_t>(n));
      const std::size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return {};
      return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }
    path.resize(path.size() * 2);
  }
}

std::string_view InstalledDataFolder() { return ZORVANE_DATA_FOLDER; }

std::vector<std::string> DocumentationFolders(std::string_view programFolder, std::string_view dataFolder) {
  std::vector<std::string> folders = {std::string()};
  if (!programFolder.empty()) {
    folders.emplace_back(programFolder);
    folders.push_back(InFolder(programFolder, "../share/zorvane"));
  }
  if (!dataFolder.empty()) folders.emplace_back(dataFolder);
  return folders;
}

std::vector<std::string> DocumentationFolders() {
  return DocumentationFolders(ProgramFolder(), InstalledDataFolder());
}

}  // namespace platform::files
