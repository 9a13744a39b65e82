// Reads the #include lines of every source under src/ and fails on any that runs
// against the layers: a folder may include only folders of lower layers, and only
// the terminal, the files and the printer may include the operating system's
// headers. Tests beside the code may include the test fixtures and call the system
// themselves.
//
//   layering_check SRC_FOLDER
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. Folders of one layer do not include each other.
struct Layer {
  std::string_view folder;
  int rank;
};
constexpr std::array kLayers{
    Layer{"platform/console", 0}, Layer{"platform/graphics", 1},
    Layer{"platform/files", 2},   Layer{"platform/printer", 2},
    Layer{"platform/terminal", 3}, Layer{"core", 4},
    Layer{"dataset", 5},          Layer{"network", 5},
    Layer{"circuits", 6},         Layer{"circuits/*", 7},
    Layer{"circuit_list", 8},     Layer{"files", 9},
    Layer{"response", 10},        Layer{"analysis", 11},
    Layer{"graphs", 12},          Layer{"design", 12},
    Layer{"cli", 13},
    Layer{"shell", 14},
};

// The folders below these are layers of their own (circuits/bjt is not circuits).
constexpr std::array<std::string_view, 2> kFoldersOfFolders{"platform", "circuits"};

// The folders that own a device and so may talk to the operating system.
constexpr std::array<std::string_view, 3> kSystemFolders{"platform/terminal", "platform/files",
                                                         "platform/printer"};

constexpr std::array<std::string_view, 7> kSystemHeaders{
    "termios.h", "unistd.h", "poll.h", "fcntl.h", "csignal", "signal.h", "dlfcn.h"};
constexpr std::array<std::string_view, 2> kSystemHeaderFolders{"sys/", "cups/"};

// The fixtures the tests share, outside src/.
constexpr std::string_view kTestFixtures = "support/";

std::string FolderOf(std::string_view path) {
  const std::size_t first = path.find('/');
  if (first == std::string_view::npos) return {};
  const std::string_view top = path.substr(0, first);
  if (std::find(kFoldersOfFolders.begin(), kFoldersOfFolders.end(), top) != kFoldersOfFolders.end() &&
      path.find('/', first + 1) != std::string_view::npos) {
    const std::size_t second = path.find('/', first + 1);
    if (second == std::string_view::npos) return {};
    return std::string(path.substr(0, second));
  }
  return std::string(path.substr(0, first));
}

// "circuits/*" stands for every circuit's folder.
std::optional<int> RankOf(std::string_view folder) {
  for (const Layer& layer : kLayers) {
    if (layer.folder == folder) return layer.rank;
  }
  const std::size_t slash = folder.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  for (const Layer& layer : kLayers) {
    if (layer.folder.ends_with("/*") && layer.folder.substr(0, layer.folder.size() - 1) == folder.substr(0, slash + 1))
      return layer.rank;
  }
  return std::nullopt;
}

bool IsTestFile(std::string_view path) { return path.find("_test") != std::string_view::npos; }

bool IsSystemHeader(std::string_view header) {
  if (std::find(kSystemHeaders.begin(), kSystemHeaders.end(), header) != kSystemHeaders.end()) {
    return true;
  }
  return std::any_of(kSystemHeaderFolders.begin(), kSystemHeaderFolders.end(),
                     [&](std::string_view folder) { return header.starts_with(folder); });
}

// The included name and whether it is in angle brackets, for an #include line.
std::optional<std::pair<std::string, bool>> IncludedName(std::string_view line) {
  const std::size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string_view::npos || line[hash] != '#') return std::nullopt;
  std::string_view rest = line.substr(hash + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  if (!rest.starts_with("include")) return std::nullopt;
  rest.remove_prefix(7);
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  if (rest.empty()) return std::nullopt;
  const char close = rest.front() == '<' ? '>' : rest.front() == '"' ? '"' : '\0';
  if (close == '\0') return std::nullopt;
  const std::size_t end = rest.find(close, 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(rest.substr(1, end - 1)), close == '>'};
}

// Empty when the include keeps the layers, otherwise the rule it breaks.
std::string BrokenRule(std::string_view file, std::string_view header, bool angled) {
  const std::string from = FolderOf(file);
  if (angled) {
    if (!IsSystemHeader(header) || IsTestFile(file)) return {};
    if (std::find(kSystemFolders.begin(), kSystemFolders.end(), from) != kSystemFolders.end()) {
      return {};
    }
    return "only platform/terminal, platform/files and platform/printer include operating-system "
           "headers";
  }
  if (header.starts_with(kTestFixtures)) {
    return IsTestFile(file) ? std::string{} : "only tests include the test fixtures";
  }
  const std::string to = FolderOf(header);
  const std::optional<int> fromRank = RankOf(from);
  const std::optional<int> toRank = RankOf(to);
  if (!fromRank) return "the folder " + from + " has no layer in the layering check";
  if (!toRank) return "the folder of " + std::string(header) + " has no layer in the layering check";
  if (from == to) return {};
  if (*toRank < *fromRank) return {};
  if (*toRank == *fromRank) return from + " and " + to + " are one layer and do not include each other";
  return from + " is below " + to + " and does not include it";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layering_check SRC_FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<fs::path> sources;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) {
      sources.push_back(path);
    }
  }
  std::sort(sources.begin(), sources.end());
  int broken = 0;
  for (const fs::path& path : sources) {
    const std::string file = path.lexically_relative(root).generic_string();
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto included = IncludedName(line);
      if (!included) continue;
      const std::string rule = BrokenRule(file, included->first, included->second);
      if (rule.empty()) continue;
      std::printf("src/%s:%d: #include %c%s%c: %s\n", file.c_str(), number,
                  included->second ? '<' : '"', included->first.c_str(),
                  included->second ? '>' : '"', rule.c_str());
      ++broken;
    }
  }
  std::printf("%zu files read, %d includes against the layers\n", sources.size(), broken);
  return broken == 0 ? 0 : 1;
}
