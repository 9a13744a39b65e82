#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console/console.h"

namespace platform::console {
namespace {

using Millis = KeyDecoder::Millis;
using Keys = std::vector<int>;

Keys Drain(KeyDecoder& d) {
  Keys keys;
  while (d.hasKey()) keys.push_back(d.takeKey());
  return keys;
}

// Feeds the bytes at once at time 0, then lets 50 ms of silence pass.
Keys Decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder d(utf8);
  d.feed(bytes, Millis{0});
  d.idle(Millis{50});
  return Drain(d);
}

Keys Extended(int scan) { return {0, scan}; }

struct Case {
  std::string_view name;
  std::string_view bytes;
  Keys keys;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, FunctionKeysInEveryForm) {
  ExpectCases({
      {"F1 SS3", "\x1bOP", Extended(59)},
      {"F2 SS3", "\x1bOQ", Extended(60)},
      {"F3 SS3", "\x1bOR", Extended(61)},
      {"F4 SS3", "\x1bOS", Extended(62)},
      {"F1 vt", "\x1b[11~", Extended(59)},
      {"F2 vt", "\x1b[12~", Extended(60)},
      {"F3 vt", "\x1b[13~", Extended(61)},
      {"F4 vt", "\x1b[14~", Extended(62)},
      {"F5", "\x1b[15~", Extended(63)},
      {"F6", "\x1b[17~", Extended(64)},
      {"F7", "\x1b[18~", Extended(65)},
      {"F8", "\x1b[19~", Extended(66)},
      {"F9", "\x1b[20~", Extended(67)},
      {"F10", "\x1b[21~", Extended(68)},
      {"F1 linux", "\x1b[[A", Extended(59)},
      {"F2 linux", "\x1b[[B", Extended(60)},
      {"F3 linux", "\x1b[[C", Extended(61)},
      {"F4 linux", "\x1b[[D", Extended(62)},
      {"F5 linux", "\x1b[[E", Extended(63)},
      {"F1 with modifier CSI", "\x1b[1;5P", Extended(59)},
      {"F4 with modifier CSI", "\x1b[1;2S", Extended(62)},
      {"F5 with modifier", "\x1b[15;5~", Extended(63)},
      {"F10 with modifier", "\x1b[21;2~", Extended(68)},
      {"F1 rxvt shifted", "\x1b[11$", Extended(59)},
      {"F5 rxvt control", "\x1b[15^", Extended(63)},
  });
}

TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
  ExpectCases({
      {"Up CSI", "\x1b[A", Extended(72)},
      {"Down CSI", "\x1b[B", Extended(80)},
      {"Right CSI", "\x1b[C", Extended(77)},
      {"Left CSI", "\x1b[D", Extended(75)},
      {"Up SS3", "\x1bOA", Extended(72)},
      {"Down SS3", "\x1bOB", Extended(80)},
      {"Right SS3", "\x1bOC", Extended(77)},
      {"Left SS3", "\x1bOD", Extended(75)},
      {"Home CSI H", "\x1b[H", Extended(71)},
      {"Home SS3 H", "\x1bOH", Extended(71)},
      {"Home 1~", "\x1b[1~", Extended(71)},
      {"Home 7~ rxvt", "\x1b[7~", Extended(71)},
      {"End CSI F", "\x1b[F", Extended(79)},
      {"End SS3 F", "\x1bOF", Extended(79)},
      {"End 4~", "\x1b[4~", Extended(79)},
      {"End 8~ rxvt", "\x1b[8~", Extended(79)},
      {"PgUp", "\x1b[5~", Extended(73)},
      {"PgDn", "\x1b[6~", Extended(81)},
      {"Ins", "\x1b[2~", Extended(82)},
      {"Del", "\x1b[3~", Extended(83)},
      {"Up with Ctrl", "\x1b[1;5A", Extended(72)},
      {"Left with Shift", "\x1b[1;2D", Extended(75)},
      {"Home with Alt", "\x1b[1;3H", Extended(71)},
      {"Del with Ctrl", "\x1b[3;5~", Extended(83)},
      {"PgUp rxvt shifted", "\x1b[5$", Extended(73)},
      {"Up rxvt shifted", "\x1b[a", Extended(72)},
      {"Left rxvt control", "\x1bOd", Extended(75)},
  });
}

