// The description of a circuit, the one place where everything the program knows
// about it stands: its names, its inputs and intermediates, its places in the
// circuit menu and the circuit viewer, its screen and its calculation with the
// exact small-signal network and the bias verdict that go with it. Each circuit's
// folder fills one in beside its calculation; the list of circuits holds them all,
// and the menus, the stage report and the command line read nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "circuits/design_procedure.h"
#include "circuits/working.h"
#include "core/app_state.h"
#include "core/quantity.h"
#include "network/network.h"

namespace circuits {

// One input as the circuit's screen asks for it and the command line reads it.
struct InputInfo {
  std::string_view symbol;  // "Rb1", as the circuit file writes it
  std::string_view prompt;  // the screen's prompt, exactly as it is written
  core::Quantity quantity = core::Quantity::kNumber;
  // The screen asks for it, but no formula of the circuit uses it: the command
  // line lets it be left out.
  bool unusedByFormulas = false;
};

// An input and the member of the circuit's inputs record that holds it.
template <class Inputs>
struct Input {
  InputInfo info;
  double Inputs::*stored;
};

// An intermediate of the formulas and the member of the results record it is in.
template <class Results>
struct Intermediate {
  std::string_view name;
  core::Quantity quantity;
  double Results::*stored;
};

// One named figure of a stage: an input, an intermediate, a bias quantity.
struct Figure {
  std::string name;
  double value = 0;
  core::Quantity quantity = core::Quantity::kNumber;
};

// A finding worth a look: `id` is stable for scripts, `text` is one sentence for a
// person.
struct Warning {
  std::string id;
  std::string text;
};

// One figure of the bias point: "IE", "VCE", "ID", "VGS", "VDS" ...
struct BiasQuantity {
  std::string name;
  double value = 0;
  std::string unit;  // "A", "V"
};

// The bias point's figures and the device's operating region: "not assessed"
// (with no figures) for a circuit whose formulas give no bias point.
struct BiasPoint {
  std::vector<BiasQuantity> quantities;
  std::string region;
};

// The circuit's verdict on its bias point: the point and what is wrong with it.
struct BiasVerdict {
  BiasPoint point;
  std::vector<Warning> warnings;
};

// The largest undistorted output peaks at the load, each way, from the bias
// point along the mid-band AC load line, and what ends each: "cut-off",
// "saturation", "ohmic", "gate-current".
struct Headroom {
  bool assessed = false;
  double up = 0;    // volts
  double down = 0;  // volts
  std::string upLimit;
  std::string downLimit;
};

// Everything one set of input values gives. When `valid` is false the formulas
// refused the values and nothing else is to be used.
struct Evaluation {
  bool valid = false;
  std::string_view comment;  // the data set's comment
  double F_low1 = 0;
  double F_low2 = 0;
  double F_high = 0;
  double Avs = 0;
  std::vector<Figure> intermediates;  // in the order of the circuit's description
  BiasVerdict bias;
  Headroom headroom;
  network::Network network;  // the exact small-signal network, all capacitors as asked
};

// The screen: asks for the inputs until they can be calculated, then stores the
// four numbers through the references and the comment in the data set.
using Screen = void (*)(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

struct Circuit {
  std::string_view name;     // on the command line: "bjt"
  std::string_view title;    // for a person: "BJT amplifier"
  std::string_view comment;  // stored in the data set: "BJT AMPLIFIER"
  std::vector<InputInfo> inputs;  // in the order the screen asks for them
  // The circuit menu's line ("Bipolar Junction Transistor Circuit") and the
  // viewer menu's ("BJT"); both menus choose the circuit by its digit (its place
  // in the list) or by this letter in either case.
  std::string_view menuEntry;
  std::string_view viewerEntry;
  std::uint8_t letter = 0;
  // The lines of the circuit file before the circuit's section.
  std::int16_t viewerSection = 0;
  Screen screen = nullptr;
  // The formulas on values in the order of `inputs`, with the capacitors of the
  // exact network in place or made ideal.
  std::function<Evaluation(std::span<const double> values, const network::Capacitors& caps)> evaluate;
  // The same calculation with its working, on values in the order of `inputs`:
  // every intermediate and stored result in the order the formulas compute them,
  // each with its formula, its numbers and its value (for values the formulas
  // refuse, only the steps taken before they stopped).
  std::function<std::vector<WorkingLine>(std::span<const double> values)> working;
  // From what a stage must do to the ideal values of its parts.
  DesignProcedure design;
  // What the next features add goes here, one member each, written in the
  // circuit's folder beside its calculation (a typed piece beside `network` and
  // `bias` in Formulas where it needs the circuit's own records, as `headroom`
  // is): the rest of its limits (impedances, power), its netlist writer, and which
  // inputs are resistors, capacitors or device parameters (for tolerances).
};

// A circuit's typed pieces, from which its description is made.
template <class Inputs, class Results>
struct Formulas {
  std::span<const Input<Inputs>> inputs;
  std::span<const Intermediate<Results>> intermediates;
  Results (*calculate)(const Inputs& in);
  network::Network (*network)(const Inputs& in, const Results& out, const network::Capacitors& caps);
  BiasVerdict (*bias)(const Inputs& in, const Results& out);
  std::vector<WorkingLine> (*working)(const Inputs& in);
  Headroom (*headroom)(const Inputs& in, const Results& out) = nullptr;
};

// The inputs record from values in the order of the description's inputs.
template <class Inputs>
Inputs RecordOf(std::span<const Input<Inputs>> inputs, std::span<const double> values) {
  Inputs in{};
  for (std::size_t i = 0; i < inputs.size() && i < values.size(); ++i) in.*inputs[i].stored = values[i];
  return in;
}

// What the formulas give for one inputs record.
template <class Inputs, class Results>
Evaluation Evaluate(const Formulas<Inputs, Results>& formulas, std::string_view comment, const Inputs& in,
                    const network::Capacitors& caps = {}) {
  const Results out = formulas.calculate(in);
  Evaluation e;
  e.comment = comment;
  e.valid = out.valid;
  if (!out.valid) return e;
  e.F_low1 = out.F_low1;
  e.F_low2 = out.F_low2;
  e.F_high = out.F_high;
  e.Avs = out.Avs;
  for (const Intermediate<Results>& i : formulas.intermediates) {
    e.intermediates.push_back({std::string(i.name), out.*i.stored, i.quantity});
  }
  e.bias = formulas.bias(in, out);
  if (formulas.headroom != nullptr) e.headroom = formulas.headroom(in, out);
  e.network = formulas.network(in, out, caps);
  return e;
}

// The names and places of a circuit, the rest of its description.
struct Names {
  std::string_view name;
  std::string_view title;
  std::string_view comment;
  std::string_view menuEntry;
  std::string_view viewerEntry;
  std::uint8_t letter = 0;
  std::int16_t viewerSection = 0;
};

template <class Inputs, class Results>
Circuit Describe(const Names& names, Screen screen, const Formulas<Inputs, Results>& formulas) {
  Circuit c;
  c.name = names.name;
  c.title = names.title;
  c.comment = names.comment;
  for (const Input<Inputs>& input : formulas.inputs) c.inputs.push_back(input.info);
  c.menuEntry = names.menuEntry;
  c.viewerEntry = names.viewerEntry;
  c.letter = names.letter;
  c.viewerSection = names.viewerSection;
  c.screen = screen;
  c.evaluate = [formulas, comment = names.comment](std::span<const double> values, const network::Capacitors& caps) {
    return Evaluate(formulas, comment, RecordOf(formulas.inputs, values), caps);
  };
  c.working = [formulas](std::span<const double> values) { return formulas.working(RecordOf(formulas.inputs, values)); };
  return c;
}

// The description with its design procedure.
inline Circuit WithDesign(Circuit circuit, DesignProcedure design) {
  circuit.design = std::move(design);
  return circuit;
}

}  // namespace circuits
