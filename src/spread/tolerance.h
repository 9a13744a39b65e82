// How each input of a stage may vary: a tolerance around its nominal value, a
// range between two values, or not at all; and the value one run draws for it.
// Pure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace spread {

// What a part is, so that one tolerance can be given for every resistor or every
// capacitor of a stage.
enum class InputKind { kResistor, kCapacitor, kDeviceParameter, kOther };

struct Input {
  std::string name;  // as the command line names it
  InputKind kind = InputKind::kOther;
  double nominal = 0;
};

// The values an input takes: `low` == `high` == `nominal` for one that is fixed.
struct Bounds {
  double low = 0;
  double nominal = 0;
  double high = 0;
  bool varied() const { return low < high; }
};

enum class Distribution {
  kUniform,  // every value between the bounds equally likely
  kNormal,   // the bounds three standard deviations from their middle, cut at them
};

// "R" and "C" name every resistor or capacitor; any other target is one input's
// name. Names are compared in any case.
struct Tolerance {
  std::string target;
  double fraction = 0;  // 0.05 for 5 %
};

struct Range {
  std::string name;
  double low = 0;
  double high = 0;
};

struct BoundsOrError {
  std::vector<Bounds> bounds;  // one for each input, in the inputs' order
  std::string error;           // one line for the user; empty on success
};

// Every input's bounds: a range wins over a tolerance, a tolerance for one input
// over one for its kind, and a later one over an earlier one of the same sort.
// Refused: a target the stage has no input for, a tolerance below 0 or above 100 %,
// a range whose low value is above its high value.
BoundsOrError ResolveBounds(std::span<const Input> inputs, std::span<const Tolerance> tolerances,
                            std::span<const Range> ranges);

// The value of input `input` in run `run`.
double Sample(const Bounds& bounds, Distribution distribution, std::uint64_t seed, std::uint64_t run,
              std::uint64_t input);

}  // namespace spread
