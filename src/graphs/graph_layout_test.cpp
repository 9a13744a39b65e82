#include "graphs/graph_layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "graphs/graph_test_support.h"

namespace graphs {
namespace {

using graphs_testing::GraphContext;
using graphs_testing::kCga;
using graphs_testing::kEga;
using graphs_testing::kVga;
using graphs_testing::Mode;
using graphs_testing::ShowsText;
using graphs_testing::SweepTable;

struct LayoutCase {
  Mode mode;
  int xMargin, yMargin, xUnit, yUnit, axisY, titleX, titleY;
};

TEST(GraphFrame, MarginsUnitsAxesAndTitlePositionForEachMode) {
  const LayoutCase cases[] = {
      {kVga, 53, 68, 5, 6, 411, 213, 22},
      {kEga, 53, 49, 5, 4, 300, 213, 16},
      {kCga, 53, 28, 5, 2, 171, 213, 9},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.mode.maxY);
    GraphContext g(c.mode);
    GraphLayout layout;
    layout.markStep = 7;
    layout.gainStep = 2.5;
    DrawGraphFrame(g.graphics, layout);
    EXPECT_TRUE(g.graphics.inGraphics());
    EXPECT_EQ(layout.xMargin, c.xMargin);
    EXPECT_EQ(layout.yMargin, c.yMargin);
    EXPECT_EQ(layout.xUnit, c.xUnit);
    EXPECT_EQ(layout.yUnit, c.yUnit);
    EXPECT_EQ(AxisY(layout), c.axisY);
    EXPECT_EQ(TitleX(layout), c.titleX);
    EXPECT_EQ(TitleY(layout), c.titleY);
    EXPECT_EQ(layout.markStep, 7);
    EXPECT_EQ(layout.gainStep, 2.5);

    // On the framebuffer: the value axis from the top margin down to the axis, the
    // frequency axis from the margin to maxX - xMargin, nothing beyond their ends.
    const platform::graphics::Framebuffer fb = g.framebuffer();
    const int right = c.mode.maxX - c.xMargin;
    EXPECT_EQ(fb.count(c.xMargin, c.yMargin, c.xMargin, c.axisY), c.axisY - c.yMargin + 1);
    EXPECT_FALSE(fb.at(c.xMargin, c.yMargin - 1));
    EXPECT_EQ(fb.count(c.xMargin, c.axisY, right, c.axisY), right - c.xMargin + 1);
    EXPECT_FALSE(fb.at(right + 1, c.axisY));
    EXPECT_FALSE(fb.at(c.xMargin - 1, c.axisY));
    EXPECT_EQ(fb.count(0, 0, c.mode.maxX, c.mode.maxY),
              (c.axisY - c.yMargin + 1) + (right - c.xMargin + 1) - 1);
  }
}

TEST(GraphFrame, ValueTickIsTwoPixelsLeftOfTheAxis) {
  GraphContext g(kVga);
  GraphLayout layout;
  DrawGraphFrame(g.graphics, layout);
  DrawValueTick(g.graphics, layout, 200);
  const platform::graphics::Framebuffer fb = g.framebuffer();
  EXPECT_TRUE(fb.at(51, 200));
  EXPECT_TRUE(fb.at(52, 200));
  EXPECT_FALSE(fb.at(50, 200));
}

struct LabelCase {
  double lower, upper, frequency;
  const char* text;
};

TEST(FrequencyLabelText, FormFollowsTheTableSpan) {
  const LabelCase cases[] = {
      {0.5, 1e5, 0.5, "   0.50"},
      {0.5, 1e5, 99.994, "  99.99"},
      {0.5, 1e5, 200, "  200.0"},
      {0.5, 1e5, 9999.9, " 9999.9"},
      {0.5, 1e5, 50000, " 50000"},
      {0.5, 1e8, 5e7, "50000000"},  // below 1 Hz the fixed form wins over scientific
      {10, 15e6, 15e6, "15000000"},
      {10, 15e6, 10, "  10"},
      {10, 15000000.1, 10, " 1.0000000000E+01"},
      {10, 2e7, 1e7, " 1.0000000000E+07"},
      {1, 1e6, 1, "  1"},
      {1, 1e6, 9.4, "  9"},
      {1, 1e6, 21.54, "  22"},
      {1, 1e6, 999999, "999999"},
      {1, 1e7, 1e6, "1000000"},
      {1, 1e7, 1e7, "10000000"},
  };
  for (const LabelCase& c : cases) {
    core::SweepSettings sweep;
    sweep.lowerLimit = c.lower;
    sweep.upperLimit = c.upper;
    EXPECT_EQ(FrequencyLabelText(c.frequency, sweep), c.text)
        << "f " << c.frequency << " lower " << c.lower << " upper " << c.upper;
  }
}

// Draws the frame and the frequency axis for a table of `rows` rows.
struct AxisResult {
  std::vector<GraphContext::Text> labels;  // without " Hz"
  GraphContext::Text hz;
  platform::graphics::Framebuffer fb{1, 1};
};

AxisResult DrawAxis(Mode mode, int rows, int markStep, double upper = 0) {
  GraphContext g(mode);
  g.app.table = SweepTable(rows);
  g.app.sweep.lowerLimit = g.app.table.row(1).frequency;
  g.app.sweep.upperLimit = upper != 0 ? upper : g.app.table.row(rows).frequency;
  GraphLayout layout;
  layout.markStep = static_cast<std::int16_t>(markStep);
  DrawGraphFrame(g.graphics, layout);
  DrawFrequencyAxis(g.graphics, layout, g.app.table, g.app.sweep);
  AxisResult result;
  for (const auto& t : g.texts()) {
    if (t.text == " Hz") {
      result.hz = t;
    } else {
      result.labels.push_back(t);
    }
  }
  result.fb = g.framebuffer();
  return result;
}

TEST(FrequencyAxis, UpperAndLowerLabelRowsAndTicksForEachMode) {
  struct Case {
    Mode mode;
    int axisY, upperY, lowerY, hzUpperY, hzLowerY;
  };
  const Case cases[] = {
      {kVga, 411, 429, 459, 429, 447},
      {kEga, 300, 312, 332, 312, 324},
      {kCga, 171, 177, 187, 177, 183},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode.maxY);
    // 12 rows, markStep 1: 12 labels > 10, so every second label is staggered.
    const AxisResult axis = DrawAxis(c.mode, 12, 1);
    ASSERT_EQ(axis.labels.size(), 12u);
    const int rowStep = 533 / 12;  // 44
    for (std::size_t i = 0; i < axis.labels.size(); ++i) {
      const int x = 53 + static_cast<int>(i) * rowStep;
      const bool lower = i % 2 == 1;
      EXPECT_EQ(axis.labels[i].x, x - 25) << i;
      EXPECT_EQ(axis.labels[i].y, lower ? c.lowerY : c.upperY) << i;
      EXPECT_TRUE(ShowsText(axis.fb, x - 25, axis.labels[i].y, axis.labels[i].text)) << i;
      // Upper ticks are 2 pixels long below the axis, lower ones reach 6 yUnits.
      const int tickEnd = lower ? c.axisY + (c.lowerY - c.axisY) * 6 / 8 : c.axisY + 2;
      EXPECT_EQ(axis.fb.count(x, c.axisY + 1, x, tickEnd), tickEnd - c.axisY) << i;
      EXPECT_FALSE(axis.fb.at(x, tickEnd + 1)) << i;
    }
    EXPECT_EQ(axis.hz.x, 591);
    EXPECT_EQ(axis.hz.y, c.hzLowerY);
    EXPECT_TRUE(ShowsText(axis.fb, 591, c.hzLowerY, " Hz"));
  }
}

