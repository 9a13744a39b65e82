#include "cli/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace cli {
namespace {

struct Case {
  std::string text;
  std::string shown;
};

void ExpectShown(const Case& c, bool keepLayout) {
  EXPECT_EQ(WithoutControls(c.text, keepLayout), c.shown) << c.text;
}

TEST(ShownText, ControlCharactersBecomeQuestionMarksAndCharactersStay) {
  const Case kept[] = {
      {"4k7 \xCE\xA9 \xC2\xB5" "F 20\xC2\xB0 \xE2\x80\xA6 \xE2\x82\xAC \xF0\x9F\x94\x8A", "4k7 \xCE\xA9 \xC2\xB5" "F 20\xC2\xB0 \xE2\x80\xA6 \xE2\x82\xAC \xF0\x9F\x94\x8A"},
      {"\x1b]0;title\x07", "?]0;title?"},       // a window title
      {"\x1b[6n", "?[6n"},                        // a cursor report typed into the shell
      {"\x9b" "6n", "?6n"},                       // CSI as one byte
      {"\xc2\x9b" "6n", "?6n"},                   // CSI in UTF-8
      {"a\x7f" "b", "a?b"},
      {std::string("a\0b", 3), "a?b"},
      {"\xc3", "?"},                              // cut short
      {"\xc0\xaf", "??"},                         // overlong
      {"\xed\xa0\x80", "???"},                    // a surrogate
      {"\xff\xfe", "??"},
  };
  for (const Case& c : kept) {
    ExpectShown(c, true);
    ExpectShown(c, false);
  }
  ExpectShown({"a,b\r\nc\td\n", "a,b\r\nc\td\n"}, true);
  ExpectShown({"a,b\r\nc\td\n", "a,b??c?d?"}, false);
}

TEST(ShownText, AnEchoedArgumentIsCutAfterEightyCharacters) {
  const std::string eighty(80, 'x');
  EXPECT_EQ(Echoed(eighty), eighty);
  EXPECT_EQ(Echoed(eighty + "y"), eighty + "\xE2\x80\xA6");
  EXPECT_EQ(Echoed(std::string(128 * 1024, 'z')), std::string(80, 'z') + "\xE2\x80\xA6");
  std::string omegas;
  for (int i = 0; i < 81; ++i) omegas += "\xCE\xA9";
  EXPECT_EQ(Echoed(omegas), omegas.substr(0, 160) + "\xE2\x80\xA6") << "characters, not bytes";
  EXPECT_EQ(Echoed("Rb1=4\nx7\x1b"), "Rb1=4?x7?");
}

}  // namespace
}  // namespace cli
