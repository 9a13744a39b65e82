#include "spread/tolerance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "spread/random_stream.h"

namespace spread {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The kind a tolerance target stands for, or kOther for one input's name.
InputKind KindTarget(std::string_view target) {
  if (SameName(target, "R")) return InputKind::kResistor;
  if (SameName(target, "C")) return InputKind::kCapacitor;
  return InputKind::kOther;
}

const Input* FindInput(std::span<const Input> inputs, std::string_view name) {
  for (const Input& input : inputs) {
    if (SameName(input.name, name)) return &input;
  }
  return nullptr;
}

// A value a fraction away on either side; a negative nominal value (a pinch-off
// voltage) keeps low below high.
Bounds AroundNominal(double nominal, double fraction) {
  const double a = nominal * (1 - fraction);
  const double b = nominal * (1 + fraction);
  return {std::min(a, b), nominal, std::max(a, b)};
}

// A standard normal value cut at three standard deviations: Box and Muller's pair
// of words, drawn again (the next pair of the same stream) until it lies inside.
double CutStandardNormal(std::uint64_t seed, std::uint64_t run, std::uint64_t input) {
  for (std::uint64_t draw = 0;; draw += 2) {
    const double u1 = OpenUnit(StreamWord(seed, run, input, draw));
    const double u2 = OpenUnit(StreamWord(seed, run, input, draw + 1));
    const double z = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    if (std::fabs(z) <= 3) return z;
  }
}

}  // namespace

BoundsOrError ResolveBounds(std::span<const Input> inputs, std::span<const Tolerance> tolerances,
                            std::span<const Range> ranges) {
  BoundsOrError result;
  for (const Tolerance& t : tolerances) {
    if (KindTarget(t.target) == InputKind::kOther && !FindInput(inputs, t.target)) {
      result.error = "--tol: there is no input '" + t.target + "'";
      return result;
    }
    if (!(t.fraction >= 0 && t.fraction <= 1)) {
      result.error = "--tol " + t.target + ": a tolerance is from 0 % to 100 %";
      return result;
    }
  }
  for (const Range& r : ranges) {
    if (!FindInput(inputs, r.name)) {
      result.error = "--range: there is no input '" + r.name + "'";
      return result;
    }
    if (!(r.low <= r.high)) {
      result.error = "--range " + r.name + ": the low value is above the high value";
      return result;
    }
  }
  for (const Input& input : inputs) {
    const Tolerance* byKind = nullptr;
    const Tolerance* byName = nullptr;
    for (const Tolerance& t : tolerances) {
      const InputKind kind = KindTarget(t.target);
      if (kind == InputKind::kOther && SameName(t.target, input.name)) byName = &t;
      if (kind != InputKind::kOther && kind == input.kind) byKind = &t;
    }
    const Range* range = nullptr;
    for (const Range& r : ranges) {
      if (SameName(r.name, input.name)) range = &r;
    }
    Bounds bounds{input.nominal, input.nominal, input.nominal};
    if (range) {
      bounds = {range->low, input.nominal, range->high};
    } else if (byName) {
      bounds = AroundNominal(input.nominal, byName->fraction);
    } else if (byKind) {
      bounds = AroundNominal(input.nominal, byKind->fraction);
    }
    result.bounds.push_back(bounds);
  }
  return result;
}

double Sample(const Bounds& bounds, Distribution distribution, std::uint64_t seed, std::uint64_t run,
              std::uint64_t input) {
  if (!bounds.varied()) return bounds.nominal;
  const double width = bounds.high - bounds.low;
  if (distribution == Distribution::kUniform) {
    return bounds.low + width * OpenUnit(StreamWord(seed, run, input, 0));
  }
  const double middle = bounds.low + width / 2;
  const double value = middle + width / 6 * CutStandardNormal(seed, run, input);
  return std::clamp(value, bounds.low, bounds.high);
}

}  // namespace spread
