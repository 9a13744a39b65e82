#include "spread/worst_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace spread {
namespace {

// y = x0 x1 / x2 (relative sensitivities 1, 1 and -1 everywhere) and z = x0 - x1
// (at x0 = 2, x1 = 1: 2 and -1); x3 is fixed and does not matter.
Model ProductModel() {
  Model m;
  m.inputs = {{"x0", InputKind::kResistor, 2},
              {"x1", InputKind::kResistor, 1},
              {"x2", InputKind::kCapacitor, 4},
              {"x3", InputKind::kOther, 0}};
  m.outputs = {"y", "z"};
  m.analyse = [](std::span<const double> in, std::span<double> out) -> std::uint64_t {
    out[0] = in[0] * in[1] / in[2];
    out[1] = in[0] - in[1];
    return 0;
  };
  return m;
}

const std::vector<Bounds> kBox = {{1.8, 2, 2.2}, {0.9, 1, 1.1}, {3, 4, 5}, {0, 0, 0}};

TEST(NominalSensitivities, AgainstTheDerivatives) {
  const Sensitivities s = NominalSensitivities(ProductModel(), kBox, 3);
  EXPECT_DOUBLE_EQ(s.nominal[0], 0.5);
  const std::vector<std::vector<double>> expected = {{1, 1, -1}, {2, -1, 0}};
  for (std::size_t o = 0; o < 2; ++o) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(s.sensitivity[o][i], expected[o][i], 1e-9) << o << " " << i;
    EXPECT_TRUE(std::isnan(s.sensitivity[o][3])) << "an input of 0 has no relative sensitivity";
  }
  EXPECT_EQ(ByInfluence(s.sensitivity[1]), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(ByInfluence(std::vector<double>{0.1, NAN, -3, 0.1}), (std::vector<std::size_t>{2, 0, 3, 1}));
}

TEST(WorstCaseCorners, EveryCornerOfASmallBox) {
  const Model model = ProductModel();
  const WorstCase w = WorstCaseCorners(model, kBox, NominalSensitivities(model, kBox, 1), 2);
  EXPECT_EQ(w.corners, 8U);
  EXPECT_EQ(w.varied, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_DOUBLE_EQ(w.outputs[0].max.value, 2.2 * 1.1 / 3);
  EXPECT_EQ(w.outputs[0].max.at, (std::vector<double>{2.2, 1.1, 3}));
  EXPECT_DOUBLE_EQ(w.outputs[0].min.value, 1.8 * 0.9 / 5);
  EXPECT_EQ(w.outputs[0].min.at, (std::vector<double>{1.8, 0.9, 5}));
  // z does not depend on x2: the first corner in order (x2 low) reaches it.
  EXPECT_DOUBLE_EQ(w.outputs[1].max.value, 2.2 - 0.9);
  EXPECT_EQ(w.outputs[1].max.at, (std::vector<double>{2.2, 0.9, 3}));
}

TEST(WorstCaseCorners, BeyondSixteenInputsTheCornersTheSensitivitiesPointTo) {
  // s = sum of k x_k over 20 inputs with alternating signs: its extremes are at the
  // corners where each input goes the way its term's sign says.
  Model model;
  std::vector<Bounds> box;
  for (int k = 0; k < 20; ++k) {
    model.inputs.push_back({"x" + std::to_string(k), InputKind::kResistor, 1});
    box.push_back({0.5, 1, 1.5});
  }
  model.outputs = {"s"};
  model.analyse = [](std::span<const double> in, std::span<double> out) -> std::uint64_t {
    out[0] = 0;
    for (std::size_t k = 0; k < in.size(); ++k) out[0] += (k % 2 ? -1.0 : 1.0) * static_cast<double>(k + 1) * in[k];
    return 0;
  };
  const WorstCase w = WorstCaseCorners(model, box, NominalSensitivities(model, box, 4), 4);
  EXPECT_EQ(w.corners, 2U);
  double highest = 0;
  double lowest = 0;
  for (int k = 0; k < 20; ++k) {
    const double c = (k % 2 ? -1.0 : 1.0) * (k + 1);
    highest += c * (c > 0 ? 1.5 : 0.5);
    lowest += c * (c > 0 ? 0.5 : 1.5);
    EXPECT_EQ(w.outputs[0].max.at[k], c > 0 ? 1.5 : 0.5) << k;
  }
  EXPECT_DOUBLE_EQ(w.outputs[0].max.value, highest);
  EXPECT_DOUBLE_EQ(w.outputs[0].min.value, lowest);
}

}  // namespace
}  // namespace spread
