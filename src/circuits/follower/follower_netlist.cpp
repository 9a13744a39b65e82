#include "circuits/follower/follower_netlist.h"

#include "network/spice_text.h"

namespace circuits::follower {

std::string EmitterFollowerCircuitLines(const EmitterFollowerInputs& in, const EmitterFollowerResults& out,
                                        const LimitOptions&) {
  return "Vcc vcc 0 DC " + network::SpiceNumber(in.Vcc) + "\n" + network::SourceLines("RS", in.RS, in.C1, "base") +
         network::SpiceResistor("RB1", "vcc", "base", in.RB1) + network::SpiceResistor("RB2", "base", "0", in.RB2) +
         network::SpiceResistor("Rc", "vcc", "collector", in.Rc) + "Q1 collector base inner QSTAGE\n" +
         network::SpiceResistor("Rser", "inner", "emitter", in.Rser) + network::SpiceResistor("Rem", "emitter", "0", in.Rem) +
         network::LoadLines("emitter", in.C2, "RL", in.RL, "CL", in.CL) + network::NpnModel("QSTAGE", in.BETA, in.VBE, out.IE, in.Cbc);
}

}  // namespace circuits::follower
