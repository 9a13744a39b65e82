#include "core/doc_viewer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/console_routines.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace core {
namespace {

using support_testing::NumberedLines;
using support_testing::TempFolder;
using support_testing::TestContext;

constexpr char kPagePrompt[] = "           **** Press Any Key for more *OR* ESC to return to MENU ****";

// The text of a screen row inside the viewer's window (columns 2 to 79).
std::string PageRow(const platform::console::Screen& screen, int row) {
  std::string text = screen.text(2, row, 78);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string StatusRow(const platform::console::Screen& screen) {
  std::string text = screen.rowText(24);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The rows 3 to 22 of a general page: its twenty lines below the empty first row.
std::vector<std::string> GeneralPage(const platform::console::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 3; row <= 22; ++row) rows.push_back(PageRow(screen, row));
  return rows;
}

std::vector<std::string> Lines(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::vector<std::string> Padded(std::vector<std::string> lines, std::size_t size) {
  lines.resize(size);
  return lines;
}

bool LightAndEmpty(const platform::console::Screen& screen) {
  for (int row = 24; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const platform::console::Cell& cell = screen.cell(column, row);
      if (cell.ch != ' ' || cell.bg != 7) return false;
    }
  }
  return true;
}

class DocViewer : public ::testing::Test {
 protected:
  void view(std::int16_t startLine, bool circuitFile) {
    ViewDocumentation(tc.ctx, startLine, circuitFile, {folder.path()});
  }

  TempFolder folder{TempFolder::Enter::kNo};
  TestContext tc;
};

TEST_F(DocViewer, GeneralFileOf45LinesGivesThreePagesOf20) {
  folder.write("Zorvane.doc", NumberedLines(45));
  tc.console.type("  x");
  view(0, false);

  const auto& waits = tc.console.waits();
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(GeneralPage(waits[0]), Lines(1, 20));
  EXPECT_EQ(GeneralPage(waits[1]), Lines(21, 40));
  EXPECT_EQ(GeneralPage(waits[2]), Padded(Lines(41, 45), 20));
  for (const platform::console::Screen& page : waits) {
    EXPECT_EQ(PageRow(page, 2), "");
    EXPECT_EQ(StatusRow(page), kPagePrompt);
    // Blue on light grey, columns 2 to 79.
    EXPECT_EQ(page.cell(2, 3).bg, 7);
    EXPECT_EQ(page.cell(2, 3).fg, 1);
    EXPECT_EQ(page.cell(79, 23).bg, 7);
    EXPECT_EQ(page.cell(1, 3).bg, 0);
    EXPECT_EQ(page.cell(80, 3).bg, 0);
  }
  // The key after the last page returns, leaving the light, empty status line.
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
  EXPECT_TRUE(LightAndEmpty(tc.screen()));
  EXPECT_EQ(PageRow(tc.screen(), 7), "line 45");
}

TEST_F(DocViewer, CircuitSectionsOpenAtTheirLineAndPage25LinesScrollingTheFirstOut) {
  folder.write("circuit.doc", NumberedLines(100));
  tc.console.type("abc");
  view(25, true);

  const auto& waits = tc.console.waits();
  ASSERT_EQ(waits.size(), 3u);
  // 26 rows written into 23: the empty row and the page's first three lines have
  // scrolled out of view when the key wait comes.
  const int firstShown[] = {29, 54, 79};
  for (std::size_t page = 0; page < waits.size(); ++page) {
    for (int row = 2; row <= 23; ++row) {
      EXPECT_EQ(PageRow(waits[page], row), "line " + std::to_string(firstShown[page] + row - 2))
          << "page " << page + 1 << " row " << row;
    }
    EXPECT_EQ(StatusRow(waits[page]), kPagePrompt);
  }
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

TEST_F(DocViewer, EveryCircuitSectionStartsItsFirstPage) {
  folder.write("circuit.doc", NumberedLines(100));
  for (const std::int16_t start : {0, 25, 50, 75}) {
    TestContext run;
    run.console.type("\x1b");
    ViewDocumentation(run.ctx, start, true, {folder.path()});
    ASSERT_EQ(run.console.waits().size(), 1u);
    EXPECT_EQ(PageRow(run.console.waits()[0], 2), "line " + std::to_string(start + 4)) << start;
    EXPECT_EQ(PageRow(run.console.waits()[0], 23), "line " + std::to_string(start + 25)) << start;
  }
}

TEST_F(DocViewer, GeneralFileIsNeverSkipped) {
  folder.write("Zorvane.doc", NumberedLines(30));
  tc.console.type("\x1b");
  view(25, false);
  EXPECT_EQ(PageRow(tc.console.waits()[0], 3), "line 1");
}

TEST_F(DocViewer, CircuitFileShorterThanItsStartLineShowsOneEmptyPage) {
  folder.write("circuit.doc", NumberedLines(10));
  tc.console.type("x");
  view(75, true);
  ASSERT_EQ(tc.console.waits().size(), 1u);
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(PageRow(tc.console.waits()[0], row), "") << row;
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
  EXPECT_TRUE(LightAndEmpty(tc.screen()));
}

struct FileCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> shown;  // rows 3 on of the first general page
  int firstRow = 3;
};

TEST_F(DocViewer, ShowsLinesAsTheFileHoldsThem) {
  const std::string longLine = std::string(255, 'a') + std::string(45, 'z');
  const FileCase cases[] = {
      {"Ctrl-Z ends the file", "one\r\ntwo\r\n\x1a" "three\r\nfour\r\n", {"one", "two", ""}},
      {"Ctrl-Z inside a line", "one\r\ntw\x1ao\r\n", {"one", "tw", ""}},
      {"no line end after the last line", "first\r\nlast", {"first", "last", ""}},
      {"LF and CR line ends", "a\nb\rc\r\n\r\nd", {"a", "b", "c", "", "d", ""}},
      // 255 characters over four rows of 78, the rest of the line skipped; the
      // three extra rows scroll the empty row and the first 78 out of view.
      {"a line of 300 characters",
       longLine + "\r\nnext\r\n",
       {std::string(78, 'a'), std::string(78, 'a'), std::string(21, 'a'), "next", ""},
       2},
  };
  for (const FileCase& c : cases) {
    TempFolder files{TempFolder::Enter::kNo};
    files.write("Zorvane.doc", c.bytes);
    TestContext run;
    run.console.type("x");
    ViewDocumentation(run.ctx, 0, false, {files.path()});
    ASSERT_EQ(run.console.waits().size(), 1u) << c.what;
    const platform::console::Screen& page = run.console.waits()[0];
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      const int row = c.firstRow + static_cast<int>(i);
      EXPECT_EQ(PageRow(page, row), c.shown[i]) << c.what << ", row " << row;
    }
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(page.rowText(row).find('z'), std::string::npos) << c.what;
    EXPECT_EQ(run.console.pendingKeys(), 0u) << c.what;
  }
}

TEST_F(DocViewer, EmptyFileClearsTheCallersWindowAndReturnsWithoutAPage) {
  folder.write("Zorvane.doc", "");
  OpenWindow(tc.ctx, 5, 1, 70, 10, 6, 0);
  tc.console.writeLine("menu text");
  view(0, false);
  EXPECT_TRUE(tc.console.waits().empty());
  EXPECT_EQ(tc.row(1), "");
  EXPECT_EQ(tc.screen().cell(5, 1).bg, 6);  // cleared in the menu's own colours
  EXPECT_TRUE(LightAndEmpty(tc.screen()));
}

TEST_F(DocViewer, FileOfOnlyACtrlZIsEmpty) {
  folder.write("circuit.doc", "\x1a" "line 1\r\n");
  view(0, true);
  EXPECT_TRUE(tc.console.waits().empty());
  EXPECT_TRUE(LightAndEmpty(tc.screen()));
}

TEST_F(DocViewer, EscReturnsAtOnceAndKeepsThePage) {
  folder.write("Zorvane.doc", NumberedLines(45));
  tc.console.type("\x1b" "x");
  view(0, false);
  EXPECT_EQ(tc.console.waits().size(), 1u);
  EXPECT_EQ(tc.console.pendingKeys(), 1u);
  EXPECT_TRUE(LightAndEmpty(tc.screen()));
  EXPECT_EQ(PageRow(tc.screen(), 3), "line 1");
  EXPECT_EQ(tc.screen().window(), (platform::console::Rect{1, 24, 80, 25}));
}

TEST_F(DocViewer, ExtendedKeyMovesOnByTwoPages) {
  folder.write("Zorvane.doc", NumberedLines(45));
  tc.console.extended(platform::console::scan::kDown).type("x");
  view(0, false);
  const auto& waits = tc.console.waits();
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(GeneralPage(waits[2]), Padded(Lines(41, 45), 20));
  EXPECT_EQ(tc.console.pendingKeys(), 0u);
}

// No file, or none on the disk: a device that never ends (/dev/zero) or a pipe,
// also behind a link of the document's name, is not read at all.
TEST_F(DocViewer, MissingOrNoRegularFileIsReportedOnTheStatusLine) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}},
      {"link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
      {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    TempFolder here{TempFolder::Enter::kNo};
    c.make(here.path() + "/Zorvane.doc");
    TestContext viewer;
    viewer.console.type("xy");
    ViewDocumentation(viewer.ctx, 0, false, {here.path()});
    ASSERT_EQ(viewer.console.waits().size(), 1u) << c.name;
    const platform::console::Screen& shown = viewer.console.waits()[0];
    EXPECT_EQ(StatusRow(shown), "          **** DOCUMENTATION FILE NOT FOUND **** Press any key ****") << c.name;
    EXPECT_EQ(shown.cell(1, 24).bg, 7) << c.name;
    EXPECT_EQ(viewer.console.pendingKeys(), 1u) << c.name;
    // Afterwards the status line is dark and blank again.
    EXPECT_EQ(StatusRow(viewer.screen()), "") << c.name;
    EXPECT_EQ(viewer.screen().cell(1, 24).bg, 0) << c.name;
  }
}

