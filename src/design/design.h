// A stage designed from what it must do: the circuit's own procedure gives the
// ideal parts, this rounds them to standard values (resistors to the nearest of
// the chosen series, dividers as pairs, coupling capacitors up so that the lower
// -3 dB point stays at or below its target) and checks the rounded stage through
// the same stage analysis as the stage report. The same for every circuit. Pure.
#pragma once

#include <string>
#include <vector>

#include "analysis/stage_analysis.h"
#include "circuits/circuit.h"
#include "design/series.h"

namespace design {

// One goal of the design: its target, what the ideal (unrounded) design gives,
// what the rounded one gives, and, when it is missed, why in one sentence.
struct GoalCheck {
  std::string name;
  circuits::GoalMeasure measure = circuits::GoalMeasure::kNone;
  core::Quantity quantity = core::Quantity::kNumber;
  double target = 0;
  double ideal = 0;
  double achieved = 0;
  bool met = false;
  std::string why;
};

// One input of the circuit: the procedure's ideal value and the rounded one.
struct Part {
  std::string name;
  core::Quantity quantity = core::Quantity::kNumber;
  double ideal = 0;
  double value = 0;
  circuits::PartRole role = circuits::PartRole::kKept;
  bool written = true;  // on the stage line and in the values
};

struct Design {
  std::string infeasible;  // one sentence; nothing below holds a design then
  bool usage = false;      // the request itself is wrong, not out of reach
  Series series = Series::kE24;           // the resistors'
  Series capacitorSeries = Series::kE12;  // the coupling capacitors'
  std::vector<Part> parts;
  std::vector<circuits::ChosenDefault> defaults;
  std::vector<GoalCheck> goals;
  // The rounded design's bias point; `biasWhy` says what is wrong with it.
  std::string region;
  std::string biasWhy;
  circuits::Evaluation evaluation;  // of the rounded design
  analysis::StageAnalysis analysis;
  circuits::Headroom headroom;  // of the rounded design, at the default VCEsat

  bool allMet() const;
  std::vector<double> values() const;  // the rounded inputs, in the circuit's order
  std::vector<bool> written() const;
};

// Coupling capacitors go up to E12, or to E6 when the resistors are E6: the
// series in which electrolytics are sold.
Series CapacitorSeries(Series resistors);

// The largest coupling capacitor a design uses (10 mF).
inline constexpr double kLargestCapacitor = 0.01;

// The design of `circuit` for `request` (names as the circuit's design spells
// them), its resistors in `series`.
Design DesignStage(const circuits::Circuit& circuit, const circuits::DesignRequest& request, Series series);

}  // namespace design
