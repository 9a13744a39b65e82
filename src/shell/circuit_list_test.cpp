// Every circuit of the list against the places that must agree with its
// description: the circuit file's section (its heading, its menu key and the
// inputs it says are asked for), both menus, the command line's name and usage
// line, and the manual page. A circuit added to the list without its section, or
// an input left out of its description, fails here and nowhere else.
#include "circuit_list/circuit_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "shell/circuit_menu.h"
#include "support/test_context.h"

namespace shell {
namespace {

using circuits::Circuit;
using support_testing::TestContext;

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string WholeFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The symbols of the sentence "Asked[, in this order]: A, B, ... (units)." in the
// section from line `first` to line `last`: each listed item's last word, with
// what stands in brackets left out.
std::vector<std::string> AskedInputs(const std::vector<std::string>& lines, std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t i = first; i < last && i < lines.size(); ++i) {
    if (text.empty() && !lines[i].starts_with("Asked")) continue;
    text += lines[i] + " ";
  }
  std::string sentence;
  int depth = 0;
  for (const char ch : text.substr(std::min(text.find(':') + 1, text.size()))) {
    if (ch == '(') ++depth;
    if (depth == 0 && ch == '.') break;
    if (depth == 0) sentence += ch;
    if (ch == ')') --depth;
  }
  std::vector<std::string> symbols;
  std::istringstream items(sentence);
  for (std::string item; std::getline(items, item, ',');) {
    std::istringstream words(item);
    std::string word;
    std::string lastWord;
    while (words >> word) lastWord = word;
    if (!lastWord.empty()) symbols.push_back(lastWord);
  }
  return symbols;
}

std::vector<std::string> Symbols(const Circuit& circuit) {
  std::vector<std::string> symbols;
  for (const circuits::InputInfo& input : circuit.inputs) symbols.emplace_back(input.symbol);
  return symbols;
}

std::string ScreenText(const platform::console::Screen& screen) {
  std::string text;
  using platform::console::Screen;
  for (int row = 1; row <= Screen::kRows; ++row) text += screen.text(1, row, Screen::kColumns) + "\n";
  return text;
}

// The circuit menu and the viewer menu as they are drawn.
std::string CircuitMenuText() {
  TestContext tc;
  tc.console.type("\x1b");
  bool pause = false;
  ShowCircuitMenu(tc.ctx, pause);
  return ScreenText(tc.console.waits().back());
}

std::string ViewerMenuText() {
  TestContext tc;
  tc.console.type("\x1b");
  ShowCircuitViewerMenu(tc.ctx);
  return ScreenText(tc.console.waits().back());
}

TEST(CircuitList, EveryCircuitAgreesWithItsSectionMenusCommandLineAndManualPage) {
  const std::vector<std::string> doc = FileLines(std::string(ZORVANE_DOC_DIR) + "/circuit.doc");
  ASSERT_FALSE(doc.empty()) << "circuit.doc cannot be read";
  const std::string manual = WholeFile(std::string(ZORVANE_DOC_DIR) + "/zorvane.1");
  const std::string usage = cli::UsageText();
  const std::string circuitMenu = CircuitMenuText();
  const std::string viewerMenu = ViewerMenuText();
  const auto all = circuit_list::Circuits();
  std::set<std::string> names;
  std::set<std::uint8_t> letters;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Circuit& c = *all[i];
    const std::string place = std::to_string(i + 1);
    SCOPED_TRACE("circuit " + place + " '" + std::string(c.name) + "'");

    EXPECT_FALSE(c.name.empty()) << "no command-line name";
    EXPECT_TRUE(names.insert(std::string(c.name)).second) << "a second circuit of this name";
    EXPECT_EQ(circuit_list::FindCircuit(c.name), &c);
    EXPECT_FALSE(c.title.empty()) << "no title";
    EXPECT_TRUE(c.screen != nullptr) << "no screen";
    EXPECT_TRUE(c.evaluate != nullptr) << "no calculation";
    ASSERT_FALSE(c.inputs.empty()) << "no inputs";

    // Its section of the circuit file.
    const std::size_t start = static_cast<std::size_t>(c.viewerSection);
    ASSERT_LT(start + 3, doc.size()) << "the viewer section at line " << start + 1 << " is past the circuit file";
    const std::string heading = doc[start];
    EXPECT_TRUE(heading.starts_with(std::string(c.comment) + " "))
        << "line " << start + 1 << " of circuit.doc is '" << heading << "', not the heading of " << c.comment;
    EXPECT_TRUE(heading.ends_with("section " + place + " of " + std::to_string(all.size())))
        << "line " << start + 1 << " of circuit.doc: '" << heading << "'";
    EXPECT_NE(doc[start + 3].find("(circuit menu key " + place + ")"), std::string::npos)
        << "line " << start + 4 << " of circuit.doc: '" << doc[start + 3] << "'";
    EXPECT_EQ(AskedInputs(doc, start, start + 25), Symbols(c))
        << "the inputs the circuit file's section says are asked for, against the description's";

    // Its inputs, as the command line reads them: case-blind, so no two alike.
    std::set<std::string> folded;
    std::string usageLine = "  " + std::string(c.name);
    usageLine.resize(12, ' ');
    for (const circuits::InputInfo& input : c.inputs) {
      std::string f(input.symbol);
      for (char& ch : f) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_TRUE(folded.insert(f).second) << input.symbol << " twice in any case";
      EXPECT_FALSE(input.prompt.empty()) << input.symbol << " has no prompt";
      if (&input != &c.inputs.front()) usageLine += ' ';
      usageLine += input.unusedByFormulas ? "[" + std::string(input.symbol) + "]" : std::string(input.symbol);
      EXPECT_NE(manual.find(std::string(input.symbol)), std::string::npos) << input.symbol << " in the manual page";
    }
    EXPECT_NE(usage.find(usageLine + "\n"), std::string::npos) << "the usage has no line '" << usageLine << "'";
    EXPECT_NE(manual.find(std::string(c.name)), std::string::npos) << "the manual page does not name it";

    // Its places in both menus: its digit and its entry; its letter opens it too.
    EXPECT_NE(circuitMenu.find(place + "       " + std::string(c.menuEntry)), std::string::npos)
        << "the circuit menu has no line for it:\n" << circuitMenu;
    EXPECT_NE(viewerMenu.find(place + "              " + std::string(c.viewerEntry) + "  "), std::string::npos)
        << "the viewer menu has no line for it:\n" << viewerMenu;
    EXPECT_TRUE(c.letter >= 'A' && c.letter <= 'Z') << "the menu letter is no capital";
    EXPECT_TRUE(letters.insert(c.letter).second) << "a second circuit with the letter " << c.letter;
    EXPECT_TRUE(c.menuEntry.starts_with(std::string(1, static_cast<char>(c.letter))))
        << "the menu letter is not the first of '" << c.menuEntry << "'";
  }
}

}  // namespace
}  // namespace shell
