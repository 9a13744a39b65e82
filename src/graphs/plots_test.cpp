#include "graphs/plots.h"

#include <gtest/gtest.h>

#include "core/number_text.h"
#include "graphs/graph_test_support.h"
#include "platform/graphics/text_plot.h"

namespace graphs {
namespace {

using graphs_testing::GraphContext;
using graphs_testing::kCga;
using graphs_testing::kEga;
using graphs_testing::kVga;
using graphs_testing::Mode;
using graphs_testing::ShowsText;
using graphs_testing::SweepTable;

// The scale labels drawn at the screen's left edge, top to bottom of the list order.
std::vector<GraphContext::Text> ScaleLabels(const GraphContext& g) {
  std::vector<GraphContext::Text> out;
  for (const auto& t : g.texts())
    if (t.x == 0 && t.text.find_first_of("0123456789") != std::string::npos) out.push_back(t);
  return out;
}

void SetGainGraph(GraphContext& g, int rows, double minGain, double maxGain) {
  g.app.table = SweepTable(rows);
  g.app.sweep.lowerLimit = g.app.table.row(1).frequency;
  g.app.sweep.upperLimit = g.app.table.row(rows).frequency;
  g.app.graph.minGainDb = minGain;
  g.app.graph.maxGainDb = maxGain;
}

void PlotGain(GraphContext& g, GraphLayout& layout) {
  PlotFrequencyResponse(g.graphics, layout, g.app.table, g.app.sweep, g.app.graph);
}

void PlotPhase(GraphContext& g, GraphLayout& layout) {
  PlotPhaseResponse(g.graphics, layout, g.app.table, g.app.sweep, g.app.dataSet.Avs);
}

GraphLayout GainLayout(double minGain, double maxGain) {
  GraphLayout layout;
  layout.markStep = 3;
  layout.gainStep = (maxGain - minGain) / 10;
  return layout;
}

struct ScaleCase {
  Mode mode;
  int firstY, step, labels, titleY;
};

TEST(FrequencyResponse, GainScalePositionsForEachMode) {
  const ScaleCase cases[] = {
      {kVga, 411, 34, 10, 65},
      {kEga, 300, 24, 11, 32},
      {kCga, 171, 14, 11, 15},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.mode.maxY);
    GraphContext g(c.mode);
    SetGainGraph(g, 19, -50, 0);
    GraphLayout layout = GainLayout(-50, 0);
    PlotGain(g, layout);
    const auto labels = ScaleLabels(g);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(c.labels));
    const platform::graphics::Framebuffer fb = g.framebuffer();
    for (int i = 0; i < c.labels; ++i) {
      const int y = c.firstY - i * c.step;
      // Labels stand one yUnit above their tick.
      EXPECT_EQ(labels[i].y, y - layout.yUnit) << i;
      EXPECT_EQ(labels[i].text, core::FixedText(-50 + 5.0 * i, 10, 2, 6)) << i;
      EXPECT_TRUE(fb.at(51, y) && fb.at(52, y)) << "tick " << i;
      EXPECT_TRUE(ShowsText(fb, 0, y - layout.yUnit, labels[i].text)) << i;
    }
    const auto* title = g.findText("Gain in dB");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(title->y, c.titleY);
    EXPECT_TRUE(ShowsText(fb, 0, c.titleY, "Gain in dB"));
    const auto* graphTitle = g.findText("  FREQUENCY RESPONSE");
    ASSERT_NE(graphTitle, nullptr);
    EXPECT_EQ(graphTitle->x, 213);
    EXPECT_EQ(graphTitle->y, layout.yMargin / 3);
    EXPECT_NE(g.findText(" Hz"), nullptr);
  }
}

TEST(FrequencyResponse, EleventhLabelCarriesTheMaximumWhereThereIsRoom) {
  GraphContext g(kEga);
  SetGainGraph(g, 19, -43.2, -3);
  GraphLayout layout = GainLayout(-43.2, -3);
  PlotGain(g, layout);
  const auto labels = ScaleLabels(g);
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front().text, "-43.20");
  EXPECT_EQ(labels.back().text, " -3.00");
}

