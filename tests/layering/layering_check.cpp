#include "layering/layering_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace layering {

namespace {

namespace fs = std::filesystem;

// The layers of the program, lowest first: the one list of them. A folder may reach
// the folders of lower ranks; folders of one rank do not reach each other. "x/*"
// stands for each folder in x, every one a folder of its own at that rank.
struct Layer {
  std::string_view folder;
  int rank;
};
constexpr std::array kLayers{
    Layer{"platform/error", 0},    Layer{"platform/console", 0},  Layer{"platform/graphics", 1},
    Layer{"platform/files", 2},    Layer{"platform/printer", 2},  Layer{"platform/terminal", 3},
    Layer{"core", 4},              Layer{"dataset", 5},           Layer{"network", 5},
    Layer{"circuits", 6},          Layer{"circuits/*", 7},        Layer{"circuit_list", 8},
    Layer{"files", 9},             Layer{"response", 10},         Layer{"analysis", 11},
    Layer{"graphs", 12},           Layer{"figures", 12},          Layer{"design", 12},
    Layer{"spread", 12},           Layer{"cli", 13},              Layer{"shell", 14},
};

// The folders that own a device and so may talk to the operating system.
constexpr std::string_view kDeviceFolders[]{"platform/terminal", "platform/files", "platform/printer"};

// The standard library's headers, C++'s and C's. Any other angled header is the
// operating system's unless it belongs to one of the libraries below; the signal
// headers count as the system's, as their handlers are its business.
constexpr std::string_view kStandardHeaders[]{
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
    "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
    "csetjmp", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring", "ctime",
    "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
    "filesystem", "format", "forward_list", "fstream", "functional", "future",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator",
    "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex",
    "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
    "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view",
    "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
    "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
    "assert.h", "ctype.h", "errno.h", "fenv.h", "float.h", "inttypes.h", "limits.h",
    "locale.h", "math.h", "setjmp.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h",
    "stdlib.h", "string.h", "time.h", "uchar.h", "wchar.h", "wctype.h", "iso646.h",
    "stdbool.h", "stdalign.h"};

// The libraries the program and its tests are built on, by a header or a folder of
// headers.
constexpr std::string_view kLibraryHeaders[]{
    "CLI/", "nlohmann/", "gtest/", "gmock/", "benchmark/", "vterm.h", "png.h", "zlib.h", "sixel.h",
    "cairo/", "cairo.h", "cairo-pdf.h", "cairo-svg.h", "pango/"};

// The one file that draws the figures through cairo and pango; their layout,
// curves and SVG names are pure code beside it.
constexpr std::string_view kDrawingFiles[]{"figures/figure_render.cpp"};
constexpr std::string_view kDrawingHeaders[]{"cairo", "pango/", "glib", "fontconfig/"};

// The shared test fixtures, outside src/.
constexpr std::string_view kTestFixtures = "support/";

template <std::size_t N>
bool IsOneOf(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// The folder in `path` that the layer stands for: the layer's own folder, or for
// "x/*" the folder in x that `path` lies in; empty when the path lies in neither.
std::string_view MatchedFolder(const Layer& layer, std::string_view path) {
  if (layer.folder.ends_with("/*")) {
    const std::string_view parent = layer.folder.substr(0, layer.folder.size() - 1);  // "x/"
    if (!path.starts_with(parent)) return {};
    const std::size_t end = path.find('/', parent.size());
    if (end == std::string_view::npos || end == parent.size()) return {};
    return path.substr(0, end);
  }
  const bool inside = path.size() > layer.folder.size() && path.starts_with(layer.folder) &&
                      path[layer.folder.size()] == '/';
  return inside ? path.substr(0, layer.folder.size()) : std::string_view{};
}

std::optional<int> RankOf(std::string_view folder) {
  for (const Layer& layer : kLayers) {
    if (layer.folder == folder) return layer.rank;
  }
  for (const Layer& layer : kLayers) {
    if (!layer.folder.ends_with("/*")) continue;
    const std::string_view parent = layer.folder.substr(0, layer.folder.size() - 1);  // "x/"
    if (folder.size() > parent.size() && folder.starts_with(parent) &&
        folder.find('/', parent.size()) == std::string_view::npos) {
      return layer.rank;
    }
  }
  return std::nullopt;
}

// The folder for a message: the layer's, or the path's first folder when the path
// lies in no layer.
std::string NamedFolderOf(std::string_view path) {
  std::string folder = LayerFolderOf(path);
  if (!folder.empty()) return folder;
  const std::size_t slash = path.find('/');
  return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash));
}

