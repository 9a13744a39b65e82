#include "spread/worst_case.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace spread {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every point's outputs, the points given by their inputs one after another.
std::vector<double> Evaluate(const Model& model, std::span<const double> points, unsigned threads) {
  const std::size_t inputCount = model.inputs.size();
  const std::size_t outputCount = model.outputs.size();
  const std::size_t count = inputCount ? points.size() / inputCount : 0;
  std::vector<double> outputs(count * outputCount, kNaN);
  ForEachIndex(count, threads, [&](std::uint64_t p) {
    model.analyse(points.subspan(p * inputCount, inputCount),
                  std::span<double>(outputs.data() + p * outputCount, outputCount));
  });
  return outputs;
}

int Sign(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

}  // namespace

Sensitivities NominalSensitivities(const Model& model, std::span<const Bounds> bounds, unsigned threads) {
  const std::size_t inputCount = model.inputs.size();
  const std::size_t outputCount = model.outputs.size();
  std::vector<double> nominal(inputCount);
  for (std::size_t i = 0; i < inputCount; ++i) nominal[i] = bounds[i].nominal;
  // The nominal point, then each input stepped up and down.
  std::vector<double> points = nominal;
  for (std::size_t i = 0; i < inputCount; ++i) {
    for (const double step : {1 + kSensitivityStep, 1 - kSensitivityStep}) {
      points.insert(points.end(), nominal.begin(), nominal.end());
      points[points.size() - inputCount + i] = nominal[i] * step;
    }
  }
  const std::vector<double> outputs = Evaluate(model, points, threads);
  Sensitivities s;
  s.nominal.assign(outputs.begin(), outputs.begin() + static_cast<std::ptrdiff_t>(outputCount));
  s.sensitivity.assign(outputCount, std::vector<double>(inputCount, kNaN));
  for (std::size_t i = 0; i < inputCount; ++i) {
    if (nominal[i] == 0) continue;
    const double* up = outputs.data() + (1 + 2 * i) * outputCount;
    const double* down = up + outputCount;
    for (std::size_t o = 0; o < outputCount; ++o) {
      const double y = s.nominal[o];
      if (y == 0 || !std::isfinite(y)) continue;
      const double value = (up[o] - down[o]) / (2 * kSensitivityStep * y);
      if (std::isfinite(value)) s.sensitivity[o][i] = value;
    }
  }
  return s;
}

std::vector<std::size_t> ByInfluence(std::span<const double> row) {
  std::vector<std::size_t> order(row.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool hasA = !std::isnan(row[a]);
    const bool hasB = !std::isnan(row[b]);
    if (hasA != hasB) return hasA;
    return hasA && std::fabs(row[a]) > std::fabs(row[b]);
  });
  return order;
}

WorstCase WorstCaseCorners(const Model& model, std::span<const Bounds> bounds, const Sensitivities& s,
                           unsigned threads) {
  const std::size_t inputCount = model.inputs.size();
  const std::size_t outputCount = model.outputs.size();
  WorstCase result;
  for (std::size_t i = 0; i < inputCount; ++i) {
    if (bounds[i].varied()) result.varied.push_back(i);
  }
  std::vector<double> nominal(inputCount);
  for (std::size_t i = 0; i < inputCount; ++i) nominal[i] = bounds[i].nominal;

  std::vector<double> points;
  if (result.varied.size() <= kMaxCornerInputs) {
    const std::uint64_t corners = std::uint64_t{1} << result.varied.size();
    points.reserve(corners * inputCount);
    for (std::uint64_t c = 0; c < corners; ++c) {
      points.insert(points.end(), nominal.begin(), nominal.end());
      double* corner = points.data() + c * inputCount;
      for (std::size_t j = 0; j < result.varied.size(); ++j) {
        const Bounds& b = bounds[result.varied[j]];
        corner[result.varied[j]] = (c >> j & 1) ? b.high : b.low;
      }
    }
  } else {
    // Towards the largest value of output o, each input goes to the end where the
    // output's slope points; towards the smallest, to the other. An input without
    // a sensitivity stays at its nominal value.
    for (std::size_t o = 0; o < outputCount; ++o) {
      for (const int direction : {1, -1}) {
        points.insert(points.end(), nominal.begin(), nominal.end());
        double* corner = points.data() + points.size() - inputCount;
        for (const std::size_t i : result.varied) {
          const double S = s.sensitivity[o][i];
          if (std::isnan(S)) continue;
          const int slope = Sign(S) * Sign(s.nominal[o]) * Sign(nominal[i]);
          if (slope != 0) corner[i] = slope * direction > 0 ? bounds[i].high : bounds[i].low;
        }
      }
    }
  }
  const std::vector<double> outputs = Evaluate(model, points, threads);
  result.corners = inputCount ? points.size() / inputCount : 0;

  result.outputs.resize(outputCount);
  for (std::size_t o = 0; o < outputCount; ++o) {
    std::uint64_t lowest = result.corners;
    std::uint64_t highest = result.corners;
    for (std::uint64_t c = 0; c < result.corners; ++c) {
      const double y = outputs[c * outputCount + o];
      if (!std::isfinite(y)) continue;
      if (lowest == result.corners || y < outputs[lowest * outputCount + o]) lowest = c;
      if (highest == result.corners || y > outputs[highest * outputCount + o]) highest = c;
    }
    const auto extreme = [&](std::uint64_t c) {
      Extreme e{kNaN, {}};
      if (c == result.corners) return e;
      e.value = outputs[c * outputCount + o];
      for (const std::size_t i : result.varied) e.at.push_back(points[c * inputCount + i]);
      return e;
    };
    result.outputs[o] = {extreme(lowest), extreme(highest)};
  }
  return result;
}

}  // namespace spread
