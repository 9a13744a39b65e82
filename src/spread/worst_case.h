// How much each input matters at the nominal point, and the extremes over the
// corners of the tolerance box.
#pragma once

#include <cstdint>
#include <vector>

#include "spread/model.h"
#include "spread/tolerance.h"

namespace spread {

// The relative step of the central differences: small enough that the curvature
// of a formula adds little (its error goes with the step squared), large enough
// that rounding adds little (with epsilon over the step).
inline constexpr double kSensitivityStep = 1e-5;

// sensitivity[o][i]: the change of output o in % per % change of input i at the
// nominal point, (y(x (1 + h)) - y(x (1 - h))) / (2 h y(x)); NaN where it is not
// defined (a nominal input or output of 0, an output a run does not have).
struct Sensitivities {
  std::vector<double> nominal;                  // each output at the nominal point
  std::vector<std::vector<double>> sensitivity;  // [output][input]
};

Sensitivities NominalSensitivities(const Model& model, std::span<const Bounds> bounds, unsigned threads);

// The inputs of `row` from the most to the least sensitive (by magnitude), those
// without a sensitivity last, ties in the inputs' order.
std::vector<std::size_t> ByInfluence(std::span<const double> row);

// Up to this many varied inputs, every corner of the box is evaluated.
inline constexpr std::size_t kMaxCornerInputs = 16;

struct Extreme {
  double value = 0;             // NaN when no corner has the output
  std::vector<double> at;       // each varied input's value there, in the inputs' order
};

struct OutputExtremes {
  Extreme min;
  Extreme max;
};

struct WorstCase {
  std::vector<std::size_t> varied;  // the inputs that vary, in the inputs' order
  std::vector<OutputExtremes> outputs;
  std::uint64_t corners = 0;        // how many corners were evaluated
};

// Every corner of the box when at most kMaxCornerInputs inputs vary; beyond that,
// for each output the two corners its sensitivities point to (each input at the
// end that raises or lowers the output). A tie goes to the corner found first in
// a fixed order, so the result is the same at any thread count.
WorstCase WorstCaseCorners(const Model& model, std::span<const Bounds> bounds, const Sensitivities& s,
                           unsigned threads);

}  // namespace spread
