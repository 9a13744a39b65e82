#include "e2e/scenarios.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

namespace {
constexpr std::string_view kMainMenuPrompt = "Your Choice? >";
}  // namespace

void WaitForMainMenu(Session& s) { ASSERT_TRUE(s.waitForText(10, kMainMenuPrompt)) << s.dump(); }

void EnterDataSetAtMenu(Session& s, std::string_view comment) {
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
  s.send("2");
  for (const char* answer : {"10\r", "20\r", "100000\r", "-50\r"}) {
    ASSERT_TRUE(s.waitForText("?  >")) << s.dump();
    s.send(answer);
  }
  ASSERT_TRUE(s.waitForText("Comments:")) << s.dump();
  s.send(std::string(comment) + "\r");
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
}

void OpenGraphModuleWithoutTable(Session& s) {
  s.send("4");
  ASSERT_TRUE(s.waitForText("    [D]raw [T]able / [L]oad new file / [Q]uit graph module")) << s.dump();
  ASSERT_TRUE(s.waitForText("    No Table in memory")) << s.dump();
}

void DrawDefaultTableForGraph(Session& s) {
  s.send("d");
  ASSERT_TRUE(s.waitForText("text[F]ile")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText("default limits")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText("Press a Key to return to menu")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("   [RET] to use these values or [C] to change them.")) << s.dump();
}

void ShowDefaultGraph(Session& s) {
  ASSERT_NO_FATAL_FAILURE(OpenGraphModuleWithoutTable(s));
  ASSERT_NO_FATAL_FAILURE(DrawDefaultTableForGraph(s));
  s.send("\r");
  ASSERT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
}

void LeaveGraph(Session& s, std::string_view key) {
  s.send(key);
  ASSERT_TRUE(s.waitForText("    [F]requency response graph    [P]hase response graph?")) << s.dump();
}

void QuitGraphModule(Session& s) {
  s.send("q");
  ASSERT_NO_FATAL_FAILURE(WaitForMainMenu(s));
}

void ConfirmExit(Session& s) {
  s.send(key::kEsc);
  ASSERT_TRUE(s.waitForText("ARE YOU SURE? (Y/N)")) << s.dump();
  s.send("y");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace e2e