TEST_F(DocViewer, MonochromePageFitsTheFramedWindow) {
  folder.write("Zorvane.doc", NumberedLines(20));
  TestContext mono(platform::console::kMonoTextMode);
  mono.console.type("x");
  ViewDocumentation(mono.ctx, 0, false, {folder.path()});
  ASSERT_EQ(mono.console.waits().size(), 1u);
  const platform::console::Screen& page = mono.console.waits()[0];
  // 21 rows inside the frame: the empty first row has scrolled out.
  EXPECT_EQ(page.text(3, 3, 6), "line 1");
  EXPECT_EQ(page.text(3, 22, 7), "line 20");
  EXPECT_EQ(page.cell(2, 2).bg, 7);  // the frame
  EXPECT_EQ(page.cell(3, 3).bg, 0);
}

// The shipped files: CRLF lines of plain ASCII short enough that no line
// wraps, not even inside the monochrome frame (76 columns).
std::vector<std::string> ShippedLines(const std::string& name) {
  std::ifstream in(std::string(ZORVANE_DOC_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << name << ": the last line has no CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    EXPECT_LE(line.size(), 75u) << name << " line " << i + 1;
    for (const char c : line) {
      EXPECT_TRUE(c >= 32 && c < 127) << name << " line " << i + 1 << " holds character " << int(c);
    }
  }
  return lines;
}

TEST(ShippedDocumentation, CircuitFileHoldsFourSectionsOf25Lines) {
  const std::vector<std::string> lines = ShippedLines("circuit.doc");
  ASSERT_EQ(lines.size(), 100u);
  const std::pair<int, const char*> sections[] = {
      {0, "FET AMPLIFIER"}, {25, "BJT AMPLIFIER"}, {50, "EMITTER FOLLOWER"}, {75, "VALVE AMPLIFIER"}};
  for (const auto& [start, title] : sections) {
    EXPECT_EQ(lines[start].rfind(title, 0), 0u) << "line " << start + 1 << ": " << lines[start];
    // What the viewer shows at the top of the section's first page.
    TestContext tc;
    tc.console.type("\x1b");
    ViewDocumentation(tc.ctx, static_cast<std::int16_t>(start), true, {ZORVANE_DOC_DIR});
    ASSERT_EQ(tc.console.waits().size(), 1u);
    EXPECT_EQ(PageRow(tc.console.waits()[0], 2).rfind(title, 0), 0u) << PageRow(tc.console.waits()[0], 2);
  }
}

TEST(ShippedDocumentation, GeneralFileCoversTheMenusUnitsAndFiles) {
  const std::vector<std::string> lines = ShippedLines("Zorvane.doc");
  ASSERT_GT(lines.size(), 100u);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  for (const char* topic : {"THE MAIN MENU", "THE CIRCUIT MENU", "THE CIRCUIT VIEWER", "TYPING NUMBERS", "0.000001",
                            "THE DATA SET", "THE TABLE", "THE GRAPHS", "DATA FILES", "TABLE FILES",
                            "WORKED EXAMPLE"}) {
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
  }
}

TEST(FindDocument, LooksInTheCurrentDirectoryFirstThenBesideTheProgram) {
  TempFolder shipped{TempFolder::Enter::kNo};
  shipped.write("Zorvane.doc", "shipped\r\n");
  TestContext tc;
  {
    TempFolder current;
    EXPECT_EQ(FindDocument(tc.ctx, "Zorvane.doc", {"", shipped.path()}), shipped.path() + "/Zorvane.doc");
    current.write("Zorvane.doc", "here\r\n");
    EXPECT_EQ(FindDocument(tc.ctx, "Zorvane.doc", {"", shipped.path()}), "Zorvane.doc");
    EXPECT_EQ(FindDocument(tc.ctx, "circuit.doc", {"", shipped.path()}), "");
  }
  EXPECT_EQ(FindDocument(tc.ctx, "Zorvane.doc", {shipped.path() + "/"}), shipped.path() + "/Zorvane.doc");
}

TEST(DocumentFolders, AreTheCurrentDirectoryAndTheProgramsFolderThenTheInstallation) {
  const std::vector<std::string> folders = DocumentFolders();
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[0], "");
  std::ifstream self(folders[1] + "/core_tests");
  EXPECT_TRUE(self.good());
  EXPECT_EQ(folders[2], folders[1] + "/../share/zorvane");
  EXPECT_EQ(folders[3].front(), '/');
}

}  // namespace
}  // namespace core