TEST(FrequencyAxis, LabelledRowsFollowTheMarkStep) {
  struct Case {
    int rows, markStep;
    std::vector<int> labelledRows;
  };
  const Case cases[] = {
      {7, 3, {1, 4, 7}},
      {7, 8, {1}},
      {19, 3, {1, 4, 7, 10, 13, 16, 19}},
      {1, 1, {1}},
  };
  for (const Case& c : cases) {
    const AxisResult axis = DrawAxis(kVga, c.rows, c.markStep);
    const core::ResponseTable table = SweepTable(c.rows);
    core::SweepSettings sweep{table.row(1).frequency, table.row(c.rows).frequency, 10, 3};
    ASSERT_EQ(axis.labels.size(), c.labelledRows.size()) << c.rows << " rows, step " << c.markStep;
    const int rowStep = 533 / c.rows;
    for (std::size_t i = 0; i < c.labelledRows.size(); ++i) {
      const int r = c.labelledRows[i];
      EXPECT_EQ(axis.labels[i].text, FrequencyLabelText(table.row(r).frequency, sweep));
      EXPECT_EQ(axis.labels[i].x, 53 + (r - 1) * rowStep - 25);
    }
  }
}

TEST(FrequencyAxis, StaggeringRule) {
  struct Case {
    int rows, markStep;
    double upper;  // 0: the table's last frequency
    bool staggered;
  };
  const Case cases[] = {
      {10, 1, 0, false},   // rowCount div markStep 10
      {11, 1, 0, true},    // 11
      {30, 3, 1e6, false},  // 10
      {33, 3, 1e6, true},   // 11
      {3, 1, 2e7, true},   // from 20 MHz on, whatever the number of labels
      {3, 1, 19999999, false},
      {1, 1, 2e7, false},  // a single label is never staggered
  };
  for (const Case& c : cases) {
    const AxisResult axis = DrawAxis(kVga, c.rows, c.markStep, c.upper);
    bool anyLower = false;
    for (std::size_t i = 0; i < axis.labels.size(); ++i) {
      const bool lower = axis.labels[i].y == 459;
      EXPECT_EQ(lower, c.staggered && i % 2 == 1) << c.rows << "/" << c.markStep << " label " << i;
      anyLower = anyLower || lower;
    }
    EXPECT_EQ(axis.hz.y, anyLower ? 447 : 429) << c.rows << "/" << c.markStep;
  }
}

