// The two ways a circuit's calculation runs, for a calculation written once over
// its number type: plainly, or with its working. The calculation asks its steps
// for each input (`steps.Input(in, &Inputs::Vcc)`) and hands each named result to
// them (`steps.Step(r, &Results::IE, value)`), which stores it in the results
// record; the names and quantities come from the circuit's description.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "circuits/circuit.h"
#include "circuits/working.h"

namespace circuits {

// The plain calculation: doubles, nothing remembered, nothing allocated.
struct PlainSteps {
  using Number = double;
  template <class Inputs>
  static double Input(const Inputs& in, double Inputs::*field) {
    return in.*field;
  }
  template <class Results>
  static double Step(Results& r, double Results::*field, double value) {
    r.*field = value;
    return value;
  }
};

// The calculation with its working: every input known by its symbol, every step
// written down with its formula and its numbers as the calculation takes it.
template <class Inputs, class Results>
class WorkingSteps {
 public:
  using Number = Term;

  WorkingSteps(std::span<const circuits::Input<Inputs>> inputs,
               std::span<const Intermediate<Results>> intermediates)
      : inputs_(inputs), intermediates_(intermediates) {}

  Term Input(const Inputs& in, double Inputs::*field) const {
    for (const circuits::Input<Inputs>& input : inputs_) {
      if (input.stored == field) return Term::Symbol(input.info.symbol, in.*field);
    }
    return Term::Symbol("?", in.*field);
  }

  // The step recorded, and given back by its name, as the later steps use it.
  Term Step(Results& r, double Results::*field, const Term& value) {
    r.*field = value.value();
    const auto [name, quantity] = NameOf(field);
    lines_.push_back(LineOf(name, quantity, value));
    return Term::Symbol(name, value.value());
  }

  std::vector<WorkingLine> lines() && { return std::move(lines_); }

 private:
  std::pair<std::string_view, core::Quantity> NameOf(double Results::*field) const {
    for (const Intermediate<Results>& i : intermediates_) {
      if (i.stored == field) return {i.name, i.quantity};
    }
    // The four stored results, named alike in every circuit.
    if (field == &Results::F_low1) return {"F_low1", core::Quantity::kFrequency};
    if (field == &Results::F_low2) return {"F_low2", core::Quantity::kFrequency};
    if (field == &Results::F_high) return {"F_high", core::Quantity::kFrequency};
    if (field == &Results::Avs) return {"Avs", core::Quantity::kNumber};
    return {"?", core::Quantity::kNumber};
  }

  std::span<const circuits::Input<Inputs>> inputs_;
  std::span<const Intermediate<Results>> intermediates_;
  std::vector<WorkingLine> lines_;
};

}  // namespace circuits
