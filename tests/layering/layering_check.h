// The layers of the program and the check that the sources keep them: each
// #include under src/ and each link line of the CMakeLists.txt files under src/
// may reach only the folders of lower layers (or its own), only the device folders
// include the operating system's headers, and only tests reach the test fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layering {

// The layer folder (under src/) that a path under src/ lies in, such as
// "platform/files" for "platform/files/text_file.cpp"; empty when it lies in
// none.
std::string LayerFolderOf(std::string_view path);

// A file that only the tests build: a test (`*_test.cpp`), the support the tests
// of one folder share (`*_test_support.h`, `*_test_support.cpp`) or their data
// (`*_test_data.h`).
bool IsTestFile(std::string_view path);

// An angled header that is neither the C++ (or C) standard library's nor one of the
// libraries the program is built on: a header of the operating system.
bool IsSystemHeader(std::string_view header);

// Empty when `file` (a path under src/) may include `header`, otherwise the rule
// the include breaks.
std::string IncludeRule(std::string_view file, std::string_view header, bool angled);

// What one end of a link line is: the folder under src/ whose CMakeLists.txt makes
// the target (empty for the shared test fixtures) and whether only tests use it.
struct Target {
  std::string folder;
  bool test = false;
};

// Empty when a target may link a library, otherwise the rule the link breaks.
std::string LinkRule(const Target& from, std::string_view fromName, const Target& to,
                     std::string_view toName);

// One place where the layers are broken.
struct Breach {
  std::string file;  // relative to the project folder
  int line = 0;
  std::string what;  // the include or the link
  std::string rule;
};

// "src/core/x.cpp:3: #include <unistd.h>: only ... include operating-system headers"
std::string BreachText(const Breach& breach);

struct Report {
  int filesRead = 0;
  int includes = 0;
  int links = 0;
  std::vector<Breach> breaches;
};

// Reads every source and every CMakeLists.txt under project/src, and the test
// fixtures' CMakeLists.txt in project/tests/support.
Report CheckProject(const std::filesystem::path& project);

}  // namespace layering
