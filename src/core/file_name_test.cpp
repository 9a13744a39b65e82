#include "core/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/environment_locale.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace core {
namespace {

TEST(FileNameFromLine, TwentyCharactersWithTheExtensionInsideThem) {
  struct Case {
    std::string typed;
    bool extension;
    std::string name;
  };
  const Case cases[] = {
      {"data", true, "data.dta"},
      {"data", false, "data"},
      {"data.dta", true, "data.dta.dta"},
      {"sixteen_chars_16", true, "sixteen_chars_16.dta"},
      {"seventeen_chars17", true, "seventeen_chars17.dt"},
      {"eighteen_chars__18", true, "eighteen_chars__18.d"},
      {"nineteen_chars___19", true, "nineteen_chars___19."},
      {"twenty_characters_20", true, "twenty_characters_20"},
      {"twenty_five_characters_25", false, "twenty_five_characte"},
      {"  blanks stay ", true, "  blanks stay .dta"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameFromLine(c.typed, c.extension), c.name)
        << "[" << c.typed << "] " << c.extension;
  }
}

TEST(IsPrinterName, LptOneInAnyCase) {
  for (const char* name : {"lpt1", "LPT1", "Lpt1", "lPt1"})
    EXPECT_TRUE(IsPrinterName(name)) << name;
  for (const char* name : {"lpt1.dta", "lpt2", "lpt", " lpt1", ""})
    EXPECT_FALSE(IsPrinterName(name)) << name;
}

TEST(AskFileName, ConfirmedNameWithExtension) {
  support_testing::TestContext t;
  t.console.typeLine("data").type("y");
  std::string name = "old";
  AskFileName(t.ctx, name, true);
  EXPECT_EQ(name, "data.dta");
  EXPECT_EQ(t.row(1), "   FILENAME?       >data");
  EXPECT_EQ(t.row(2), "   Is data.dta the correct filename? (Y/N)  >");
  // The window: columns 1 to 80, rows 1 to 5, cyan on red.
  EXPECT_EQ(t.screen().cell(80, 5).bg, 4);
  EXPECT_EQ(t.screen().cell(1, 1).fg, 3);
}

TEST(AskFileName, EmptyLineAsksAgainWithoutTheQuestion) {
  support_testing::TestContext t;
  t.console.typeLine("").typeLine("x").type("Y");
  std::string name;
  AskFileName(t.ctx, name, false);
  EXPECT_EQ(name, "x");
  EXPECT_EQ(t.row(1), "   FILENAME?       >");
  EXPECT_EQ(t.row(2), "   FILENAME?       >x");
  EXPECT_EQ(t.row(3), "   Is x the correct filename? (Y/N)  >");
}

TEST(AskFileName, AnyKeyButYesAsksForANewNameThatReplacesTheOld) {
  support_testing::TestContext t;
  t.console.typeLine("first").type("n").typeLine("second").type("y");
  std::string name;
  AskFileName(t.ctx, name, true);
  EXPECT_EQ(name, "second.dta");
  // The last line end scrolled the five-row window by one row.
  EXPECT_EQ(t.row(1), "   Is first.dta the correct filename? (Y/N)  >");
  EXPECT_EQ(t.row(2), "   FILENAME?       >second");
  EXPECT_EQ(t.row(3), "   Is second.dta the correct filename? (Y/N)  >");
}

TEST(AskFileName, ALongLineKeepsItsFirstTwentyCharacters) {
  support_testing::TestContext t;
  t.console.typeLine("abcdefghijklmnopqrstuvwxy").type("y");
  std::string name;
  AskFileName(t.ctx, name, false);
  EXPECT_EQ(name, "abcdefghijklmnopqrst");
}

TEST(FileExists, ExistingReadableFilesOnly) {
  support_testing::TempFolder folder;
  support_testing::TestContext t;
  ASSERT_TRUE(support_testing::WriteWholeFile("here.dta", "x"));
  EXPECT_TRUE(FileExists(t.ctx, "here.dta"));
  EXPECT_FALSE(FileExists(t.ctx, "missing.dta"));
  EXPECT_FALSE(FileExists(t.ctx, "."));  // a folder is no file
  // Only the first 20 characters of the name are used.
  ASSERT_TRUE(support_testing::WriteWholeFile("abcdefghijklmnopqrst", "x"));
  EXPECT_TRUE(FileExists(t.ctx, "abcdefghijklmnopqrstuvw"));
}

// The typed name is CP437 ("m\x81ll" is "müll"); the disk names the file in the
// locale's encoding, here UTF-8.
TEST(FileExists, ANameBeyondAsciiIsFoundUnderItsNameOnTheDisk) {
  support_testing::TempFolder folder;
  const support_testing::EnvironmentLocale utf8("C.UTF-8");
  support_testing::TestContext t;
  ASSERT_TRUE(support_testing::WriteWholeFile("m\xC3\xBCll.dta", "x"));
  EXPECT_EQ(NameOnDisk("m\x81ll.dta"), "m\xC3\xBCll.dta");
  EXPECT_TRUE(FileExists(t.ctx, "m\x81ll.dta"));
  EXPECT_FALSE(FileExists(t.ctx, "m\x84ll.dta"));  // mäll
  // Twenty typed characters, however many bytes they take on the disk.
  EXPECT_EQ(NameOnDisk(std::string(19, 'a') + "\x81" + "zz"), std::string(19, 'a') + "\xC3\xBC");
}

TEST(FileExists, LptOneAsksThePrinter) {
  support_testing::TestContext t;
  t.printer.online = true;
  EXPECT_TRUE(FileExists(t.ctx, "LPT1"));
  t.printer.online = false;
  EXPECT_FALSE(FileExists(t.ctx, "lpt1"));
}

}  // namespace
}  // namespace core