// Empty when `from` may reach `to`, otherwise why not; `reach` is the verb of the
// message ("include", "link").
std::string LayerRule(std::string_view from, std::string_view to, std::string_view reach) {
  const std::optional<int> fromRank = RankOf(from);
  const std::optional<int> toRank = RankOf(to);
  if (!fromRank) return "the folder " + std::string(from) + " has no layer in the layering check";
  if (!toRank) return "the folder " + std::string(to) + " has no layer in the layering check";
  if (from == to || *toRank < *fromRank) return {};
  if (*toRank == *fromRank) {
    return std::string(from) + " and " + std::string(to) + " are one layer and do not " +
           std::string(reach) + " each other";
  }
  return std::string(from) + " is below " + std::string(to) + " and does not " + std::string(reach) +
         " it";
}

std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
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

// ---- CMake commands ----

struct Word {
  std::string text;
  int line;
};
struct Command {
  std::string name;
  int line;
  std::vector<Word> arguments;
};

// The commands of a CMakeLists.txt with their arguments, comments left out. Nested
// parentheses stay inside the argument they belong to.
std::vector<Command> ReadCommands(std::string_view text) {
  std::vector<Command> commands;
  int line = 1;
  std::size_t i = 0;
  const auto skipComment = [&] {
    while (i < text.size() && text[i] != '\n') ++i;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == '#') {
      skipComment();
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const std::size_t start = i;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
      Command command{std::string(text.substr(start, i - start)), line, {}};
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
      if (i >= text.size() || text[i] != '(') continue;
      ++i;
      int depth = 0;
      std::string word;
      int wordLine = line;
      bool quoted = false;
      const auto endWord = [&] {
        if (!word.empty()) command.arguments.push_back({word, wordLine});
        word.clear();
      };
      for (; i < text.size(); ++i) {
        const char d = text[i];
        if (d == '\n') ++line;
        if (quoted) {
          if (d == '"') quoted = false;
          word += d;
          continue;
        }
        if (d == '"') {
          if (word.empty()) wordLine = line;
          quoted = true;
          word += d;
        } else if (d == '#') {
          endWord();
          skipComment();
          --i;
        } else if (d == ')' && depth == 0) {
          ++i;
          break;
        } else if (std::isspace(static_cast<unsigned char>(d))) {
          endWord();
        } else {
          if (d == '(') ++depth;
          if (d == ')') --depth;
          if (word.empty()) wordLine = line;
          word += d;
        }
      }
      endWord();
      commands.push_back(std::move(command));
    } else {
      ++i;
    }
  }
  return commands;
}

constexpr std::string_view kTargetKeywords[]{
    "STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE", "EXCLUDE_FROM_ALL",
    "IMPORTED", "GLOBAL", "ALIAS", "WIN32", "MACOSX_BUNDLE"};
constexpr std::string_view kLinkKeywords[]{"PUBLIC", "PRIVATE", "INTERFACE",
                                                        "LINK_PUBLIC", "LINK_PRIVATE"};

bool IsTargetCommand(std::string_view name) { return name == "add_library" || name == "add_executable"; }