TEST(FrequencyResponse, LabelTexts) {
  // A range whose labels run 0, -5.5 ..., and one with -20 and -100.
  struct Case {
    double minGain, maxGain;
    std::vector<std::string> first;
  };
  const Case cases[] = {
      {0, 55, {"  0.00", "  5.50", " 11.00"}},
      {-5.5, 0, {" -5.50", " -4.95"}},
      {-100, 100, {"-100.0", "-80.00", "-60.00", "-40.00", "-20.00", "  0.00"}},
      {-60, 0, {"-60.00", "-54.00", "-48.00", "-42.00"}},
      {10, -10, {" 10.00", "  8.00", "  6.00"}},  // a scale that decreases upward
  };
  for (const Case& c : cases) {
    GraphContext g(kVga);
    SetGainGraph(g, 19, c.minGain, c.maxGain);
    GraphLayout layout = GainLayout(c.minGain, c.maxGain);
    PlotGain(g, layout);
    const auto labels = ScaleLabels(g);
    ASSERT_GE(labels.size(), c.first.size());
    for (std::size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(labels[i].text, c.first[i]) << c.minGain << " to " << c.maxGain << " label " << i;
  }
}

// The y of the curve's point for table row `r`: the end of the r-th curve line.
int CurvePointY(const GraphContext& g, std::size_t curveStart, int r) {
  return g.list().items()[curveStart + static_cast<std::size_t>(r) - 1].y2;
}

TEST(FrequencyResponse, CurveAtTheBottomTopAndMiddleOfTheScale) {
  GraphContext g(kVga);
  SetGainGraph(g, 3, -40, 0);
  g.app.table.row(1).gainDb = -40;
  g.app.table.row(2).gainDb = 0;
  g.app.table.row(3).gainDb = -20;
  GraphLayout layout = GainLayout(-40, 0);
  PlotGain(g, layout);
  const std::size_t start = g.list().items().size() - 3;
  EXPECT_EQ(CurvePointY(g, start, 1), 418);
  EXPECT_EQ(CurvePointY(g, start, 2), 76);
  EXPECT_EQ(CurvePointY(g, start, 3), 247);
  const platform::graphics::Framebuffer fb = g.framebuffer();
  EXPECT_TRUE(fb.at(53, 418));
  EXPECT_TRUE(fb.at(53 + 177, 76));
  EXPECT_TRUE(fb.at(53 + 2 * 177, 247));
}

TEST(FrequencyResponse, EqualMinimumAndMaximumDrawAFlatCurveMidScale) {
  // A flat table loaded from a file can bring a range of no width.
  GraphContext g(kVga);
  SetGainGraph(g, 5, -6, -6);
  for (int r = 1; r <= 5; ++r) g.app.table.row(r).gainDb = -6;
  GraphLayout layout = GainLayout(-6, -6);
  PlotGain(g, layout);
  const auto labels = ScaleLabels(g);
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[0].text, " -7.00");
  EXPECT_EQ(labels[5].text, " -6.00");
  const std::size_t start = g.list().items().size() - 5;
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(CurvePointY(g, start, r), 247) << r;
}

TEST(FrequencyResponse, GainsFarOutsideTheRangeStayOnTheirSideOfTheScreen) {
  GraphContext g(kVga);
  SetGainGraph(g, 3, -40, 0);
  g.app.table.row(1).gainDb = 1e30;   // far above the top
  g.app.table.row(2).gainDb = -1e30;  // far below the axis
  g.app.table.row(3).gainDb = -20;
  GraphLayout layout = GainLayout(-40, 0);
  PlotGain(g, layout);
  const std::size_t start = g.list().items().size() - 3;
  EXPECT_LT(CurvePointY(g, start, 1), 0);
  EXPECT_GT(CurvePointY(g, start, 2), 479);
  EXPECT_EQ(CurvePointY(g, start, 3), 247);
}

struct PhaseCase {
  Mode mode;
  double avs;
  int step, labels, titleY;
  const char* first;
  const char* last;
};

