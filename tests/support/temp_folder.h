// A fresh folder under the system's temporary directory for tests, fuzz targets
// and benchmarks that work on real files, removed with everything in it after. By
// default it is the current directory while it lives (the program keeps its files
// in the current directory and takes names of at most 20 characters).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace support_testing {

class TempFolder {
 public:
  enum class Enter { kNo, kYes };

  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(Enter enter = Enter::kYes);
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& path() const { return path_; }
  // The path of a name inside the folder.
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes the bytes exactly as given as the whole of the file `name` in the folder.
  void write(std::string_view name, std::string_view bytes) const;
  // Removes everything in the folder; the folder stays.
  void empty() const;

 private:
  std::string path_;
  std::string previous_;
};

// A small memory disk mounted on a new folder, for a full or read-only disk that
// fails for an administrator too. Needs the right to mount; mounted() says.
class SmallDisk {
 public:
  SmallDisk(const std::string& path, std::size_t bytes);
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk();

  bool mounted() const { return mounted_; }
  const std::string& whyNot() const { return whyNot_; }
  // Makes the disk read-only; false when that fails.
  bool makeReadOnly();

 private:
  std::string path_;
  std::string whyNot_;
  bool mounted_ = false;
};

// Lines "<prefix> 1" to "<prefix> count", each ended by CR LF.
std::string NumberedLines(int count, std::string_view prefix = "line");

// The whole content of a file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes the bytes as the whole content of a file; false when that fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes);
bool Exists(const std::string& path);

// Every name under the folder with what it is: a file's bytes, "<folder>", "<link
// to TARGET>" for a symbolic link (never followed), "<other>" for pipes and
// devices (which are never read). Hidden names included.
std::map<std::string, std::string> FolderContents(const std::string& path);

}  // namespace support_testing
