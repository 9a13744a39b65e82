// Random numbers that depend only on where they are used: the seed, the run and
// the input. A run's values come out the same whichever thread computes it and in
// whatever order the runs are taken, so the thread count never changes a result.
// Pure.
#pragma once

#include <cstdint>

namespace spread {

// SplitMix64's finaliser: a bijection on 64 bits that spreads every input bit over
// the whole word.
constexpr std::uint64_t Mix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The `draw`-th 64-bit word of input `input` in run `run`.
constexpr std::uint64_t StreamWord(std::uint64_t seed, std::uint64_t run, std::uint64_t input,
                                   std::uint64_t draw) {
  return Mix64(Mix64(Mix64(Mix64(seed) ^ run) ^ input) ^ draw);
}

// A double uniform in the open interval (0, 1) from the top 53 bits of a word.
constexpr double OpenUnit(std::uint64_t word) {
  return (static_cast<double>(word >> 11) + 0.5) * 0x1.0p-53;
}

}  // namespace spread