// A target that only the tests build: made from test files alone. A target whose
// sources are not all spelled out (an INTERFACE library, a variable) is not one.
bool IsTestTarget(const Command& command) {
  bool anySource = false;
  for (std::size_t a = 1; a < command.arguments.size(); ++a) {
    const std::string& word = command.arguments[a].text;
    if (IsOneOf(kTargetKeywords, word)) continue;
    if (word.find('$') != std::string::npos || !IsTestFile(word)) return false;
    anySource = true;
  }
  return anySource;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CMakeFile {
  std::string file;    // relative to the project
  std::string folder;  // the folder under src/ the file stands in
  std::vector<Command> commands;
};

// The libraries of the shared test fixtures: what tests/support makes.
std::vector<std::string> FixtureLibraries(const fs::path& project) {
  std::vector<std::string> names;
  const fs::path file = project / "tests" / "support" / "CMakeLists.txt";
  if (!fs::exists(file)) return names;
  for (const Command& command : ReadCommands(ReadFile(file))) {
    if (IsTargetCommand(command.name) && !command.arguments.empty()) {
      names.push_back(command.arguments[0].text);
    }
  }
  return names;
}

// The values of CMake variables: the lists that set() gives them anywhere under
// src/ (a variable passed up to the parent keeps its values), and the variables
// of the foreach loops around a command.
using Variables = std::map<std::string, std::vector<std::string>, std::less<>>;

// A word with its one ${NAME} replaced by each value of NAME; the word itself when
// it names no variable known here.
std::vector<std::string> Expanded(const std::string& word, const Variables& variables) {
  const std::size_t open = word.find("${");
  const std::size_t close = open == std::string::npos ? open : word.find('}', open);
  if (close == std::string::npos) return {word};
  const auto found = variables.find(std::string_view(word).substr(open + 2, close - open - 2));
  if (found == variables.end()) return {word};
  std::vector<std::string> words;
  for (const std::string& value : found->second) {
    words.push_back(word.substr(0, open) + value + word.substr(close + 1));
  }
  return words;
}

std::vector<std::string> ExpandedAll(const std::vector<Word>& words, std::size_t from,
                                     const Variables& variables) {
  constexpr std::string_view kSetKeywords[]{"PARENT_SCOPE", "CACHE", "INTERNAL", "FORCE"};
  std::vector<std::string> values;
  for (std::size_t w = from; w < words.size(); ++w) {
    if (IsOneOf(kSetKeywords, words[w].text)) continue;
    for (std::string& value : Expanded(words[w].text, variables)) values.push_back(std::move(value));
  }
  return values;
}

Variables SetVariables(const std::vector<CMakeFile>& files) {
  Variables variables;
  for (const CMakeFile& file : files) {
    for (const Command& command : file.commands) {
      if (command.name != "set" || command.arguments.empty()) continue;
      const std::string& name = command.arguments[0].text;
      std::vector<std::string> values = ExpandedAll(command.arguments, 1, variables);
      // set(X ${X} PARENT_SCOPE) of a variable not known yet passes nothing on.
      std::erase(values, "${" + name + "}");
      if (!values.empty() || !variables.contains(name)) variables[name] = std::move(values);
    }
  }
  return variables;
}

// foreach(VAR IN LISTS A B), foreach(VAR IN ITEMS x y), foreach(VAR x y): VAR and
// its values.
std::pair<std::string, std::vector<std::string>> LoopVariable(const Command& command,
                                                              const Variables& variables) {
  const std::vector<Word>& words = command.arguments;
  if (words.empty()) return {};
  if (words.size() > 2 && words[1].text == "IN" && words[2].text == "LISTS") {
    std::vector<std::string> values;
    for (std::size_t w = 3; w < words.size(); ++w) {
      const auto found = variables.find(words[w].text);
      if (found != variables.end()) values.insert(values.end(), found->second.begin(), found->second.end());
    }
    return {words[0].text, values};
  }
  const std::size_t first = words.size() > 2 && words[1].text == "IN" && words[2].text == "ITEMS" ? 3 : 1;
  return {words[0].text, ExpandedAll(words, first, variables)};
}

void CheckLinks(const std::vector<CMakeFile>& files, const std::vector<std::string>& fixtures,
                Report& report) {
  std::map<std::string, Target, std::less<>> targets;
  for (const std::string& name : fixtures) targets[name] = Target{"", true};
  for (const CMakeFile& file : files) {
    for (const Command& command : file.commands) {
      if (IsTargetCommand(command.name) && !command.arguments.empty()) {
        targets[command.arguments[0].text] = Target{file.folder, IsTestTarget(command)};
      }
    }
  }
  const Variables set = SetVariables(files);
  for (const CMakeFile& file : files) {
    Variables variables = set;
    std::vector<std::string> loops;
    for (const Command& command : file.commands) {
      if (command.name == "foreach") {
        auto [name, values] = LoopVariable(command, variables);
        variables[name] = std::move(values);
        loops.push_back(name);
      } else if (command.name == "endforeach" && !loops.empty()) {
        variables.erase(loops.back());
        loops.pop_back();
      }
      if (command.name != "target_link_libraries" || command.arguments.empty()) continue;
      const std::string& fromName = command.arguments[0].text;
      const auto known = targets.find(fromName);
      const Target from = known != targets.end() ? known->second : Target{file.folder, false};
      for (std::size_t a = 1; a < command.arguments.size(); ++a) {
        const Word& word = command.arguments[a];
        if (IsOneOf(kLinkKeywords, word.text)) continue;
        for (const std::string& linked : Expanded(word.text, variables)) {
          const auto to = targets.find(linked);
          std::string rule;
          if (to != targets.end()) {
            rule = LinkRule(from, fromName, to->second, linked);
          } else if (linked.starts_with("zorvane_")) {
            rule = "no library of that name is made under src/ or in the test fixtures";
          } else {
            continue;  // a library from outside the project
          }
          ++report.links;
          if (!rule.empty()) {
            report.breaches.push_back({file.file, word.line, fromName + " links " + linked, rule});
          }
        }
      }
    }
  }
}

void CheckIncludes(const fs::path& project, const std::vector<fs::path>& sources, Report& report) {
  const fs::path src = project / "src";
  for (const fs::path& path : sources) {
    const std::string file = path.lexically_relative(src).generic_string();
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto included = IncludedName(line);
      if (!included) continue;
      ++report.includes;
      const std::string rule = IncludeRule(file, included->first, included->second);
      if (rule.empty()) continue;
      const char open = included->second ? '<' : '"';
      const char close = included->second ? '>' : '"';
      report.breaches.push_back(
          {"src/" + file, number, "#include " + (open + included->first + close), rule});
    }
  }
}

}  // namespace

