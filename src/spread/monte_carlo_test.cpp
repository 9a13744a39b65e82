#include "spread/monte_carlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace spread {
namespace {

// y = a + 2 b, and a warning whenever a > 1.08: with a uniform within 10 % of 1
// and b within 20 % of 1, y's mean is 3, its variance 0.2^2 / 12 + 2^2 0.4^2 / 12,
// and the warning comes in 10 % of the runs.
Model LinearModel() {
  Model m;
  m.inputs = {{"a", InputKind::kResistor, 1}, {"b", InputKind::kResistor, 1}};
  m.outputs = {"y", "a_only"};
  m.analyse = [](std::span<const double> in, std::span<double> out) -> std::uint64_t {
    out[0] = in[0] + 2 * in[1];
    out[1] = in[0];
    return in[0] > 1.08 ? 1 : 0;
  };
  return m;
}

MonteCarloPlan LinearPlan(std::uint64_t runs, unsigned threads) {
  return {{{0.9, 1, 1.1}, {0.8, 1, 1.2}}, Distribution::kUniform, runs, 42, threads};
}

TEST(RunMonteCarlo, StatisticsOfALinearModelAgainstTheDistribution) {
  const MonteCarloResult r = RunMonteCarlo(LinearModel(), LinearPlan(16000, 4));
  ASSERT_TRUE(r.exactPercentiles);
  const OutputSummary& y = r.outputs[0];
  const double std = std::sqrt(0.04 / 12 + 4 * 0.16 / 12);
  EXPECT_EQ(y.count, 16000U);
  EXPECT_NEAR(y.mean, 3, 4 * std / std::sqrt(16000.0));
  EXPECT_NEAR(y.std, std, 0.02 * std);
  EXPECT_GT(y.min, 2.5);
  EXPECT_LT(y.max, 3.5);
  EXPECT_LT(y.min, y.p1);
  EXPECT_NEAR(y.p50, 3, 0.02);
  const OutputSummary& a = r.outputs[1];
  EXPECT_NEAR(a.p1, 0.902, 0.002);
  EXPECT_NEAR(a.p99, 1.098, 0.002);
  EXPECT_NEAR(static_cast<double>(r.warningCounts[0]) / 16000, 0.1, 0.01);
}

// Every number of the result and every run the observer saw, as bytes.
std::vector<double> Fingerprint(const Model& model, const MonteCarloPlan& plan) {
  std::vector<double> seen;
  std::uint64_t expectedRun = 0;
  const MonteCarloResult r = RunMonteCarlo(model, plan, [&](std::uint64_t run, std::span<const double> in,
                                                            std::span<const double> out, std::uint64_t w) {
    EXPECT_EQ(run, expectedRun++) << "runs come in their order";
    seen.insert(seen.end(), in.begin(), in.end());
    seen.insert(seen.end(), out.begin(), out.end());
    seen.push_back(static_cast<double>(w));
  });
  EXPECT_EQ(expectedRun, plan.runs);
  for (const OutputSummary& o : r.outputs) {
    seen.insert(seen.end(), {o.mean, o.std, o.min, o.p1, o.p50, o.p99, o.max});
  }
  for (const std::uint64_t n : r.warningCounts) seen.push_back(static_cast<double>(n));
  return seen;
}

TEST(RunMonteCarlo, TheSameBytesAtAnyThreadCount) {
  // Over several rounds, so that the rounds' folding and the histograms take part.
  const Model model = LinearModel();
  const std::uint64_t runs = 2 * kRoundRuns + 999;
  const std::vector<double> one = Fingerprint(model, LinearPlan(runs, 1));
  for (const unsigned threads : {2U, 15U}) {
    const std::vector<double> many = Fingerprint(model, LinearPlan(runs, threads));
    ASSERT_EQ(many.size(), one.size());
    EXPECT_EQ(std::memcmp(many.data(), one.data(), one.size() * sizeof(double)), 0) << threads << " threads";
  }
  MonteCarloPlan otherSeed = LinearPlan(runs, 2);
  otherSeed.seed = 43;
  EXPECT_NE(Fingerprint(model, otherSeed), one);
}

TEST(RunMonteCarlo, PercentilesBeyondOneRoundFromTheHistogramNearTheExactOnes) {
  const Model model = LinearModel();
  const MonteCarloPlan plan = LinearPlan(5 * kRoundRuns, 4);
  std::vector<double> ys;
  const MonteCarloResult r = RunMonteCarlo(model, plan, [&](std::uint64_t, std::span<const double>,
                                                            std::span<const double> out, std::uint64_t) {
    ys.push_back(out[0]);
  });
  ASSERT_FALSE(r.exactPercentiles);
  std::sort(ys.begin(), ys.end());
  const OutputSummary& y = r.outputs[0];
  // The grid spans three times the first round's range over 65536 bins.
  const double bin = 3 * (ys.back() - ys.front()) / kHistogramBins;
  EXPECT_NEAR(y.p1, SortedQuantile(ys, 0.01), bin);
  EXPECT_NEAR(y.p50, SortedQuantile(ys, 0.50), bin);
  EXPECT_NEAR(y.p99, SortedQuantile(ys, 0.99), bin);
  EXPECT_EQ(y.min, ys.front());
  EXPECT_EQ(y.max, ys.back());
  EXPECT_EQ(y.histogram.count(), plan.runs);
}

TEST(RunMonteCarlo, AnOutputARunLacksIsLeftOutOfItsStatistics) {
  Model model = LinearModel();
  model.analyse = [](std::span<const double> in, std::span<double> out) -> std::uint64_t {
    out[0] = in[0] > 1 ? NAN : in[0];
    out[1] = in[1];
    return 0;
  };
  const MonteCarloResult r = RunMonteCarlo(model, LinearPlan(4000, 3));
  EXPECT_NEAR(static_cast<double>(r.outputs[0].count), 2000, 150);
  EXPECT_LE(r.outputs[0].max, 1);
  EXPECT_LE(r.outputs[0].p99, 1);
  EXPECT_EQ(r.outputs[1].count, 4000U);
}

TEST(RunMonteCarlo, AFailureOnAnyThreadReachesTheCaller) {
  Model model = LinearModel();
  model.analyse = [](std::span<const double> in, std::span<double>) -> std::uint64_t {
    if (in[0] > 1.09) throw std::runtime_error("no");
    return 0;
  };
  EXPECT_THROW(RunMonteCarlo(model, LinearPlan(3 * kRoundRuns, 4)), std::runtime_error);
  const auto failingObserver = [](std::uint64_t run, std::span<const double>, std::span<const double>,
                                  std::uint64_t) {
    if (run == kRoundRuns + 5) throw std::runtime_error("disk full");
  };
  EXPECT_THROW(RunMonteCarlo(LinearModel(), LinearPlan(3 * kRoundRuns, 4), failingObserver), std::runtime_error);
}

TEST(RunMonteCarlo, ProgressAfterEachRound) {
  std::vector<std::uint64_t> done;
  RunMonteCarlo(LinearModel(), LinearPlan(2 * kRoundRuns + 1, 2), {}, [&](std::uint64_t n) { done.push_back(n); });
  EXPECT_EQ(done, (std::vector<std::uint64_t>{kRoundRuns, 2 * kRoundRuns, 2 * kRoundRuns + 1}));
}

}  // namespace
}  // namespace spread
