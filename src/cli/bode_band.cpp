/*
 * Draws a circuit's inputs for each run, solves the resulting network at each frequency and turns
 * the spread of gains and phases into two edges per band. One shared table links the two passes:
 * the first fills it in parallel, one row a run, and the second sorts it column by column.
 */
#include "cli/bode_band.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "network/frequency_search.h"
#include "network/network.h"
#include "response/response_model.h"
#include "spread/statistics.h"

namespace cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

figures::Band BandOf(const char* id, const char* legend, int colour) {
  figures::Band band;
  band.id = id;
  band.legend = legend;
  band.colour = colour;
  return band;
}

}  // namespace

ResponseBands SpreadBands(const circuits::Circuit& circuit, const spread::MonteCarloPlan& plan,
                          const std::vector<double>& frequencies, const std::vector<double>& phaseNear) {
  const std::size_t inputCount = plan.bounds.size();
  const std::size_t points = frequencies.size();
  // Run by run: the gains at every frequency, then the phases.
  std::vector<double> values(plan.runs * 2 * points, kNaN);
  spread::ForEachIndex(plan.runs, plan.threads, [&](std::uint64_t run) {
    std::vector<double> in(inputCount);
    for (std::size_t i = 0; i < inputCount; ++i) in[i] = spread::Sample(plan.bounds[i], plan.distribution, plan.seed, run, i);
    const circuits::Evaluation evaluation = circuit.evaluate(in, {});
    if (!evaluation.valid) return;  // left out, as the spread leaves it out
    const network::NetworkSolver solver(evaluation.network);
    // A run writes to its own row alone, so the threads need no lock. With 3 frequencies a row is
    // 6 values, and run 2 starts at 12: gains at 12 to 14, phases at 15 to 17.
    double* row = values.data() + run * 2 * points;
    for (std::size_t k = 0; k < points; ++k) {
      const std::complex<double> h = solver.at(frequencies[k]);
      const double gain = 20 * std::log10(std::abs(h));
      const double phase = response::RadToDeg(std::arg(h));
      // A gain of 0 gives minus infinity dB; both slots then keep their NaN, which the column pass
      // drops.
      if (!std::isfinite(gain) || !std::isfinite(phase)) continue;
      row[k] = gain;
      row[points + k] = network::DegreesNear(phase, phaseNear[k]);
    }
  });

  ResponseBands bands{BandOf("gain-band", "1 % to 99 % of the runs", 0), BandOf("phase-band", "", 0)};
  std::vector<double> column;
  column.reserve(plan.runs);
  for (std::size_t j = 0; j < 2 * points; ++j) {
    column.clear();
    for (std::uint64_t r = 0; r < plan.runs; ++r) {
      const double x = values[r * 2 * points + j];
      if (std::isfinite(x)) column.push_back(x);
    }
    // With no finite value there is no quantile, so this frequency gets no point and the edges can
    // be shorter than `frequencies`.
    if (column.empty()) continue;
    std::sort(column.begin(), column.end());
    figures::Band& band = j < points ? bands.gain : bands.phase;
    const double hz = frequencies[j % points];
    band.lower.push_back({hz, spread::SortedQuantile(column, 0.01)});
    band.upper.push_back({hz, spread::SortedQuantile(column, 0.99)});
  }
  return bands;
}

}  // namespace cli
