#include "e2e/scenarios.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

void EnterDataSetAtMenu(Session& s, std::string_view comment) {
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  s.send("2");
  for (const char* answer : {"10\r", "20\r", "100000\r", "-50\r"}) {
    ASSERT_TRUE(s.waitForText("?  >")) << s.dump();
    s.send(answer);
  }
  ASSERT_TRUE(s.waitForText("Comments:")) << s.dump();
  s.send(std::string(comment) + "\r");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

void ShowDefaultGraph(Session& s) {
  s.send("4");
  ASSERT_TRUE(s.waitForText("    No Table in memory")) << s.dump();
  s.send("d");
  ASSERT_TRUE(s.waitForText("text[F]ile")) << s.dump();
  s.send("s");
  ASSERT_TRUE(s.waitForText("default limits")) << s.dump();
  s.send("n");
  ASSERT_TRUE(s.waitForText("Press a Key to return to menu")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("   [RET] to use these values or [C] to change them.")) << s.dump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
}

void ConfirmExit(Session& s) {
  s.send(key::kEsc);
  ASSERT_TRUE(s.waitForText("ARE YOU SURE? (Y/N)")) << s.dump();
  s.send("y");
  EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace e2e
