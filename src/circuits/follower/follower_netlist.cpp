#include "circuits/follower/follower_netlist.h"

#include "circuits/spice_text.h"

namespace circuits {

std::string EmitterFollowerCircuitLines(const EmitterFollowerInputs& in, const EmitterFollowerResults& out) {
  return "Vcc vcc 0 DC " + SpiceNumber(in.Vcc) + "\n" + SourceLines("RS", in.RS, in.C1, "base") +
         SpiceResistor("RB1", "vcc", "base", in.RB1) + SpiceResistor("RB2", "base", "0", in.RB2) +
         SpiceResistor("Rc", "vcc", "collector", in.Rc) + "Q1 collector base inner QSTAGE\n" +
         SpiceResistor("Rser", "inner", "emitter", in.Rser) + SpiceResistor("Rem", "emitter", "0", in.Rem) +
         LoadLines("emitter", in.C2, "RL", in.RL, "CL", in.CL) + NpnModel("QSTAGE", in.BETA, in.VBE, out.IE);
}

}  // namespace circuits
