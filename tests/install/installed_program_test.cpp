// The installed program started from a folder of the user's, as a shell on the
// PATH starts it: the documentation comes from the installation.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/harness.h"
#include "e2e/scenarios.h"
#include "support/temp_folder.h"

namespace {

using e2e::Session;
using support_testing::ReadWholeFile;
using support_testing::TempFolder;

constexpr std::string_view kPagePrompt = "**** Press Any Key for more *OR* ESC to return to MENU ****";
constexpr std::string_view kNotFound = "**** DOCUMENTATION FILE NOT FOUND **** Press any key ****";

struct Installation {
  const char* name;
  std::string prefix;  // what holds bin/zorvane and share/zorvane
};

// As install_test.sh leaves them: a staged `cmake --install` and, where this build
// checks the package (not the sanitizer build), the unpacked package.
std::vector<Installation> Installations() {
  const std::string work = ZORVANE_INSTALL_WORK;
  std::vector<Installation> installations = {{"cmake --install --prefix", work + "/staged/prefix"}};
  if (ZORVANE_INSTALL_PACKAGE) installations.push_back({"dpkg-deb -x", work + "/package/root/usr"});
  return installations;
}

std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The lines of a documentation file as the viewer's window shows them: without
// the CR LF, at most the 78 columns of the window.
std::vector<std::string> WindowLines(const std::string& path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(TrimmedRight(line.substr(0, 78)));
    start = end + 1;
  }
  return lines;
}

// Rows firstRow.. of the window (columns 2 to 79) hold the file's lines firstLine..
// (counted from 1).
void ExpectPageShows(const Session& s, const std::vector<std::string>& lines, int firstRow, int lastRow,
                     int firstLine) {
  ASSERT_GE(lines.size(), static_cast<std::size_t>(firstLine + lastRow - firstRow)) << "the file is too short";
  for (int row = firstRow; row <= lastRow; ++row) {
    EXPECT_EQ(TrimmedRight(s.text(2, row, 78)), lines[static_cast<std::size_t>(firstLine - 1 + row - firstRow)])
        << "row " << row << "\n"
        << s.dump();
  }
}

// The viewer's answer on the status line: the page prompt when the file was
// found, the not-found message otherwise; empty when neither came.
std::string ViewerAnswer(Session& s) {
  std::string answer;
  s.waitFor([&] {
    for (const std::string_view text : {kPagePrompt, kNotFound}) {
      if (s.rowText(24).find(text) != std::string::npos) answer = text;
    }
    return !answer.empty();
  });
  return answer;
}

void StartAtMenu(Session& s) { ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump(); }

e2e::Options StartedIn(const std::string& program, const std::string& folder = {}) {
  e2e::Options options;
  options.program = program;
  options.workingDirectory = folder;
  return options;
}

TEST(InstalledProgram, StartedFromAnotherFolderPagesTheInstalledDocumentation) {
  for (const Installation& installed : Installations()) {
    SCOPED_TRACE(installed.name);
    const std::string program = installed.prefix + "/bin/zorvane";
    ASSERT_TRUE(std::filesystem::is_regular_file(program)) << program;
    // A fresh working folder, with no documentation in it.
    Session s(StartedIn(program));
    StartAtMenu(s);

    s.send("H");
    ASSERT_EQ(ViewerAnswer(s), kPagePrompt) << s.dump();
    // The general file's page: an empty row, then its first 20 lines.
    ExpectPageShows(s, WindowLines(installed.prefix + "/share/zorvane/Zorvane.doc"), 3, 22, 1);
    s.send(e2e::key::kEsc);
    StartAtMenu(s);

    s.send("C");
    ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
    s.send("1");
    ASSERT_EQ(ViewerAnswer(s), kPagePrompt) << s.dump();
    // The circuit file's 25 lines have scrolled its first three out of the window.
    ExpectPageShows(s, WindowLines(installed.prefix + "/share/zorvane/circuit.doc"), 2, 23, 4);
    s.send(e2e::key::kEsc);
    ASSERT_TRUE(s.waitForText(2, "Which circuit do you want to see ?")) << s.dump();
    s.send(e2e::key::kEsc);
    StartAtMenu(s);
    e2e::ConfirmExit(s);
  }
}

TEST(InstalledProgram, ACopyInTheCurrentFolderComesBeforeTheInstalledOne) {
  TempFolder folder;
  ASSERT_TRUE(support_testing::WriteWholeFile(folder / "Zorvane.doc", "THE USER'S OWN HELP\r\n"));
  Session s(StartedIn(Installations()[0].prefix + "/bin/zorvane", folder.path()));
  StartAtMenu(s);
  s.send("H");
  ASSERT_EQ(ViewerAnswer(s), kPagePrompt) << s.dump();
  EXPECT_EQ(TrimmedRight(s.text(2, 3, 78)), "THE USER'S OWN HELP") << s.dump();
}

// Without this the tests above could pass on a program that finds its files some
// other way than from where it is installed.
TEST(InstalledProgram, WithoutItsShareFolderFindsNoDocumentation) {
  if (std::filesystem::exists(std::string(ZORVANE_INSTALLED_DATA_FOLDER) + "/Zorvane.doc")) {
    GTEST_SKIP() << "this machine has the documentation installed in " << ZORVANE_INSTALLED_DATA_FOLDER;
  }
  TempFolder folder;
  const std::string program = folder / "bin/zorvane";
  std::filesystem::create_directory(folder / "bin");
  std::filesystem::copy_file(Installations()[0].prefix + "/bin/zorvane", program);
  std::filesystem::create_directory(folder / "elsewhere");
  Session s(StartedIn(program, folder / "elsewhere"));
  StartAtMenu(s);
  s.send("H");
  EXPECT_EQ(ViewerAnswer(s), kNotFound) << s.dump();
}

}  // namespace
