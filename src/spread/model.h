// A stage as the spread sees it: named inputs in, named outputs and warnings out,
// through one analysis that may be called from several threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "spread/tolerance.h"

namespace spread {

// A run raises any of up to this many warnings, one bit each.
inline constexpr std::size_t kWarningBits = 64;

// The analysis writes one value for each output (NaN for one the run does not
// have) and returns its warnings as bits; what each bit means is the model's
// own affair.
using Analysis = std::function<std::uint64_t(std::span<const double> inputs, std::span<double> outputs)>;

struct Model {
  std::vector<Input> inputs;
  std::vector<std::string> outputs;
  Analysis analyse;
};

// Calls `work(index)` for every index below `count` on `threads` threads (at
// least one), each index once.
void ForEachIndex(std::uint64_t count, unsigned threads, const std::function<void(std::uint64_t)>& work);

}  // namespace spread
