#include "cli/stage_network.h"

#include <algorithm>

namespace cli {

namespace {

// The value of the input of this name (as the circuit lists it); 0 when left out.
class Values {
 public:
  Values(const Circuit& circuit, const InputValues& inputs) : circuit_(circuit), inputs_(inputs) {}
  double operator()(std::string_view name) const {
    const auto found = std::find_if(circuit_.inputs.begin(), circuit_.inputs.end(),
                                    [name](const InputInfo& info) { return info.name == name; });
    const auto index = static_cast<std::size_t>(found - circuit_.inputs.begin());
    return found == circuit_.inputs.end() || index >= inputs_.values.size() ? 0 : inputs_.values[index];
  }

 private:
  const Circuit& circuit_;
  const InputValues& inputs_;
};

template <class Inputs, class Results>
std::optional<analysis::Network> NetworkOf(const Inputs& in, Results (*calculate)(const Inputs&),
                                           analysis::Network (*network)(const Inputs&, const Results&,
                                                                        const analysis::Capacitors&)) {
  const Results out = calculate(in);
  if (!out.valid) return std::nullopt;
  return network(in, out, {});
}

}  // namespace

std::optional<analysis::Network> StageNetwork(const Circuit& circuit, const InputValues& inputs) {
  const Values v(circuit, inputs);
  if (circuit.name == "fet") {
    const circuits::FetInputs in{v("RG1"), v("RG2"), v("Rso"), v("RS"), v("RD"), v("RL"),
                                 v("C1"),  v("C2"),  v("CL"),  v("Vdd"), v("Vp"), v("IDss")};
    return NetworkOf(in, circuits::CalculateFet, analysis::FetNetwork);
  }
  if (circuit.name == "bjt") {
    const circuits::BjtInputs in{v("Vcc"), v("Rb1"),  v("Rb2"), v("Rs"), v("Reb"), v("Rem"), v("Rc"),
                                 v("RL"),  v("Beta"), v("Vbe"), v("C1"), v("C2"),  v("CL")};
    return NetworkOf(in, circuits::CalculateBjt, analysis::BjtNetwork);
  }
  if (circuit.name == "follower") {
    const circuits::EmitterFollowerInputs in{v("RB1"), v("RB2"), v("Rem"), v("Rser"), v("RS"),  v("Rc"),   v("RL"),
                                             v("C1"),  v("C2"),  v("CL"),  v("Vcc"),  v("BETA"), v("VBE"), v("Re")};
    return NetworkOf(in, circuits::CalculateEmitterFollower, analysis::EmitterFollowerNetwork);
  }
  if (circuit.name == "valve") {
    const circuits::ValveInputs in{v("Vht"), v("Rg"), v("Rk"), v("Rp"), v("Rpl"), v("u"),
                                   v("C1"),  v("C2"), v("Cl"), v("Rs"), v("Rl")};
    return NetworkOf(in, circuits::CalculateValve, analysis::ValveNetwork);
  }
  return std::nullopt;
}

}  // namespace cli
