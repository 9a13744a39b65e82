#include "design/divider.h"

#include <cmath>
#include <limits>

namespace design {

namespace {

// Three steps each way: enough for the best pair of E6 (whose steps are wide)
// and still only 49 pairs.
constexpr int kSteps = 3;

double Ratio(double toGround, double toSupply) { return toGround / (toGround + toSupply); }
double Parallel(double a, double b) { return a * b / (a + b); }

}  // namespace

Divider RoundDivider(const Divider& ideal, Series series) {
  const double ratio = Ratio(ideal.toGround, ideal.toSupply);
  const double parallel = Parallel(ideal.toGround, ideal.toSupply);
  const double ground = Nearest(ideal.toGround, series);
  const double supply = Nearest(ideal.toSupply, series);
  Divider best{ground, supply};
  double bestCost = std::numeric_limits<double>::infinity();
  for (int i = -kSteps; i <= kSteps; ++i) {
    for (int j = -kSteps; j <= kSteps; ++j) {
      const Divider pair{Neighbour(ground, i, series), Neighbour(supply, j, series)};
      const double ratioError = Ratio(pair.toGround, pair.toSupply) / ratio - 1;
      const double parallelError = Parallel(pair.toGround, pair.toSupply) / parallel - 1;
      const double cost = ratioError * ratioError + parallelError * parallelError;
      if (cost < bestCost) {
        bestCost = cost;
        best = pair;
      }
    }
  }
  return best;
}

}  // namespace design
