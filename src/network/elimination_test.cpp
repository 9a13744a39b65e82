#include "network/elimination.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "network/network.h"

namespace network {
namespace {

using Complex = std::complex<double>;

bool SameBits(Complex a, Complex b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}

// Equations G + j omega C of n unknowns, as nodal analysis gives them: a random
// pattern of entries, some of them +1 or -1 as a source's rows are (so that the
// pivot search meets equal sizes), the rest conductances and capacitances over
// several decades.
struct Equations {
  std::size_t n = 0;
  Pattern pattern{};
  std::vector<double> g;
  std::vector<double> c;
  std::vector<Complex> sources;

  std::vector<Complex> at(double omega) const {
    std::vector<Complex> a(n * n);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = {g[i], omega * c[i]};
    return a;
  }
};

Equations RandomEquations(std::mt19937_64& random, std::size_t n) {
  std::uniform_real_distribution<double> unit(0, 1);
  const auto decades = [&](double low, double high) { return std::pow(10.0, low + (high - low) * unit(random)); };
  Equations e;
  e.n = n;
  e.g.assign(n * n, 0);
  e.c.assign(n * n, 0);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t col = 0; col < n; ++col) {
      const std::size_t i = r * n + col;
      const double draw = unit(random);
      if (r != col && draw > 0.45) continue;
      const double sign = unit(random) < 0.5 ? -1 : 1;
      if (draw < 0.1) {
        e.g[i] = sign;
      } else {
        e.g[i] = sign * decades(-6, -1);
        if (unit(random) < 0.4) e.c[i] = sign * decades(-12, -6);
      }
      if (e.g[i] != 0 || e.c[i] != 0) e.pattern[r] |= std::uint64_t{1} << col;
    }
  }
  e.sources.assign(n, 0);
  e.sources[n - 1] = 1;
  return e;
}

// The plan of the elimination Solve takes at omega0, replayed at each omega: where
// it solves them, the same bits as Solve; where it gives way, Solve takes other
// pivots there; where it finds them singular, so does Solve.
TEST(EliminationPlan, GivesTheBitsOfTheFullEliminationOrGivesWay) {
  std::mt19937_64 random(20270101);
  int solved = 0;
  int otherWay = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const std::size_t n = 1 + trial % 12;
    const Equations e = RandomEquations(random, n);
    const std::size_t first = static_cast<std::size_t>(trial) % n;
    PivotOrder pivots{};
    std::vector<Complex> a = e.at(2 * std::numbers::pi * 1e3);
    std::vector<Complex> b = e.sources;
    if (!Solve(a, b, first, &pivots)) continue;
    const EliminationPlan plan(e.pattern, n, pivots);
    for (const double f : {1e-3, 1.0, 1e3, 1e3, 1e6, 1e9}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << ", n " << n << ", f " << f);
      const double omega = 2 * std::numbers::pi * f;
      std::vector<Complex> fullA = e.at(omega);
      std::vector<Complex> full = e.sources;
      PivotOrder fullPivots{};
      const bool regular = Solve(fullA, full, first, &fullPivots);
      std::vector<Complex> planA = e.at(omega);
      std::vector<Complex> planned = e.sources;
      switch (plan.replay(planA, planned, first)) {
        case EliminationPlan::Outcome::kSolved:
          ++solved;
          ASSERT_TRUE(regular);
          for (std::size_t col = first; col < n; ++col)
            EXPECT_TRUE(SameBits(planned[plan.row(col)], full[col])) << "unknown " << col;
          break;
        case EliminationPlan::Outcome::kSingular:
          EXPECT_FALSE(regular);
          break;
        case EliminationPlan::Outcome::kOtherWay:
          ++otherWay;
          EXPECT_NE(std::vector(fullPivots.begin(), fullPivots.begin() + static_cast<long>(n)),
                    std::vector(pivots.begin(), pivots.begin() + static_cast<long>(n)));
          break;
      }
    }
  }
  // The cases reach both ways.
  EXPECT_GT(solved, 300);
  EXPECT_GT(otherWay, 50);
}

TEST(EliminationPlan, GivesWayWhereAFactorIsNotFinite) {
  // [[1e-300, 1], [1e-301, 1]]: the pivot 1e-300 is too small for its reciprocal
  // (its square is 0), and the factor of the second row is not finite.
  Pattern pattern{};
  pattern[0] = 0b11;
  pattern[1] = 0b11;
  const std::vector<Complex> equations = {1e-300, 1, 1e-301, 1};
  std::vector<Complex> a = equations;
  std::vector<Complex> b = {1, 0};
  PivotOrder pivots{};
  ASSERT_TRUE(Solve(a, b, 0, &pivots));
  EXPECT_TRUE(std::isnan(b[0].real()) || std::isnan(b[1].real()));
  const EliminationPlan plan(pattern, 2, pivots);
  std::vector<Complex> planA = equations;
  std::vector<Complex> planB = {1, 0};
  EXPECT_EQ(plan.replay(planA, planB, 0), EliminationPlan::Outcome::kOtherWay);
}

// A network solved again and again over a sweep (by its plans, made as the sweep
// goes) gives what a new solver gives at each frequency (the full elimination).
TEST(NetworkSolver, GivesTheSameBitsAtEveryFrequencyOfASweep) {
  Builder b;
  const int in = b.node("in");
  const int src = b.node("src");
  const int base = b.node("base");
  const int emitter = b.node("emitter");
  const int collector = b.node("collector");
  const int out = b.node("out");
  b.element({ElementKind::kVoltageSource, "Vs", in, 0, 1});
  b.resistor("Rsource", in, src, 600);
  b.capacitor("C1", src, base, 1e-6, CapacitorState::kInPlace);
  b.resistor("Rin", base, 0, 4.7e3);
  b.element({ElementKind::kTransconductance, "Gm", collector, emitter, 0.04, base, emitter});
  b.resistor("Rpi", base, emitter, 2.5e3);
  b.resistor("Re", emitter, 0, 100);
  b.capacitor("CE", emitter, 0, 22e-6, CapacitorState::kInPlace);
  b.capacitor("Cbc", base, collector, 3e-12, CapacitorState::kInPlace);
  b.resistor("Rc", collector, 0, 4.7e3);
  b.element({ElementKind::kVoltageGain, "Ebuf", out, 0, 0.98, collector, 0});
  b.capacitor("CL", out, 0, 1e-9, CapacitorState::kInPlace);
  b.resistor("RL", out, 0, 1e4);
  const Network network = b.finish(out);
  std::vector<double> sweep;
  for (double f = 1e-3; f < 1e11; f *= 1.07) sweep.push_back(f);
  // Down the sweep and back, as a search goes, with one solver.
  std::vector<Complex> planned;
  const NetworkSolver solver(network);
  for (const double f : sweep) planned.push_back(solver.at(f));
  for (auto f = sweep.rbegin(); f != sweep.rend(); ++f) planned.push_back(solver.at(*f));
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const double f = i < sweep.size() ? sweep[i] : sweep[2 * sweep.size() - 1 - i];
    SCOPED_TRACE(f);
    EXPECT_TRUE(SameBits(planned[i], NetworkSolver(network).at(f)));
  }
}

}  // namespace
}  // namespace network
