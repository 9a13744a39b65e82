#include "circuits/fet/fet_netlist.h"

#include "network/spice_text.h"

namespace circuits::fet {

std::string FetCircuitLines(const FetInputs& in, const FetResults&, const LimitOptions&) {
  return "Vdd vdd 0 DC " + network::SpiceNumber(in.Vdd) + "\n" + network::SourceLines("Rso", in.Rso, in.C1, "gate") +
         network::SpiceResistor("RG1", "vdd", "gate", in.RG1) + network::SpiceResistor("RG2", "gate", "0", in.RG2) +
         network::SpiceResistor("RD", "vdd", "drain", in.RD) + "J1 drain gate source JSTAGE\n" +
         network::BypassedResistor("RS", "source", "0", in.RS, "CS", in.CS) + network::LoadLines("drain", in.C2, "RL", in.RL, "CL", in.CL) +
         ".model JSTAGE NJF(VTO=" + network::SpiceNumber(in.Vp) + " BETA=" + network::SpiceNumber(in.IDss / (in.Vp * in.Vp)) +
         (in.Cgd > 0 ? " CGD=" + network::SpiceNumber(in.Cgd) : std::string()) +
         (in.Cgs > 0 ? " CGS=" + network::SpiceNumber(in.Cgs) : std::string()) +
         (in.Cgd > 0 || in.Cgs > 0 ? " M=0" : "") + ")\n";
}

}  // namespace circuits::fet
