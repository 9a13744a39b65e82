#include "circuits/bjt/bjt_netlist.h"

#include "network/spice_text.h"

namespace circuits::bjt {

std::string BjtCircuitLines(const BjtInputs& in, const BjtResults& out, const LimitOptions&) {
  return "Vcc vcc 0 DC " + network::SpiceNumber(in.Vcc) + "\n" + network::SourceLines("Rs", in.Rs, in.C1, "base") +
         network::SpiceResistor("Rb2", "vcc", "base", in.Rb2) + network::SpiceResistor("Rb1", "base", "0", in.Rb1) +
         network::SpiceResistor("Rc", "vcc", "collector", in.Rc) + "Q1 collector base emitter QSTAGE\n" +
         network::SpiceResistor("Rem", "emitter", "bypassed", in.Rem) + network::BypassedResistor("Reb", "bypassed", "0", in.Reb, "CE", in.CE) +
         network::LoadLines("collector", in.C2, "RL", in.RL, "CL", in.CL) + network::NpnModel("QSTAGE", in.Beta, in.Vbe, out.IE, in.Cbc, in.Cbe);
}

}  // namespace circuits::bjt
