// The description of a circuit, the one place where everything the program knows
// about it stands: its names, its inputs and intermediates, its places in the
// circuit menu and the circuit viewer, its screen and its calculation with the
// exact small-signal network and the bias verdict that go with it. Each circuit's
// folder fills one in beside its calculation; the list of circuits holds them all,
// and the menus, the stage report and the command line read nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "circuits/design_procedure.h"
#include "circuits/stage_limits.h"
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
  // False outside the device's active region: the quantities are then the
  // formulas' values, which no device in the circuit takes.
  bool isBiasPoint = true;
};

// The circuit's verdict on its bias point: the point and what is wrong with it.
struct BiasVerdict {
  BiasPoint point;
  std::vector<Warning> warnings;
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
  network::Network network;  // the exact small-signal network, all capacitors as asked
};

// The stage's limits at its bias point, as the user's options set them.
struct Limits {
  Headroom headroom;
  Power power;
  // A bias verdict that takes the place of the formulas' own: the valve's, from a
  // triode law; none where the formulas' verdict stands.
  std::optional<BiasVerdict> bias;
  std::optional<TriodeParameters> tube;  // the law the valve was taken with
};

// What a stage's bypass and device capacitances give beside the exact network: the
// Miller estimate of the upper -3 dB point (the input pole with the capacitance
// from input to output multiplied by 1 + |Av|, the output pole, and both time
// constants added), and the resistance the bypass capacitor sees.
struct CapacitanceFigures {
  bool hasMiller = false;  // false without a device capacitance
  double millerInputHz = 0;
  double millerOutputHz = 0;
  double millerUpperHz = 0;
  std::string_view bypassName;  // "CE", "CS", "Ck"; empty for a circuit without one
  double bypassOhms = 0;        // NaN where it cannot be told
};

// The screen: asks for the inputs until they can be calculated, then stores the
// four numbers through the references and the comment in the data set.
using Screen = void (*)(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

struct Circuit {
  std::string_view name;     // on the command line: "bjt"
  std::string_view title;    // for a person: "BJT amplifier"
  std::string_view comment;  // stored in the data set: "BJT AMPLIFIER"
  std::vector<InputInfo> inputs;  // in the order the screen asks for them
  // Inputs that only the command line takes, after `inputs` in a list of values,
  // each 0 when left out: the bypass capacitors and the device's capacitances.
  // Without them every figure is the formulas' own.
  std::vector<InputInfo> extraInputs;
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
  // The headroom, the power and what else the options tell of the stage's bias.
  std::function<Limits(std::span<const double> values, const LimitOptions& options)> limits;
  // The real circuit as ngspice lines: the supply, the bias network, the device as a
  // model and the capacitors, the 1 V AC source at node "in", the load at "out".
  std::function<std::string(std::span<const double> values, const LimitOptions& options)> circuitLines;
  // Which of the options the circuit takes: --vcesat (a bipolar transistor), and
  // --tube (a valve), read by the circuit itself into the options: the error, or
  // empty. Null for a circuit without a valve.
  bool takesVCEsat = false;
  std::string (*readTube)(std::string_view text, LimitOptions& options) = nullptr;
  std::function<CapacitanceFigures(std::span<const double> values)> capacitances;
  // The same calculation with its working, on values in the order of `inputs`:
  // every intermediate and stored result in the order the formulas compute them,
  // each with its formula, its numbers and its value (for values the formulas
  // refuse, only the steps taken before they stopped).
  std::function<std::vector<WorkingLine>(std::span<const double> values)> working;
  // From what a stage must do to the ideal values of its parts.
  DesignProcedure design;
  // A new fact of every circuit goes here, one member each, written in the
  // circuit's folder beside its calculation (a typed piece beside `network` and
  // `bias` in Formulas where it needs the circuit's own records). Whether an input
  // is a resistor, a capacitor or a device parameter (for tolerances) is its
  // quantity.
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
  Limits (*limits)(const Inputs& in, const Results& out, const LimitOptions& options) = nullptr;
  std::string (*circuitLines)(const Inputs& in, const Results& out, const LimitOptions& options) = nullptr;
  std::string (*readTube)(std::string_view text, LimitOptions& options) = nullptr;
  std::span<const Input<Inputs>> extraInputs = {};
  CapacitanceFigures (*capacitances)(const Inputs& in, const Results& out) = nullptr;
};

// The inputs record from values in the order of the description's inputs.
template <class Inputs>
Inputs RecordOf(std::span<const Input<Inputs>> inputs, std::span<const double> values) {
  Inputs in{};
  for (std::size_t i = 0; i < inputs.size() && i < values.size(); ++i) in.*inputs[i].stored = values[i];
  return in;
}

// The inputs record from values in the order of the inputs, then the extra inputs.
template <class Inputs, class Results>
Inputs RecordOf(const Formulas<Inputs, Results>& formulas, std::span<const double> values) {
  Inputs in = RecordOf(formulas.inputs, values);
  for (std::size_t i = 0; i < formulas.extraInputs.size() && formulas.inputs.size() + i < values.size(); ++i) {
    in.*formulas.extraInputs[i].stored = values[formulas.inputs.size() + i];
  }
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
  bool takesVCEsat = false;
};

template <class Inputs, class Results>
Circuit Describe(const Names& names, Screen screen, const Formulas<Inputs, Results>& formulas) {
  Circuit c;
  c.name = names.name;
  c.title = names.title;
  c.comment = names.comment;
  for (const Input<Inputs>& input : formulas.inputs) c.inputs.push_back(input.info);
  for (const Input<Inputs>& input : formulas.extraInputs) c.extraInputs.push_back(input.info);
  c.menuEntry = names.menuEntry;
  c.viewerEntry = names.viewerEntry;
  c.letter = names.letter;
  c.viewerSection = names.viewerSection;
  c.screen = screen;
  c.evaluate = [formulas, comment = names.comment](std::span<const double> values, const network::Capacitors& caps) {
    return Evaluate(formulas, comment, RecordOf(formulas, values), caps);
  };
  c.limits = [formulas](std::span<const double> values, const LimitOptions& options) {
    const Inputs in = RecordOf(formulas, values);
    const Results out = formulas.calculate(in);
    return out.valid && formulas.limits != nullptr ? formulas.limits(in, out, options) : Limits{};
  };
  c.circuitLines = [formulas](std::span<const double> values, const LimitOptions& options) {
    const Inputs in = RecordOf(formulas, values);
    const Results out = formulas.calculate(in);
    return formulas.circuitLines != nullptr ? formulas.circuitLines(in, out, options) : std::string();
  };
  c.capacitances = [formulas](std::span<const double> values) {
    const Inputs in = RecordOf(formulas, values);
    const Results out = formulas.calculate(in);
    return out.valid && formulas.capacitances != nullptr ? formulas.capacitances(in, out) : CapacitanceFigures{};
  };
  c.takesVCEsat = names.takesVCEsat;
  c.readTube = formulas.readTube;
  c.working = [formulas](std::span<const double> values) { return formulas.working(RecordOf(formulas.inputs, values)); };
  return c;
}

// The description with its design procedure.
inline Circuit WithDesign(Circuit circuit, DesignProcedure design) {
  circuit.design = std::move(design);
  return circuit;
}

}  // namespace circuits
