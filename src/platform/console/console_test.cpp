#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "support/scripted_console.h"

namespace platform::console {
namespace {

using support_testing::ScriptedConsole;
using support_testing::ScriptEnded;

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

// Keys arrive in bursts, as a terminal delivers a paste or keys typed ahead: the
// keys of one burst are all there at once, and the next burst comes only after
// the program has waited. Every screen shown is kept.
class BurstConsole : public Console {
 public:
  explicit BurstConsole(std::vector<std::string> bursts) : bursts_(bursts.begin(), bursts.end()) {}
  void present() override { shown_.push_back(screen().text(1, 1, 10)); }
  const std::vector<std::string>& shown() const { return shown_; }

 protected:
  bool keyWaiting() const override { return !arrived_.empty(); }
  void dropWaitingCharacters() override {
    const auto character = [](char c) { return static_cast<std::uint8_t>(c) >= 32; };
    arrived_.erase(arrived_.begin(), std::find_if_not(arrived_.begin(), arrived_.end(), character));
  }
  std::uint8_t nextKey() override {
    if (arrived_.empty()) {
      arrived_ = bursts_.front();
      bursts_.pop_front();
    }
    const auto key = static_cast<std::uint8_t>(arrived_.front());
    arrived_.erase(0, 1);
    return key;
  }

 private:
  std::deque<std::string> bursts_;
  std::string arrived_;
  std::vector<std::string> shown_;
};

TEST(Console, ShowsTheScreenOnlyWhenNoTypedKeyIsWaiting) {
  // A paste of 1000 characters costs one drawing of the screen, not 1000.
  BurstConsole con({std::string(1000, 'x'), "\r"});
  EXPECT_EQ(con.readLine(), std::string(Console::kLineCapacity, 'x'));
  EXPECT_EQ(con.shown(), (std::vector<std::string>{"          ", "xxxxxxxxxx"}));
}

TEST(Console, AFullLineDropsTheRestOfAPasteButNotTheEditingKeysAfterIt) {
  BurstConsole con({std::string(200, 'x') + "\b" + "y" + std::string(50, 'z') + "\r"});
  EXPECT_EQ(con.readLine(), std::string(Console::kLineCapacity - 1, 'x') + "y");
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
