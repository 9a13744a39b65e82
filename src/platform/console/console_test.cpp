#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"

namespace platform::console {
namespace {

using testing_support::ScriptedConsole;
using testing_support::ScriptEnded;

TEST(LineEditor, EchoesPrintableCharactersAndEndsOnEnter) {
  Screen s;
  LineEditor ed(s);
  for (char c : std::string("ab c")) EXPECT_FALSE(ed.feed(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(s.text(1, 1, 4), "ab c");
  EXPECT_TRUE(ed.feed(kEnter));
  EXPECT_EQ(ed.text(), "ab c");
  EXPECT_EQ(s.cursorColumn(), 1);
  EXPECT_EQ(s.cursorRow(), 2);
}

TEST(LineEditor, BackspaceAndEscRemoveTypedCharactersFromLineAndScreen) {
  Screen s;
  s.write(">");
  LineEditor ed(s);
  for (char c : std::string("12x")) ed.feed(static_cast<std::uint8_t>(c));
  ed.feed(kBackspace);
  EXPECT_EQ(ed.text(), "12");
  EXPECT_EQ(s.text(1, 1, 4), ">12 ");
  EXPECT_EQ(s.cursorColumn(), 4);
  ed.feed(kEsc);
  EXPECT_EQ(ed.text(), "");
  EXPECT_EQ(s.text(1, 1, 4), ">   ");
  ed.feed(kBackspace);  // nothing left to remove: the prompt stays
  EXPECT_EQ(s.text(1, 1, 1), ">");
  ed.feed('7');
  ed.feed(kEnter);
  EXPECT_EQ(ed.text(), "7");
}

TEST(LineEditor, BackspaceCrossesAWrappedRow) {
  Screen s;
  s.setWindow(1, 1, 4, 3);
  LineEditor ed(s);
  for (char c : std::string("abcde")) ed.feed(static_cast<std::uint8_t>(c));
  ed.feed(kBackspace);
  ed.feed(kBackspace);
  EXPECT_EQ(ed.text(), "abc");
  EXPECT_EQ(s.text(1, 1, 4), "abc ");
  EXPECT_EQ(s.cursorColumn(), 4);
  EXPECT_EQ(s.cursorRow(), 1);
}

TEST(LineEditor, HoldsAtMost126CharactersAndNoControlCharacters) {
  Screen s;
  LineEditor ed(s);
  for (int i = 0; i < 130; ++i) ed.feed('a');
  for (std::uint8_t c : {1, 7, 9, 10, 31}) ed.feed(c);
  ed.feed(0x82);  // é in code page 437 is a character like any other
  ed.feed(kEnter);
  EXPECT_EQ(ed.text(), std::string(126, 'a'));
}

TEST(ScriptedConsole, DeliversExtendedKeysAsZeroThenScanCode) {
  ScriptedConsole con;
  con.extended(scan::kF1).type("x");
  EXPECT_EQ(con.readKey(), 0);
  EXPECT_EQ(con.readKey(), 59);
  EXPECT_EQ(con.readKey(), 'x');
  EXPECT_THROW(con.readKey(), ScriptEnded);
  EXPECT_EQ(con.waits().size(), 4u);
}

TEST(ScriptedConsole, TypedLinesDropKeysWithoutACharacter) {
  ScriptedConsole con;
  con.type("1").extended(scan::kLeft).typeLine("2");
  EXPECT_EQ(con.readLine(), "12");
}

}  // namespace
}  // namespace platform::console
