// A folder of documentation fixtures for the viewer and menu tests: created fresh
// under the system's temporary directory, removed with everything in it at the
// end of the test; optionally the current directory while it lives.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

class DocTestFolder {
 public:
  explicit DocTestFolder(bool enter = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-doc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    if (enter) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  DocTestFolder(const DocTestFolder&) = delete;
  DocTestFolder& operator=(const DocTestFolder&) = delete;
  ~DocTestFolder() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }

  // The bytes exactly as given.
  void write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
    out << bytes;
  }

  // Lines "<prefix> 1" to "<prefix> count", each ended by CR LF.
  void writeNumberedLines(std::string_view name, int count, std::string_view prefix = "line") const {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += std::string(prefix) + " " + std::to_string(i) + "\r\n";
    write(name, bytes);
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

}  // namespace testing_support
