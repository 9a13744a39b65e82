// Any argument vector given to the command line, run in the process with its
// output kept in memory: it never crashes, hangs or leaks; it ends with 0, 1 or 2;
// standard error is empty or one line "zorvane: ..." without a control character;
// a usage error (2) writes nothing to standard output; and no save leaves a file
// under a hidden name behind.
//
// The input's bytes are the arguments, each ended by a zero byte (at most 64 of
// them). Every file stays in the target's own folder (emptied before each input):
// the file layer is refused every name that leads out of it, the system's devices
// included. A graph on the terminal (plot without -o) and pictures of more than a
// million pixels are left out: the one needs a terminal, the other only takes
// time.
#include <dirent.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "fuzz_folder.h"
#include "platform/files/system_calls.h"

namespace {

constexpr std::size_t kMostArguments = 64;

// Inside the folder: no absolute name and no way up, but the system's own names
// of open files, through which a new file is given its name.
bool Inside(const char* path) {
  const std::string_view name(path);
  if (name.starts_with("/proc/self/fd/")) return true;
  if (name.starts_with('/')) return false;
  return name != ".." && !name.starts_with("../") && name.find("/../") == std::string_view::npos &&
         !name.ends_with("/..");
}

platform::files::SystemCalls Confined() {
  static const platform::files::SystemCalls real = platform::files::RealSystemCalls();
  platform::files::SystemCalls calls = real;
  calls.open = [](const char* path, int flags, mode_t mode) {
    if (!Inside(path)) return errno = EACCES, -1;
    return real.open(path, flags, mode);
  };
  calls.stat = [](const char* path, struct stat* st) {
    if (!Inside(path)) return errno = EACCES, -1;
    return real.stat(path, st);
  };
  calls.lstat = [](const char* path, struct stat* st) {
    if (!Inside(path)) return errno = EACCES, -1;
    return real.lstat(path, st);
  };
  calls.access = [](const char* path, int how) {
    if (!Inside(path)) return errno = EACCES, -1;
    return real.access(path, how);
  };
  calls.rename = [](const char* from, const char* to) {
    if (!Inside(from) || !Inside(to)) return errno = EACCES, -1;
    return real.rename(from, to);
  };
  calls.unlink = [](const char* path) {
    if (!Inside(path)) return errno = EACCES, -1;
    return real.unlink(path);
  };
  calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    if (!Inside(to) || (from[0] != '\0' && !Inside(from))) return errno = EACCES, -1;
    return real.linkat(fromFolder, from, toFolder, to, flags);
  };
  return calls;
}

bool Skipped(const std::vector<std::string>& arguments) {
  bool plot = false;
  bool output = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    plot = plot || a == "plot";
    output = output || a.starts_with("-o");
    if (a.starts_with("--size")) {
      const std::string value = a.size() > 7 ? a.substr(7) : (i + 1 < arguments.size() ? arguments[i + 1] : "");
      double w = 0, h = 0;
      if (std::sscanf(value.c_str(), "%lf%*[xX]%lf", &w, &h) == 2 && w * h > 1e6) return true;
    }
  }
  return plot && !output;
}

// A file that a save left under its hidden name: ".NAME.new-" and six letters.
bool HiddenFileLeft() {
  DIR* dir = ::opendir(".");
  if (dir == nullptr) std::abort();
  bool left = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    left = left || (name.size() > 12 && name[0] == '.' && name.substr(name.size() - 11, 5) == ".new-");
  }
  ::closedir(dir);
  return left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
  std::vector<std::string> arguments;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < bytes.size() && arguments.size() < kMostArguments;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    arguments.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // No arguments at all would start the interactive program, which main() does.
  if (arguments.empty() || Skipped(arguments)) return 0;

  folder.empty();
  const fuzzing::InFolder inFolder(folder);
  const platform::files::ReplacedSystemCalls confined(Confined());
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::RunCommandLine(arguments, out, err);

  if (code < 0 || code > 2) std::abort();
  const std::string message = err.str();
  if (!message.empty()) {
    if (!message.starts_with("zorvane: ") || message.back() != '\n') std::abort();
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
      const auto c = static_cast<unsigned char>(message[i]);
      if (c < 0x20 || c == 0x7F) std::abort();
    }
  }
  if ((code == 0) != message.empty()) std::abort();
  if (code == 2 && !out.str().empty()) std::abort();
  if (HiddenFileLeft()) std::abort();
  return 0;
}
