// The response table and the sweep and graph settings, shared by the table
// command, the loader and the graphs.
#pragma once

#include <array>
#include <cstdint>

namespace core {

struct ResponseRow {
  double frequency = 0;  // Hz
  double gainDb = 0;     // signal gain, dB
  double phaseDeg = 0;   // phase angle, degrees, not folded into any range
  friend bool operator==(const ResponseRow&, const ResponseRow&) = default;
};

struct ResponseTable {
  static constexpr int kCapacity = 300;

  std::array<ResponseRow, kCapacity> rows{};
  std::int16_t rowCount = 0;  // rows 1 to rowCount are valid

  // Rows are numbered from 1, as the screens and files count them.
  ResponseRow& row(int number) { return rows.at(static_cast<std::size_t>(number - 1)); }
  const ResponseRow& row(int number) const { return rows.at(static_cast<std::size_t>(number - 1)); }
};

struct SweepSettings {
  double lowerLimit = 0;       // first frequency of the sweep, Hz
  double upperLimit = 0;       // upper limit, Hz, already multiplied by 1.1
  double scaleMultiplier = 0;  // 10 = decade, 2 = octave
  double valuesPerDecade = 3.0;
};

struct GraphSettings {
  double valuesBetweenMarks = 3.0;
  double minGainDb = 0;
  double maxGainDb = 0;
};

}  // namespace core
