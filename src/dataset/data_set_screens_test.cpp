#include "dataset/data_set_screens.h"

#include <gtest/gtest.h>

#include "support/test_context.h"

namespace dataset {
namespace {

using support_testing::TestContext;

TEST(ShowDataSetSummary, DrawsNothingWhenAllThreeFrequenciesAreZero) {
  TestContext t;
  t.console.write("before");
  t.app.dataSet.comments = "ignored";
  const platform::console::Screen before = t.screen();
  ShowDataSetSummary(t.ctx, 0, 0, 0, -5);
  EXPECT_EQ(t.screen(), before);
}

TEST(ShowDataSetSummary, ShowsZeroFrequenciesOnceOneIsSetAndTheGainsSign) {
  TestContext t;
  t.app.dataSet.comments = "FET AMPLIFIER";
  ShowDataSetSummary(t.ctx, 0, 0, 49778.25, -2.128275);
  EXPECT_EQ(t.row(17), "        FET AMPLIFIER");
  EXPECT_EQ(t.row(18), "        Critical Frequency due to C1 =  0.0000000000E+00Hz");
  EXPECT_EQ(t.row(19), "        Critical Frequency due to C2 =  0.0000000000E+00Hz");
  EXPECT_EQ(t.row(20), "        Critical Frequency due to CL =  4.9778250000E+04Hz");
  EXPECT_EQ(t.row(21), "                   Signal Gain = -2.1282750000E+00");
  EXPECT_EQ(t.screen().cell(75, 24), (platform::console::Cell{' ', 0, 3}));
}

TEST(ShowDataSetSummary, ALongCommentWrapsAndOnAMonochromeConsoleScrollsItsFirstRowAway) {
  const std::string comment(80, 'c');
  TestContext colour;
  colour.app.dataSet.comments = comment;
  ShowDataSetSummary(colour.ctx, 1, 2, 3, 4);
  EXPECT_TEXT_AT(colour.screen(), 5, 17, "    " + std::string(67, 'c'));
  EXPECT_TEXT_AT(colour.screen(), 5, 18, std::string(13, 'c'));
  EXPECT_TEXT_AT(colour.screen(), 5, 19, "    Critical Frequency due to C1 = ");

  TestContext mono(platform::console::kMonoTextMode);
  mono.app.dataSet.comments = comment;
  ShowDataSetSummary(mono.ctx, 1, 2, 3, 4);
  // Six rows inside the frame: comment (2 rows) + 4 value lines + the last line end.
  EXPECT_TEXT_AT(mono.screen(), 6, 18, std::string(15, 'c') + " ") << "the comment's first row is lost";
  EXPECT_TEXT_AT(mono.screen(), 6, 19, "    Critical Frequency due to C1 = ");
  EXPECT_TEXT_AT(mono.screen(), 6, 22, "               Signal Gain = ");
}

TEST(EnterDataSet, TakesTheValuesAsTypedAndTheCommentsFirst80Characters) {
  TestContext t;
  t.console.typeLine("-1").typeLine("1e30").typeLine(".5").typeLine("0");
  t.console.typeLine(std::string(100, 'k'));
  core::DataSet& ds = t.app.dataSet;
  EnterDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  EXPECT_EQ(ds.F_low1, -1);
  EXPECT_EQ(ds.F_low2, 1e30);
  EXPECT_EQ(ds.F_high, 0.5);
  EXPECT_EQ(ds.Avs, 0);
  EXPECT_EQ(ds.comments, std::string(80, 'k'));
  EXPECT_TEXT_AT(t.screen(), 1, 6, "  First cut-off Frequency  (F_low1)?  >-");
}

TEST(EnterDataSet, AnEmptyCommentLineGivesAnEmptyComment) {
  TestContext t;
  t.app.dataSet.comments = "old";
  t.console.typeLine("1").typeLine("2").typeLine("3").typeLine("4").typeLine("");
  core::DataSet& ds = t.app.dataSet;
  EnterDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  EXPECT_EQ(ds.comments, "");
}

TEST(EnterDataSet, PromptsAndAnEntryErrorScrollTheEntryWindow) {
  TestContext t;
  t.console.typeLine("1").typeLine("2").typeLine("x").typeLine("3");
  t.console.typeLine("4").typeLine("");
  core::DataSet& ds = t.app.dataSet;
  EnterDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  // The entry window is rows 5 to 12 in magenta on cyan.
  const platform::console::Screen& s = t.screen();
  EXPECT_EQ(s.cell(1, 5).bg, 3);
  EXPECT_EQ(s.cell(61, 12).bg, 3);
  EXPECT_TEXT_AT(s, 1, 5, "  First cut-off Frequency  (F_low1)?  >1") << "scrolled up by two rows";
  EXPECT_TEXT_AT(s, 1, 7, "  Third cut-off Frequency  (F_high)?  >x");
  EXPECT_TEXT_AT(s, 1, 8, "   **** ENTRY ERROR ****");
  EXPECT_TEXT_AT(s, 1, 9, "   Try Again  >3");
  EXPECT_TEXT_AT(s, 1, 10, "  Mid Frequency Gain       (Avs)?     >4");
  EXPECT_EQ(s.cell(39, 10), (platform::console::Cell{'>', 5, 3}));
  EXPECT_EQ(t.app.dataSet.F_high, 3);
}

}  // namespace
}  // namespace dataset