TEST(KeyDecoder, PlainKeys) {
  ExpectCases({
      {"letters and digits", "a1Z", {'a', '1', 'Z'}},
      {"Enter is CR", "\r", {13}},
      {"LF is Enter too", "\n", {13}},
      {"DEL is Backspace", "\x7f", {8}},
      {"BS is Backspace", "\b", {8}},
      {"tab stays", "\t", {9}},
      {"ESC then a letter typed fast", "\x1by", {27, 'y'}},
      {"ESC then Enter", "\x1b\r", {27, 13}},
      {"two ESCs", "\x1b\x1b", {27, 27}},
      {"ESC then a key sequence", "\x1b\x1b[A", {27, 0, 72}},
      {"ESC [ alone", "\x1b[", {27, '['}},
      {"ESC O alone", "\x1bO", {27, 'O'}},
      // Never a bare 0, which would take the next key for its scan code.
      {"Ctrl-@ is the PC's extended key 3", std::string_view("\0a", 2), {0, 3, 'a'}},
      {"Ctrl-@ inside a paste is dropped", std::string_view("\x1b[200~\0a\x1b[201~", 14), {'a'}},
  });
}

TEST(KeyDecoder, SequencesThatAreNoKeyAreDroppedWhole) {
  ExpectCases({
      {"unknown final", "\x1b[Zx", {'x'}},
      {"unknown number", "\x1b[99~x", {'x'}},
      {"keypad 5", "\x1b[E", {}},
      {"unknown SS3", "\x1bOZx", {'x'}},
      {"unknown linux", "\x1b[[Zx", {'x'}},
      {"CSI with intermediate", "\x1b[1 qx", {'x'}},
      {"device attributes reply", "\x1b[?64;1;2;4c", {}},
      {"cursor report with private marker", "\x1b[>0;95;0c", {}},
      {"SGR mouse press", "\x1b[<0;10;5M", {}},
      {"SGR mouse release", "\x1b[<0;10;5m", {}},
      {"X10 mouse", "\x1b[M !!x", {'x'}},
      {"focus in", "\x1b[I", {}},
      {"focus out", "\x1b[O", {}},
      {"broken off by a letter byte below the final range", "\x1b[1\x01" "a", {1, 'a'}},
      {"never finished", "\x1b[12;", {}},
  });
}

TEST(KeyDecoder, BracketedPasteMarkersAreDroppedAndTheTextStaysTyped) {
  EXPECT_EQ(Decode("\x1b[200~12\r\x1b[201~"), (Keys{'1', '2', 13}));
  // Nothing pasted leaves a menu: ESC and key sequences inside a paste are dropped.
  EXPECT_EQ(Decode("\x1b[200~a\x1b\x1b[Ab\x1b[201~c"), (Keys{'a', 'b', 'c'}));
}

TEST(KeyDecoder, LoneEscIsAKeyAfter50MillisecondsOfSilence) {
  KeyDecoder d;
  d.feed("\x1b", Millis{1000});
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.settleIn(Millis{1000}), Millis{50});
  EXPECT_EQ(d.settleIn(Millis{1030}), Millis{20});
  d.idle(Millis{1049});
  EXPECT_FALSE(d.hasKey());
  d.idle(Millis{1050});
  EXPECT_EQ(Drain(d), (Keys{27}));
  EXPECT_EQ(d.settleIn(Millis{1050}), std::nullopt);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithin50Milliseconds) {
  KeyDecoder d;
  d.feed("\x1b", Millis{0});
  d.idle(Millis{49});
  d.feed("[", Millis{49});
  d.idle(Millis{98});  // the 50 ms count from the last byte
  EXPECT_FALSE(d.hasKey());
  d.feed("1", Millis{98});
  d.feed("5~", Millis{140});
  EXPECT_EQ(Drain(d), Extended(63));
}

TEST(KeyDecoder, EscAfterSilenceIsAKeyEvenWhenTheNextByteComesWithoutIdle) {
  KeyDecoder d;
  d.feed("\x1b", Millis{0});
  d.feed("[A", Millis{50});  // a lone ESC, then "[" and "A" typed
  EXPECT_EQ(Drain(d), (Keys{27, '[', 'A'}));
}

