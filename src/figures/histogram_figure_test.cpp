#include "figures/histogram_figure.h"

#include <gtest/gtest.h>

namespace figures {
namespace {

TEST(RoundStep, TheLeastOfOneTwoAndFiveTimesAPowerOfTenThatFits) {
  struct Case {
    double span;
    int parts;
    double step;
  };
  for (const Case& c : {Case{10, 5, 2}, Case{10, 10, 1}, Case{1.4, 6, 0.5}, Case{0.0031, 6, 0.001},
                        Case{300, 5, 100}, Case{7, 6, 2}, Case{0, 6, 1}, Case{-3, 6, 1}}) {
    EXPECT_DOUBLE_EQ(RoundStep(c.span, c.parts), c.step) << c.span << " in " << c.parts;
  }
}

TEST(HistogramAxesFor, TicksOnRoundValuesInsideTheBarsAndTheCountAxisOverTheTallestBar) {
  HistogramFigure figure;
  figure.low = 26.41;
  figure.high = 27.99;
  figure.counts = {2, 19, 7, 0};
  const HistogramAxes a = HistogramAxesFor(figure, 640, 400);
  EXPECT_EQ(a.valueTicks, (std::vector<double>{26.5, 27, 27.5}));
  EXPECT_DOUBLE_EQ(a.value.x(figure.low), a.plot.left);
  EXPECT_DOUBLE_EQ(a.value.x(figure.high), a.plot.right());
  EXPECT_DOUBLE_EQ(a.count.low, 0);
  EXPECT_DOUBLE_EQ(a.count.high, 20);
  EXPECT_DOUBLE_EQ(a.count.step, 5);
  EXPECT_GT(a.plot.top, a.title.bottom());
  EXPECT_LT(a.axisTitleTop, 400);
}

TEST(HistogramAxesFor, AllValuesAlikeStillGiveAnAxisOfSomeWidth) {
  HistogramFigure figure;
  figure.low = figure.high = 5;
  figure.counts = {0, 0};
  const HistogramAxes a = HistogramAxesFor(figure, 640, 400);
  EXPECT_GT(a.value.high, a.value.low);
  EXPECT_FALSE(a.valueTicks.empty());
  EXPECT_DOUBLE_EQ(a.count.high, 1);
}

TEST(HistogramAxesFor, TheNominalMarkSolidOnTheFirstRowAndTheMedianAboveThePercentiles) {
  HistogramFigure figure;
  figure.marks = {{"nominal", 1, "nominal"}, {"p1", 0, "1 %"}, {"p50", 1, "50 %"}, {"p99", 2, "99 %"}};
  const HistogramAxes a = HistogramAxesFor(figure, 640, 400);
  ASSERT_EQ(a.marks.size(), 4u);
  const std::vector<LineStyle> styles = {LineStyle::kSolid, LineStyle::kDashed, LineStyle::kDotted,
                                         LineStyle::kDashed};
  const std::vector<int> colours = {1, 2, 2, 2};
  const std::vector<int> rows = {0, 2, 1, 2};
  for (std::size_t m = 0; m < a.marks.size(); ++m) {
    EXPECT_EQ(a.marks[m].style, styles[m]) << figure.marks[m].id;
    EXPECT_EQ(a.marks[m].colour, colours[m]) << figure.marks[m].id;
    EXPECT_EQ(a.marks[m].row, rows[m]) << figure.marks[m].id;
  }
}

}  // namespace
}  // namespace figures
