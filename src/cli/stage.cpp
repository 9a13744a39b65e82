#include "cli/stage.h"

#include <algorithm>
#include <array>

#include "analysis/exact_network.h"
#include "analysis/netlist.h"
#include "circuits/bjt/bjt_netlist.h"
#include "circuits/bjt_amplifier.h"
#include "circuits/emitter_follower.h"
#include "circuits/fet/fet_netlist.h"
#include "circuits/fet_amplifier.h"
#include "circuits/follower/follower_netlist.h"
#include "circuits/valve/valve_netlist.h"
#include "circuits/valve_amplifier.h"

namespace cli {

namespace {

using Q = Quantity;

// One input of a circuit and the field of its inputs record.
template <class Inputs>
struct Field {
  InputInfo info;
  double Inputs::*member;
};

constexpr std::array<Field<circuits::FetInputs>, 12> kFetFields = {{
    {{"RG1", Q::kResistance}, &circuits::FetInputs::RG1},
    {{"RG2", Q::kResistance}, &circuits::FetInputs::RG2},
    {{"Rso", Q::kResistance}, &circuits::FetInputs::Rso},
    {{"RS", Q::kResistance}, &circuits::FetInputs::RS},
    {{"RD", Q::kResistance}, &circuits::FetInputs::RD},
    {{"RL", Q::kResistance}, &circuits::FetInputs::RL},
    {{"C1", Q::kCapacitance}, &circuits::FetInputs::C1},
    {{"C2", Q::kCapacitance}, &circuits::FetInputs::C2},
    {{"CL", Q::kCapacitance}, &circuits::FetInputs::CL},
    {{"Vdd", Q::kVoltage}, &circuits::FetInputs::Vdd},
    {{"Vp", Q::kVoltage}, &circuits::FetInputs::Vp},
    {{"IDss", Q::kCurrent}, &circuits::FetInputs::IDss},
}};

constexpr std::array<Field<circuits::BjtInputs>, 13> kBjtFields = {{
    {{"Vcc", Q::kVoltage}, &circuits::BjtInputs::Vcc},
    {{"Rb1", Q::kResistance}, &circuits::BjtInputs::Rb1},
    {{"Rb2", Q::kResistance}, &circuits::BjtInputs::Rb2},
    {{"Rs", Q::kResistance}, &circuits::BjtInputs::Rs},
    {{"Reb", Q::kResistance}, &circuits::BjtInputs::Reb},
    {{"Rem", Q::kResistance}, &circuits::BjtInputs::Rem},
    {{"Rc", Q::kResistance}, &circuits::BjtInputs::Rc},
    {{"RL", Q::kResistance}, &circuits::BjtInputs::RL},
    {{"Beta", Q::kNumber}, &circuits::BjtInputs::Beta},
    {{"Vbe", Q::kVoltage}, &circuits::BjtInputs::Vbe},
    {{"C1", Q::kCapacitance}, &circuits::BjtInputs::C1},
    {{"C2", Q::kCapacitance}, &circuits::BjtInputs::C2},
    {{"CL", Q::kCapacitance}, &circuits::BjtInputs::CL},
}};

using FollowerInputs = circuits::EmitterFollowerInputs;
constexpr std::array<Field<FollowerInputs>, 14> kFollowerFields = {{
    {{"RB1", Q::kResistance}, &FollowerInputs::RB1},
    {{"RB2", Q::kResistance}, &FollowerInputs::RB2},
    {{"Rem", Q::kResistance}, &FollowerInputs::Rem},
    {{"Rser", Q::kResistance}, &FollowerInputs::Rser},
    {{"RS", Q::kResistance}, &FollowerInputs::RS},
    {{"Rc", Q::kResistance, true}, &FollowerInputs::Rc},
    {{"RL", Q::kResistance}, &FollowerInputs::RL},
    {{"C1", Q::kCapacitance}, &FollowerInputs::C1},
    {{"C2", Q::kCapacitance}, &FollowerInputs::C2},
    {{"CL", Q::kCapacitance}, &FollowerInputs::CL},
    {{"Vcc", Q::kVoltage}, &FollowerInputs::Vcc},
    {{"BETA", Q::kNumber}, &FollowerInputs::BETA},
    {{"VBE", Q::kVoltage}, &FollowerInputs::VBE},
    {{"Re", Q::kResistance, true}, &FollowerInputs::Re},
}};

constexpr std::array<Field<circuits::ValveInputs>, 11> kValveFields = {{
    {{"Vht", Q::kVoltage, true}, &circuits::ValveInputs::Vht},
    {{"Rg", Q::kResistance}, &circuits::ValveInputs::Rg},
    {{"Rk", Q::kResistance, true}, &circuits::ValveInputs::Rk},
    {{"Rp", Q::kResistance}, &circuits::ValveInputs::Rp},
    {{"Rpl", Q::kResistance}, &circuits::ValveInputs::Rpl},
    {{"u", Q::kNumber}, &circuits::ValveInputs::u},
    {{"C1", Q::kCapacitance}, &circuits::ValveInputs::C1},
    {{"C2", Q::kCapacitance}, &circuits::ValveInputs::C2},
    {{"Cl", Q::kCapacitance}, &circuits::ValveInputs::Cl},
    {{"Rs", Q::kResistance}, &circuits::ValveInputs::Rs},
    {{"Rl", Q::kResistance}, &circuits::ValveInputs::Rl},
}};

template <class Inputs, std::size_t N>
std::vector<InputInfo> InfosOf(const std::array<Field<Inputs>, N>& fields) {
  std::vector<InputInfo> infos;
  for (const Field<Inputs>& field : fields) infos.push_back(field.info);
  return infos;
}

template <class Inputs, std::size_t N>
Inputs RecordOf(const std::array<Field<Inputs>, N>& fields, const InputValues& values) {
  Inputs in{};
  for (std::size_t i = 0; i < N; ++i) in.*fields[i].member = values.values.at(i);
  return in;
}

std::vector<Figure> FetIntermediates(const circuits::FetResults& out) {
  return {{"Rin", out.Rin, Q::kResistance},   {"VG", out.VG, Q::kVoltage},
          {"k", out.k, Q::kNumber},           {"a", out.a, Q::kNumber},
          {"b", out.b, Q::kNumber},           {"c", out.c, Q::kNumber},
          {"root1", out.root1, Q::kCurrent},  {"root2", out.root2, Q::kCurrent},
          {"ID", out.ID, Q::kCurrent},        {"gm", out.gm, Q::kConductance},
          {"Rpar", out.Rpar, Q::kResistance}, {"Av", out.Av, Q::kNumber}};
}

std::vector<Figure> BjtIntermediates(const circuits::BjtResults& out) {
  return {{"RB", out.RB, Q::kResistance}, {"VBB", out.VBB, Q::kVoltage}, {"IE", out.IE, Q::kCurrent},
          {"re", out.re, Q::kResistance}, {"Av", out.Av, Q::kNumber},    {"Rin", out.Rin, Q::kResistance}};
}

std::vector<Figure> FollowerIntermediates(const circuits::EmitterFollowerResults& out) {
  return {{"RB", out.RB, Q::kResistance},     {"VB", out.VB, Q::kVoltage},
          {"IE", out.IE, Q::kCurrent},        {"re", out.re, Q::kResistance},
          {"RemL", out.RemL, Q::kResistance}, {"Av", out.Av, Q::kNumber},
          {"Rin", out.Rin, Q::kResistance},   {"Rx", out.Rx, Q::kResistance},
          {"Rout", out.Rout, Q::kResistance}, {"RoutL", out.RoutL, Q::kResistance}};
}

std::vector<Figure> ValveIntermediates(const circuits::ValveResults& out) {
  return {{"Rac", out.Rac, Q::kResistance}, {"Av", out.Av, Q::kNumber},
          {"Rin", out.Rin, Q::kResistance}, {"Rout", out.Rout, Q::kResistance}};
}

// What one circuit's calculation gives, with the circuit's own pieces: its inputs
// record, its calculation, its comment, its intermediates and its analysis.
template <class Inputs, class Results, std::size_t N>
Stage StageFrom(const std::array<Field<Inputs>, N>& fields, const InputValues& values,
                Results (*calculate)(const Inputs&), std::string_view comment,
                std::vector<Figure> (*intermediates)(const Results&),
                analysis::StageAnalysis (*analyse)(const Inputs&, const Results&, const StageSettings&),
                const StageSettings& options) {
  const Inputs in = RecordOf(fields, values);
  const Results out = calculate(in);
  Stage stage;
  stage.valid = out.valid;
  if (!out.valid) return stage;
  stage.dataSet = {out.F_low1, out.F_low2, out.F_high, out.Avs, {}};
  stage.dataSet.setComments(comment);
  stage.intermediates = intermediates(out);
  stage.analysis = analyse(in, out, options);
  return stage;
}

Stage CalculateFetStage(const InputValues& values, const StageSettings& options) {
  return StageFrom(kFetFields, values, circuits::CalculateFet, circuits::kFetComment, FetIntermediates,
                   analysis::AnalyseFet, options);
}

Stage CalculateBjtStage(const InputValues& values, const StageSettings& options) {
  return StageFrom(kBjtFields, values, circuits::CalculateBjt, circuits::kBjtComment, BjtIntermediates,
                   analysis::AnalyseBjt, options);
}

Stage CalculateFollowerStage(const InputValues& values, const StageSettings& options) {
  return StageFrom(kFollowerFields, values, circuits::CalculateEmitterFollower, circuits::kEmitterFollowerComment,
                   FollowerIntermediates, analysis::AnalyseEmitterFollower, options);
}

Stage CalculateValveStage(const InputValues& values, const StageSettings& options) {
  return StageFrom(kValveFields, values, circuits::CalculateValve, circuits::kValveComment, ValveIntermediates,
                   analysis::AnalyseValve, options);
}

// One circuit's deck: the real circuit from its own lines, or its exact network
// beside the same at mid-band; the sweep around its corners and -3 dB points.
template <class Inputs, class Results, std::size_t N, class RealLines>
std::string NetlistFrom(const std::array<Field<Inputs>, N>& fields, const InputValues& values,
                        Results (*calculate)(const Inputs&),
                        analysis::StageAnalysis (*analyse)(const Inputs&, const Results&, const StageSettings&),
                        analysis::Network (*network)(const Inputs&, const Results&, const analysis::Capacitors&),
                        RealLines realLines, const StageSettings& options, Deck deck, std::string_view comment) {
  const Inputs in = RecordOf(fields, values);
  const Results out = calculate(in);
  const analysis::Sweep sweep =
      analysis::SweepAround(out.F_low1, out.F_low2, out.F_high, analyse(in, out, options).exact);
  if (deck == Deck::kSmallSignal) {
    return analysis::SmallSignalDeck(comment, network(in, out, {}), network(in, out, analysis::kMidBand), out.Avs,
                                     sweep);
  }
  return analysis::RealCircuitDeck(comment, realLines(in, out), sweep);
}

std::string FetNetlist(const InputValues& values, const StageSettings& options, Deck deck, std::string_view comment) {
  return NetlistFrom(kFetFields, values, circuits::CalculateFet, analysis::AnalyseFet, analysis::FetNetwork,
                     [](const circuits::FetInputs& in, const circuits::FetResults&) { return circuits::FetCircuitLines(in); },
                     options, deck, comment);
}

std::string BjtNetlist(const InputValues& values, const StageSettings& options, Deck deck, std::string_view comment) {
  return NetlistFrom(kBjtFields, values, circuits::CalculateBjt, analysis::AnalyseBjt, analysis::BjtNetwork,
                     circuits::BjtCircuitLines, options, deck, comment);
}

std::string FollowerNetlist(const InputValues& values, const StageSettings& options, Deck deck,
                            std::string_view comment) {
  return NetlistFrom(kFollowerFields, values, circuits::CalculateEmitterFollower, analysis::AnalyseEmitterFollower,
                     analysis::EmitterFollowerNetwork, circuits::EmitterFollowerCircuitLines, options, deck, comment);
}

std::string ValveNetlist(const InputValues& values, const StageSettings& options, Deck deck, std::string_view comment) {
  return NetlistFrom(kValveFields, values, circuits::CalculateValve, analysis::AnalyseValve, analysis::ValveNetwork,
                     [&](const circuits::ValveInputs& in, const circuits::ValveResults&) {
                       return circuits::ValveCircuitLines(in, options.limits.tube);
                     },
                     options, deck, comment);
}

const std::vector<Circuit>& AllCircuits() {
  static const std::vector<Circuit> circuits = {
      {"fet", "FET amplifier", InfosOf(kFetFields), CalculateFetStage, FetNetlist},
      {"bjt", "BJT amplifier", InfosOf(kBjtFields), CalculateBjtStage, BjtNetlist, true},
      {"follower", "Emitter follower", InfosOf(kFollowerFields), CalculateFollowerStage, FollowerNetlist, true},
      {"valve", "Valve amplifier", InfosOf(kValveFields), CalculateValveStage, ValveNetlist, false, true},
  };
  return circuits;
}

std::string Joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string InputNames(const Circuit& circuit) {
  std::vector<std::string_view> names;
  for (const InputInfo& info : circuit.inputs) names.push_back(info.name);
  return Joined(names);
}

}  // namespace

std::span<const Circuit> Circuits() { return AllCircuits(); }

const Circuit* FindCircuit(std::string_view name) {
  for (const Circuit& circuit : AllCircuits()) {
    if (circuit.name == name) return &circuit;
  }
  return nullptr;
}

Assignments ReadAssignments(const Circuit& circuit, std::span<const std::string> arguments) {
  Assignments result;
  const std::size_t n = circuit.inputs.size();
  result.inputs.values.assign(n, 0.0);
  result.inputs.given.assign(n, false);
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      result.error = "'" + argument + "' is no NAME=VALUE (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const std::string_view text = std::string_view(argument).substr(equals + 1);
    const auto found = std::find_if(circuit.inputs.begin(), circuit.inputs.end(),
                                    [name](const InputInfo& info) { return EqualNoCase(info.name, name); });
    if (found == circuit.inputs.end()) {
      result.error = "no input named '" + std::string(name) + "' (inputs: " + InputNames(circuit) + ")";
      return result;
    }
    const std::size_t index = static_cast<std::size_t>(found - circuit.inputs.begin());
    if (result.inputs.given[index]) {
      result.error = std::string(found->name) + " is given twice";
      return result;
    }
    const std::optional<double> value = ParseValue(text, found->quantity);
    if (!value) {
      result.error = std::string(found->name) + ": '" + std::string(text) +
                     "' is no value (a number with an optional SI prefix and unit, such as 4k7, 10uF, 2.2e-9)";
      return result;
    }
    result.inputs.values[index] = *value;
    result.inputs.given[index] = true;
  }
  std::vector<std::string_view> missing;
  for (std::size_t i = 0; i < n; ++i) {
    if (!result.inputs.given[i] && !circuit.inputs[i].optional) missing.push_back(circuit.inputs[i].name);
  }
  if (!missing.empty()) result.error = "missing " + std::string(missing.size() == 1 ? "input" : "inputs") + ": " + Joined(missing);
  return result;
}

