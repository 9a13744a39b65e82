#include "figures/bode_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/stage_analysis.h"
#include "figures/bode_curves_test_data.h"

namespace figures {
namespace {

using figures_testing::BjtExample;

const Curve* Find(const std::vector<Curve>& curves, const std::string& id) {
  for (const Curve& c : curves) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

TEST(SampleFrequencies, TwoHundredADecadeEvenlyFromEndToEnd) {
  const std::vector<double> f = SampleFrequencies(10, 1e7);
  ASSERT_EQ(f.size(), 6u * 200u + 1);
  EXPECT_EQ(f.front(), 10);
  EXPECT_EQ(f.back(), 1e7);
  for (std::size_t i = 1; i < f.size(); ++i) EXPECT_NEAR(f[i] / f[i - 1], std::pow(10.0, 1.0 / 200), 1e-12);
  // Less than a decade still gets its share, never less than one step.
  EXPECT_EQ(SampleFrequencies(100, 200).size(), 62u);
  EXPECT_EQ(SampleFrequencies(100, 100.1).size(), 2u);
}

TEST(StageBode, ExactAndModelInBothPanelsWithTheBandMarked) {
  const BjtExample bjt;
  const BodeFigure figure = StageBode(bjt.response, 1, 1e7, "BJT");
  for (const char* id : {"gain-exact", "gain-model"}) ASSERT_NE(Find(figure.gain, id), nullptr) << id;
  for (const char* id : {"phase-exact", "phase-model"}) ASSERT_NE(Find(figure.phase, id), nullptr) << id;
  EXPECT_EQ(Find(figure.gain, "gain-exact")->style, LineStyle::kSolid);
  EXPECT_EQ(Find(figure.gain, "gain-model")->style, LineStyle::kDashed);
  EXPECT_EQ(Find(figure.gain, "gain-exact")->points.size(), 7u * 200u + 1);

  // The stage report's figures: 27.15093 dB, exact -3 dB points 32.05934 Hz and
  // 49.75518 kHz, and the markers half the power below the mid-band gain.
  ASSERT_EQ(figure.markers.size(), 2u);
  EXPECT_EQ(figure.markers[0].id, "lower-3db");
  EXPECT_NEAR(figure.markers[0].hz, 32.05934, 1e-4);
  EXPECT_EQ(figure.markers[0].label, "32.06 Hz");
  EXPECT_EQ(figure.markers[1].id, "upper-3db");
  EXPECT_NEAR(figure.markers[1].hz, 49755.18, 0.01);
  EXPECT_EQ(figure.markers[1].label, "49.76 kHz");
  EXPECT_NEAR(figure.markers[0].gainDb, 27.15093 - 3.0103, 1e-4);
  EXPECT_TRUE(figure.hasMidband);
  EXPECT_NEAR(figure.midbandDb, 27.15093, 1e-5);
  EXPECT_EQ(figure.midbandLabel, "mid-band 27.15 dB");
  EXPECT_GT(figure.midbandHz, 32.06);
  EXPECT_LT(figure.midbandHz, 49755.0);
}

TEST(StageBode, TheExactPhaseLiesBesideTheModelsForAnInvertingStage) {
  // The network's own angle is -180 degrees in the band; the model writes an
  // inverting stage's phase near 180, and both curves share one axis.
  const BjtExample bjt;
  const BodeFigure figure = StageBode(bjt.response, 1, 1e7, "BJT");
  const Curve& exact = *Find(figure.phase, "phase-exact");
  const Curve& model = *Find(figure.phase, "phase-model");
  ASSERT_EQ(exact.points.size(), model.points.size());
  double worst = 0;
  for (std::size_t i = 0; i < exact.points.size(); ++i) {
    worst = std::max(worst, std::fabs(exact.points[i].value - model.points[i].value));
  }
  EXPECT_LT(worst, 1.0);
  EXPECT_NEAR(exact.points[exact.points.size() / 2].value, 180, 5);
}

TEST(StageBode, ADataSetWithoutComponentsIsDrawnByItsModel) {
  StageResponse fileOnly;
  fileOnly.dataSet = {100, 0, 100000, -10, "TYPED IN"};
  const core::DataSet& d = fileOnly.dataSet;
  fileOnly.band = analysis::ModelBand(d.F_low1, d.F_low2, d.F_high, d.Avs);
  // Corners three decades apart: each -3 dB point lies within half a percent of its corner.
  EXPECT_NEAR(fileOnly.band.lower, 100, 0.5);
  EXPECT_NEAR(fileOnly.band.upper, 100000, 500);
  const BodeFigure figure = StageBode(fileOnly, 1, 1e7, "typed");
  EXPECT_EQ(Find(figure.gain, "gain-exact"), nullptr);
  ASSERT_NE(Find(figure.gain, "gain-model"), nullptr);
  ASSERT_EQ(figure.markers.size(), 2u);
  EXPECT_EQ(figure.markers[0].hz, fileOnly.band.lower);
}

TEST(DefaultRange, TenHertzToTenMegahertzWidenedToADecadeBeyondTheBand) {
  StageResponse s;
  s.dataSet = {28.56, 10.83, 49778, -22.78, ""};
  s.band = {32.06, 49755};
  EXPECT_EQ(DefaultRange(s).from, 1);
  EXPECT_EQ(DefaultRange(s).to, 1e7);
  s.band = {150, 2.8e6};
  EXPECT_EQ(DefaultRange(s).from, 10);
  EXPECT_EQ(DefaultRange(s).to, 1e8);
  // Without a lower point (a direct-coupled stage), the lowest corner.
  s.dataSet = {0, 0, 1e6, -5, ""};
  s.band = {0, 1e6};
  EXPECT_EQ(DefaultRange(s).from, 10);
  EXPECT_EQ(DefaultRange(s).to, 1e7);
}

TEST(AddOverlay, GainAndPhaseAsNumberedCurvesThePhaseTurnedToTheModels) {
  const BjtExample bjt;
  BodeFigure figure = StageBode(bjt.response, 1, 1e7, "BJT");
  Overlay overlay;
  overlay.gain = {{1000, 27.1}};
  overlay.phase = {{1000, -180.5}};
  AddOverlay(figure, overlay, 1, "sim.txt", bjt.response.dataSet);
  const Curve* gain = Find(figure.gain, "overlay-1");
  const Curve* phase = Find(figure.phase, "overlay-1-phase");
  ASSERT_NE(gain, nullptr);
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(gain->legend, "sim.txt");
  EXPECT_DOUBLE_EQ(phase->points[0].value, 179.5);
  Overlay gainOnly;
  gainOnly.gain = {{1000, 27.1}};
  AddOverlay(figure, gainOnly, 2, "meas.csv", bjt.response.dataSet);
  EXPECT_NE(Find(figure.gain, "overlay-2"), nullptr);
  EXPECT_EQ(Find(figure.phase, "overlay-2-phase"), nullptr);
}

}  // namespace
}  // namespace figures