TEST(PhaseResponse, ScaleForEachModeAndSignOfTheGain) {
  const PhaseCase cases[] = {
      {kVga, 10, 28, 13, 41, " -180", "  180"},
      {kVga, -10, 28, 13, 41, "    0", "  360"},
      {kVga, 0, 28, 13, 41, "    0", "  360"},
      {kEga, 10, 20, 13, 36, " -180", "  180"},
      {kCga, 10, 11, 14, 15, " -180", "  210"},
      {kCga, -1, 11, 14, 15, "    0", "  390"},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mode.maxY << " Avs " << c.avs);
    GraphContext g(c.mode);
    SetGainGraph(g, 19, 0, 0);
    g.app.dataSet.Avs = c.avs;
    GraphLayout layout;
    layout.markStep = 3;
    PlotPhase(g, layout);
    const auto labels = ScaleLabels(g);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(c.labels));
    const platform::graphics::Framebuffer fb = g.framebuffer();
    const int axisY = AxisY(layout);
    for (int i = 0; i < c.labels; ++i) {
      const int y = axisY - i * c.step;
      EXPECT_EQ(labels[i].y, y) << i;  // the label hangs below its tick
      EXPECT_TRUE(fb.at(51, y)) << "tick " << i;
      EXPECT_TRUE(ShowsText(fb, 0, y, labels[i].text)) << i;
    }
    EXPECT_EQ(labels.front().text, c.first);
    EXPECT_EQ(labels.back().text, c.last);
    if (c.labels > 2) {
      EXPECT_EQ(labels[1].text, c.avs > 0 ? " -150" : "   30");
    }
    const auto* title = g.findText("Angle in Degrees");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, c.titleY);
    const auto* graphTitle = g.findText("  PHASE RESPONSE");
    ASSERT_NE(graphTitle, nullptr);
    EXPECT_EQ(graphTitle->x, 213);
  }
}

TEST(PhaseResponse, CurveAtTheBottomTopAndMiddleOfTheScale) {
  for (const double avs : {10.0, -10.0}) {
    GraphContext g(kVga);
    SetGainGraph(g, 3, 0, 0);
    g.app.dataSet.Avs = avs;
    const double bottom = avs > 0 ? -180 : 0;
    g.app.table.row(1).phaseDeg = bottom;
    g.app.table.row(2).phaseDeg = bottom + 360;
    g.app.table.row(3).phaseDeg = bottom + 180;
    GraphLayout layout;
    layout.markStep = 1;
    PlotPhase(g, layout);
    const std::size_t start = g.list().items().size() - 3;
    EXPECT_EQ(CurvePointY(g, start, 1), 422) << avs;
    EXPECT_EQ(CurvePointY(g, start, 2), 79) << avs;
    EXPECT_EQ(CurvePointY(g, start, 3), 251) << avs;
  }
}

}  // namespace
}  // namespace graphs

namespace graphs {
namespace {

// Every text of the display list, without its blanks, is found in the lines.
void ExpectEveryTextLegible(const GraphContext& g, const std::vector<std::string>& lines,
                            const char* what) {
  for (const auto& t : g.texts()) {
    const std::size_t first = t.text.find_first_not_of(' ');
    const std::string word = t.text.substr(first, t.text.find_last_not_of(' ') - first + 1);
    bool found = false;
    for (const std::string& line : lines) found = found || line.find(word) != std::string::npos;
    EXPECT_TRUE(found) << what << ": \"" << word << "\" is not legible";
  }
}

TEST(CharacterRendering, BothGraphsKeepEveryTitleAndLabelLegible) {
  using platform::graphics::CharacterStyle;
  for (const CharacterStyle style :
       {CharacterStyle::kBraille, CharacterStyle::kBlocks, CharacterStyle::kAscii}) {
    for (const bool phase : {false, true}) {
      for (const double upper : {1e7, 1e8}) {  // fixed labels, and staggered scientific ones
        GraphContext g(kEga);
        SetGainGraph(g, 19, -43.2, -3);
        g.app.sweep.upperLimit = upper;
        g.app.dataSet.Avs = -20;
        GraphLayout layout = GainLayout(-43.2, -3);
        if (phase) {
          PlotPhase(g, layout);
        } else {
          PlotGain(g, layout);
        }
        const auto lines = platform::graphics::RenderCharacters(g.list(), 80, 25, style);
        ExpectEveryTextLegible(g, lines,
                               phase ? "phase" : "frequency");
      }
    }
  }
}

}  // namespace
}  // namespace graphs