std::string ReadStageSettings(const Circuit& circuit, const SettingsText& text, StageSettings& settings) {
  const std::string name(circuit.name);
  if (!text.vcesat.empty()) {
    if (!circuit.takesSaturationVoltage) return "--vcesat: the " + name + " circuit has no bipolar transistor";
    const std::optional<double> v = ParseValue(text.vcesat, Quantity::kVoltage);
    if (!v || !(*v >= 0)) return "--vcesat: '" + text.vcesat + "' is no voltage of 0 or more";
    settings.limits.VCEsat = *v;
  }
  if (!text.pmax.empty()) {
    const std::optional<double> p = ParseValue(text.pmax, Quantity::kPower);
    if (!p || !(*p > 0)) return "--pmax: '" + text.pmax + "' is no power above 0 (in watts, such as 250m)";
    settings.pmax = *p;
  }
  if (!text.tube.empty()) {
    if (!circuit.takesTriode) return "--tube: the " + name + " circuit has no valve";
    if (text.tube.find('=') != std::string::npos) {
      settings.limits.tube = circuits::ParseTriodeParameters(text.tube);
      if (!settings.limits.tube) {
        return "--tube: '" + text.tube + "' is no parameter list (mu=,ex=,kg1=,kp=,kvb=, each once, above 0; kvb 0 or more)";
      }
    } else {
      settings.limits.tube = circuits::FindTriode(text.tube);
      if (!settings.limits.tube) {
        std::string known;
        for (const circuits::TriodeParameters& t : circuits::KnownTriodes()) known += (known.empty() ? "" : ", ") + t.name;
        return "--tube: unknown valve '" + text.tube + "' (valves: " + known + ", or mu=,ex=,kg1=,kp=,kvb=)";
      }
    }
  }
  return {};
}

Stage CalculateStage(const Circuit& circuit, const InputValues& inputs, const StageSettings& options) {
  Stage stage = circuit.calculate(inputs, options);
  stage.circuit = circuit.name;
  for (std::size_t i = 0; i < circuit.inputs.size(); ++i) {
    if (inputs.given.at(i)) {
      stage.inputs.push_back({std::string(circuit.inputs[i].name), inputs.values[i], circuit.inputs[i].quantity});
    }
  }
  return stage;
}

}  // namespace cli
