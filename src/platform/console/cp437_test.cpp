/*
 * Checks the conversions between code page 437 bytes and Unicode in both directions, then the
 * narrower rule for typed characters, and last the UTF-8 and plain ASCII output forms. Single
 * known values guard the table's contents, while a loop over the bytes guards that the mapping can
 * be reversed.
 */
#include "platform/console/cp437.h"

#include <gtest/gtest.h>

namespace platform::console {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    int ch;
    char32_t code;
  };
  // The first element names its type so that the compiler can deduce the type of the list.
  for (const Case& c : {Case{0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x0F, U'☼'}, {0x10, U'►'},
                        {0x1F, U'▼'}, {'A', U'A'}, {'~', U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'},
                        {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'},
                        {0xF8, U'°'}, {0xFD, U'²'}, {0xFE, U'■'}, {0xFF, 0xA0}}) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.ch)), c.code) << c.ch;
  }
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  // Starts at 1 because byte 0 shows a blank just as byte 32 does, and a space can only come back
  // as one of them.
  for (int ch = 1; ch < 256; ++ch) {
    const char32_t code = Cp437ToUnicode(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(UnicodeToCp437(code), ch) << ch;
    for (int other = ch + 1; other < 256; ++other) {
      EXPECT_NE(code, Cp437ToUnicode(static_cast<std::uint8_t>(other))) << ch << " and " << other;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

TEST(Cp437, TypedCharacters) {
  EXPECT_EQ(TypedCharacterToCp437(U'a'), 'a');
  EXPECT_EQ(TypedCharacterToCp437(U'°'), 248);
  EXPECT_EQ(TypedCharacterToCp437(U'β'), 0xE1);  // looks like the sharp s the PC shows
  EXPECT_EQ(TypedCharacterToCp437(U'♥'), std::nullopt);  // would read as Ctrl-C
  EXPECT_EQ(TypedCharacterToCp437(U'⌂'), std::nullopt);  // would read as Backspace
  EXPECT_EQ(TypedCharacterToCp437(U'€'), std::nullopt);
}

TEST(Cp437, Utf8Output) {
  EXPECT_EQ(Cp437Utf8(248), "\xc2\xb0");
  EXPECT_EQ(Cp437Utf8('x'), "x");
  EXPECT_EQ(Cp437Utf8(0xC4), "\xe2\x94\x80");
  // The literal is split because a hex escape takes in all hex digits that follow, and the C would
  // become part of it.
  EXPECT_EQ(Cp437ToUtf8("25\xf8" "C"), "25\xc2\xb0" "C");
  std::string s;
  // This character lies outside the code page and needs four bytes, so it tests the encoder apart
  // from the table.
  AppendUtf8(s, 0x1F600);
  EXPECT_EQ(s, "\xf0\x9f\x98\x80");
}

TEST(Cp437, AsciiStandInsForTerminalsWithoutUtf8) {
  EXPECT_EQ(Cp437Ascii('a'), 'a');
  EXPECT_EQ(Cp437Ascii(0xB3), '|');
  EXPECT_EQ(Cp437Ascii(0xCD), '-');
  EXPECT_EQ(Cp437Ascii(0xC9), '+');
  EXPECT_EQ(Cp437Ascii(0xB1), '#');
  EXPECT_EQ(Cp437Ascii(0x00), ' ');
  EXPECT_EQ(Cp437Ascii(0x82), '?');
}

}  // namespace
}  // namespace platform::console
