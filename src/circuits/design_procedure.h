// What a circuit's design procedure takes and gives. The procedure lives in the
// circuit's folder and solves the circuit's own formulas for the parts a designer
// chooses; rounding to standard values and checking the rounded stage are the
// same for every circuit and are done above the circuits. The records, and the
// text, the faults and the arithmetic the procedures share. Pure.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/quantity.h"

namespace circuits {

// How a name of a design request is used.
enum class DesignNameKind {
  kGiven,   // a part or device figure the designer has: an input of the circuit
  kGoal,    // what the stage must do; the rounded design is checked against it
  kChoice,  // a designer's rule of thumb (the emitter voltage ...), a default unless given
};

// What a goal measures on the analysed stage.
enum class GoalMeasure {
  kNone,         // not a goal
  kGain,         // Avs, from the source to the load
  kLowerPoint,   // the exact network's lower -3 dB point
  kUpperPoint,   // the exact network's upper -3 dB point
  kBiasCurrent,  // the bias quantity of the goal's name (IE, ID)
  kSwing,        // the smaller of the two headroom peaks
};

// One name a circuit's design takes: "Vcc", "Avs", "f_low", "VE" ...
struct DesignName {
  std::string_view name;
  DesignNameKind kind = DesignNameKind::kGiven;
  core::Quantity quantity = core::Quantity::kNumber;
  GoalMeasure measure = GoalMeasure::kNone;
  // Empty when the name must be given; else the default in words, for the
  // usage text and the manual ("Vcc / 10", "1 mA").
  std::string_view byDefault;
};

// The values of a request under the names of the circuit's design, each written
// as the design spells it.
struct DesignRequest {
  std::map<std::string, double, std::less<>> values;
  // Avs was typed in dB: its value here is the magnitude, and the stage's own
  // sign goes with it.
  bool gainInDb = false;

  bool has(std::string_view name) const { return values.find(name) != values.end(); }
  double at(std::string_view name) const { return values.find(name)->second; }
};

// How the rounding treats an input of the circuit.
enum class PartRole {
  kKept,       // written as it is: given, or a value no series holds
  kResistor,   // to the nearest value of the resistor series
  kCapacitor,  // up to the next value of the capacitor series
};

// A default the procedure chose, printed so that it can be given instead.
struct ChosenDefault {
  std::string name;
  double value = 0;
  core::Quantity quantity = core::Quantity::kNumber;
  std::string rule;  // "the emitter at a tenth of the supply"
};

// A resistor the rounding may move to a neighbouring series value so that the
// rounded stage comes closer to a goal: the one that sets it most directly.
struct Trim {
  std::size_t input = 0;
  std::string_view goal;
};

// A base or gate divider: the rounding picks its two values together.
struct DividerPair {
  std::size_t toGround = 0;
  std::size_t toSupply = 0;
};

// What a circuit's procedure gives for one request.
struct DesignPlan {
  // Every input of the circuit in the order of its description: the ideal
  // (unrounded) value, how it is rounded, and whether the stage line writes it
  // (an input the formulas do not use and nobody gave stays out).
  std::vector<double> values;
  std::vector<PartRole> roles;
  std::vector<bool> written;
  std::vector<DividerPair> dividers;
  std::vector<Trim> trims;  // applied in this order
  // Every goal the design is checked against, with its value (given or default).
  std::vector<std::pair<std::string_view, double>> goals;
  std::vector<ChosenDefault> defaults;
  // One sentence when the request cannot be met, naming the target, the reason
  // and the nearest reachable value where there is one; `usage` when the request
  // itself is wrong (a negative supply) rather than out of reach.
  std::string infeasible;
  bool usage = false;
  std::string_view infeasibleTarget;  // the target the sentence is about
};

struct DesignProcedure {
  std::vector<DesignName> names;  // in the order of the usage text
  std::function<DesignPlan(const DesignRequest&)> plan;
};

}  // namespace circuits

namespace circuits {

// A value for a design's sentences and tables: four significant digits and an SI
// prefix with the quantity's unit ("4.7 kΩ", "-152", "19.87 Hz").
std::string DesignText(double value, core::Quantity quantity);

// The gain a request asks for, signed as the stage's gain is: a figure in dB
// (`gainInDb`) takes the stage's own sign.
double RequestedGain(const DesignRequest& request, double stageSign);

// The plan refused because the request itself is wrong (a negative supply, a
// part below 0) rather than out of reach: `sentence` says what is wrong, and the
// command adds its usage text.
DesignPlan UsageFault(DesignPlan plan, std::string sentence);

// The usage fault of a request for a gain of 0, which no stage gives.
DesignPlan ZeroGainFault(DesignPlan plan);

// Why an inverting stage, `stage` as the sentence names it ("the BJT amplifier"),
// cannot meet the positive gain Avs, and what to ask for instead.
std::string PositiveGainSentence(std::string_view stage, double Avs);

// A plan whose bias current `current` was left to its default `byDefault`: where
// the swing asks for more than that current gives, the current is raised in
// steps of 10 % (to at most about 45 times the default) until the plan could meet
// a tenth more, and the raised current is printed as the default it now is.
DesignPlan RaisedForSwing(const DesignRequest& request, std::string_view current, double byDefault,
                          const std::function<DesignPlan(const DesignRequest&)>& plan);

// The design's plan with every input present and nothing rounded yet.
DesignPlan EmptyPlan(std::size_t inputs);

}  // namespace circuits

namespace circuits {

// The corner of each of two coupling capacitors whose two equal poles put the
// overall lower -3 dB point at `lowerPoint`: lowerPoint * sqrt(sqrt(2) - 1).
double CouplingCorner(double lowerPoint);

// The capacitor that puts a corner at `corner` with the resistance it sees.
double CapacitorFor(double corner, double resistance);

// The root of an increasing function between `low` and `high` (f(low) < 0 <
// f(high)), by bisection to a part in 10^12 of the interval.
double IncreasingRoot(const std::function<double(double)>& f, double low, double high);

}  // namespace circuits