TEST(KeyDecoder, SequenceCutOffBySilenceIsDropped) {
  KeyDecoder d;
  d.feed("\x1b[1", Millis{0});
  d.idle(Millis{50});
  d.feed("x", Millis{60});
  EXPECT_EQ(Drain(d), (Keys{'x'}));
}

TEST(KeyDecoder, AnOverlongSequenceIsDroppedWholeHoweverItsBytesArrive) {
  const std::string overlong = "\x1b[" + std::string(40, '1') + "~";
  EXPECT_EQ(Decode(overlong + "x"), (Keys{'x'}));
  // The same bytes one read each: nothing of the sequence leaks out as digits.
  KeyDecoder d;
  for (char c : overlong + "x") d.feed(std::string_view(&c, 1), Millis{0});
  EXPECT_EQ(Drain(d), (Keys{'x'}));
  // Broken off by a byte that cannot belong to it, that byte is a key again.
  EXPECT_EQ(Decode("\x1b[" + std::string(40, ';') + "\ry"), (Keys{13, 'y'}));
  // After a silence the bytes are keys of their own.
  KeyDecoder quiet;
  quiet.feed("\x1b[" + std::string(40, '2'), Millis{0});
  quiet.feed("7", Millis{50});
  EXPECT_EQ(Drain(quiet), (Keys{'7'}));
}

TEST(KeyDecoder, Utf8CharactersBecomeTheirCodePage437Character) {
  ExpectCases({
      {"e acute", "\xc3\xa9", {0x82}},
      {"degree sign", "\xc2\xb0", {248}},
      {"micro sign", "\xc2\xb5", {0xE6}},
      {"Greek small mu", "\xce\xbc", {0xE6}},
      {"Ohm sign", "\xe2\x84\xa6", {0xEA}},
      {"box drawing", "\xe2\x94\x80", {0xC4}},
      {"no code page 437 character: dropped", "\xe2\x82\xac" "1", {'1'}},
      {"emoji dropped", "\xf0\x9f\x98\x80" "1", {'1'}},
      {"picture character is not a control key", "\xe2\x99\xa5", {}},
      {"stray continuation byte", "\x80" "a", {'a'}},
      {"broken character", "\xc3" "a", {'a'}},
      {"overlong form", "\xc1\x81", {}},
  });
}

TEST(KeyDecoder, Utf8CharacterSplitAcrossReads) {
  KeyDecoder d;
  d.feed("\xe2\x94", Millis{0});
  EXPECT_FALSE(d.hasKey());
  d.feed("\x80", Millis{1});
  EXPECT_EQ(Drain(d), (Keys{0xC4}));
}

TEST(KeyDecoder, Latin1KeyboardWhenTheLocaleIsNotUtf8) {
  EXPECT_EQ(Decode("\xe9\xb0", false), (Keys{0x82, 248}));
}

}  // namespace
}  // namespace platform::console

namespace platform::console {
namespace {

// Keys typed while the terminal is too small are dropped, but an extended key
// whose code 0 was already delivered keeps its scan code: otherwise the next key
// typed would be read as that scan code.
TEST(KeyDecoder, DroppingKeysKeepsTheScanCodeOwedToATakenZero) {
  KeyDecoder d(true);
  d.feed("\x1b[A" "xy", KeyDecoder::Millis{0});
  ASSERT_EQ(d.takeKey(), 0);
  d.dropKeys();
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), 72);
  EXPECT_FALSE(d.hasKey());

  d.feed("\x1b[B" "z", KeyDecoder::Millis{1});
  d.dropKeys();  // nothing taken of these yet: all go
  EXPECT_FALSE(d.hasKey());
}

// What a full typed line ignores goes at once; the first key without a
// character, and everything after it, stays.
TEST(KeyDecoder, DroppingCharactersStopsAtTheFirstKeyWithoutOne) {
  KeyDecoder d(true);
  d.feed("ab\xc3\xa9 c\x7f" "d\x1b[A" "e", KeyDecoder::Millis{0});
  d.dropCharacters();
  EXPECT_EQ(Drain(d), (Keys{8, 'd', 0, 72, 'e'}));

  // The scan code owed to a taken 0 is a key, not a character.
  d.feed("\x1b[B" "z", KeyDecoder::Millis{1});
  ASSERT_EQ(d.takeKey(), 0);
  d.dropCharacters();
  EXPECT_EQ(Drain(d), (Keys{80, 'z'}));
}

}  // namespace
}  // namespace platform::console