std::string LayerFolderOf(std::string_view path) {
  std::string_view best;
  for (const Layer& layer : kLayers) {
    const std::string_view folder = MatchedFolder(layer, path);
    if (folder.size() > best.size()) best = folder;
  }
  return std::string(best);
}

bool IsTestFile(std::string_view path) {
  const std::string_view name = FileName(path);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = name.substr(dot);
  if (extension == ".cpp" && stem.ends_with("_test")) return true;
  return (extension == ".cpp" || extension == ".h") &&
         (stem.ends_with("_test_support") || stem.ends_with("_test_data"));
}

bool IsSystemHeader(std::string_view header) {
  if (IsOneOf(kStandardHeaders, header)) return false;
  return std::none_of(std::begin(kLibraryHeaders), std::end(kLibraryHeaders), [&](std::string_view library) {
    return library.ends_with('/') ? header.starts_with(library) : header == library;
  });
}

std::string IncludeRule(std::string_view file, std::string_view header, bool angled) {
  const std::string from = NamedFolderOf(file);
  const bool test = IsTestFile(file);
  if (angled) {
    const bool drawing = std::any_of(std::begin(kDrawingHeaders), std::end(kDrawingHeaders),
                                     [&](std::string_view start) { return header.starts_with(start); });
    if (drawing && !test && !IsOneOf(kDrawingFiles, file)) {
      return "only figures/figure_render.cpp draws with cairo and pango; the figures' layout stays pure";
    }
    if (!IsSystemHeader(header) || test || IsOneOf(kDeviceFolders, from)) return {};
    return "only platform/terminal, platform/files and platform/printer include operating-system "
           "headers";
  }
  if (header.starts_with(kTestFixtures)) {
    return test ? std::string{} : "only tests include the test fixtures";
  }
  if (IsTestFile(header) && !test) return "only tests include test support";
  return LayerRule(from, NamedFolderOf(header), "include");
}

std::string LinkRule(const Target& from, std::string_view fromName, const Target& to,
                     std::string_view toName) {
  if (to.test && !from.test) {
    return std::string(toName) + " is test support, and " + std::string(fromName) + " is no test";
  }
  if (to.folder.empty()) return {};  // a test fixture, for a test
  return LayerRule(from.folder, to.folder, "link");
}

std::string BreachText(const Breach& breach) {
  return breach.file + ":" + std::to_string(breach.line) + ": " + breach.what + ": " + breach.rule;
}

Report CheckProject(const fs::path& project) {
  const fs::path src = project / "src";
  std::vector<fs::path> sources;
  std::vector<fs::path> cmakeFiles;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file()) continue;
    if (path.extension() == ".h" || path.extension() == ".cpp") sources.push_back(path);
    if (path.filename() == "CMakeLists.txt") cmakeFiles.push_back(path);
  }
  std::sort(sources.begin(), sources.end());
  std::sort(cmakeFiles.begin(), cmakeFiles.end());

  Report report;
  report.filesRead = static_cast<int>(sources.size() + cmakeFiles.size());
  CheckIncludes(project, sources, report);

  std::vector<CMakeFile> files;
  for (const fs::path& path : cmakeFiles) {
    const std::string relative = path.lexically_relative(src).generic_string();
    files.push_back({"src/" + relative, NamedFolderOf(relative), ReadCommands(ReadFile(path))});
  }
  CheckLinks(files, FixtureLibraries(project), report);
  return report;
}

}  // namespace layering
