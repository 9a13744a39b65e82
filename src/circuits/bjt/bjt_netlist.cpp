#include "circuits/bjt/bjt_netlist.h"

#include "circuits/spice_text.h"

namespace circuits {

std::string BjtCircuitLines(const BjtInputs& in, const BjtResults& out) {
  return "Vcc vcc 0 DC " + SpiceNumber(in.Vcc) + "\n" + SourceLines("Rs", in.Rs, in.C1, "base") +
         SpiceResistor("Rb2", "vcc", "base", in.Rb2) + SpiceResistor("Rb1", "base", "0", in.Rb1) +
         SpiceResistor("Rc", "vcc", "collector", in.Rc) + "Q1 collector base emitter QSTAGE\n" +
         SpiceResistor("Rem", "emitter", "bypassed", in.Rem) + BypassedResistor("Reb", "bypassed", "0", in.Reb) +
         LoadLines("collector", in.C2, "RL", in.RL, "CL", in.CL) + NpnModel("QSTAGE", in.Beta, in.Vbe, out.IE);
}

}  // namespace circuits