TEST(FrequencyAxis, ThreeHundredRowsUseOnlyTheStartOfTheAxis) {
  const AxisResult axis = DrawAxis(kVga, 300, 30);
  ASSERT_EQ(axis.labels.size(), 10u);
  EXPECT_EQ(axis.labels.back().x, 53 + 270 - 25);
}

TEST(FrequencyAxis, HugeMarkStepEndsTheAxisInsteadOfWrapping) {
  // 533 pixels times 32767 rows would wrap a 16-bit position back onto the axis.
  const AxisResult axis = DrawAxis(kVga, 1, std::numeric_limits<std::int16_t>::max());
  EXPECT_EQ(axis.labels.size(), 1u);
  const AxisResult two = DrawAxis(kVga, 2, 32000);
  EXPECT_EQ(two.labels.size(), 1u);
}

TEST(MarkStepFor, IntegerPartHeldBetweenOneAndTheLargest16BitNumber) {
  const std::pair<double, int> cases[] = {
      {3.0, 3}, {3.9, 3}, {1.0, 1}, {0.99, 1}, {0.0, 1}, {-5, 1},
      {32767.5, 32767}, {65536.0, 32767}, {1e30, 32767},
      {std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const auto& [setting, step] : cases) EXPECT_EQ(MarkStepFor(setting), step) << setting;
}

struct CurveCase {
  Mode mode;
  double norm, offset;
  int y;
};

TEST(CurveY, BottomTopAndMiddleOfTheScale) {
  const CurveCase cases[] = {
      // the gain curve's offset
      {kVga, 1.0, 250.5, 418}, {kVga, 0.0, 250.5, 76}, {kVga, 0.5, 250.5, 247},
      {kEga, 1.0, 250.5, 304}, {kEga, 0.0, 250.5, 55}, {kEga, 0.5, 250.5, 179},
      {kCga, 1.0, 250.5, 173}, {kCga, 0.0, 250.5, 31}, {kCga, 0.5, 250.5, 102},
      // the phase curve's offset
      {kVga, 1.0, 350.5, 422}, {kVga, 0.0, 350.5, 79}, {kVga, 0.5, 350.5, 251},
      // below the scale and above it: drawn off the plot area, truncation toward zero
      {kVga, 2.0, 250.5, 760}, {kVga, -0.1, 250.5, 43}, {kVga, -1.0, 250.5, -265},
  };
  for (const CurveCase& c : cases) {
    GraphContext g(c.mode);
    GraphLayout layout;
    DrawGraphFrame(g.graphics, layout);
    EXPECT_EQ(CurveY(layout, c.norm, c.offset), c.y)
        << "maxY " << c.mode.maxY << " norm " << c.norm << " offset " << c.offset;
  }
}

TEST(CurveY, ValuesFarOffTheScaleStayOnTheirSide) {
  for (const Mode mode : {kVga, kEga, kCga}) {
    GraphContext g(mode);
    GraphLayout layout;
    DrawGraphFrame(g.graphics, layout);
    for (const double norm : {1e3, 1e6, 1e12, 1e40, std::numeric_limits<double>::infinity()})
      EXPECT_GT(CurveY(layout, norm, 250.5), mode.maxY) << mode.maxY << " norm " << norm;
    for (const double norm : {-1e3, -1e6, -1e12, -1e40, -std::numeric_limits<double>::infinity()})
      EXPECT_LT(CurveY(layout, norm, 250.5), 0) << mode.maxY << " norm " << norm;
  }
}

TEST(PlotCurve, StartsAtTheOriginAndJoinsSuccessiveRows) {
  GraphContext g(kVga);
  g.app.table = SweepTable(3);
  GraphLayout layout;
  DrawGraphFrame(g.graphics, layout);
  const std::size_t before = g.list().items().size();
  const double norms[] = {0.0, 0.5, 1.0};
  PlotCurve(g.graphics, layout, g.app.table,
            [&](const core::ResponseRow& row) {
              return norms[row.frequency < 15 ? 0 : row.frequency < 30 ? 1 : 2];
            },
            250.5);
  const auto& items = g.list().items();
  ASSERT_EQ(items.size() - before, 3u);
  const int rowStep = 533 / 3;
  auto at = [&](std::size_t i) { return items[before + i]; };
  EXPECT_EQ((std::array{at(0).x1, at(0).y1, at(0).x2, at(0).y2}), (std::array{53, 411, 53, 76}));
  EXPECT_EQ((std::array{at(1).x1, at(1).y1, at(1).x2, at(1).y2}),
            (std::array{53, 76, 53 + rowStep, 247}));
  EXPECT_EQ((std::array{at(2).x1, at(2).y1, at(2).x2, at(2).y2}),
            (std::array{53 + rowStep, 247, 53 + 2 * rowStep, 418}));
  const platform::graphics::Framebuffer fb = g.framebuffer();
  EXPECT_TRUE(fb.at(53 + rowStep, 247));
  EXPECT_TRUE(fb.at(53 + 2 * rowStep, 418));
}

TEST(PlotCurve, ThreeHundredRowsOneApart) {
  GraphContext g(kVga);
  g.app.table = SweepTable(300);
  GraphLayout layout;
  DrawGraphFrame(g.graphics, layout);
  const std::size_t before = g.list().items().size();
  PlotCurve(g.graphics, layout, g.app.table, [](const core::ResponseRow&) { return 0.5; },
            250.5);
  const auto& items = g.list().items();
  ASSERT_EQ(items.size() - before, 300u);
  EXPECT_EQ(items.back().x2, 352);
  const platform::graphics::Framebuffer fb = g.framebuffer();
  EXPECT_EQ(fb.count(53, 247, 352, 247), 300);
  EXPECT_FALSE(fb.at(353, 247));
}

}  // namespace
}  // namespace graphs
