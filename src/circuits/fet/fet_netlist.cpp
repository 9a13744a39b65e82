#include "circuits/fet/fet_netlist.h"

#include "circuits/spice_text.h"

namespace circuits {

std::string FetCircuitLines(const FetInputs& in) {
  return "Vdd vdd 0 DC " + SpiceNumber(in.Vdd) + "\n" + SourceLines("Rso", in.Rso, in.C1, "gate") +
         SpiceResistor("RG1", "vdd", "gate", in.RG1) + SpiceResistor("RG2", "gate", "0", in.RG2) +
         SpiceResistor("RD", "vdd", "drain", in.RD) + "J1 drain gate source JSTAGE\n" +
         BypassedResistor("RS", "source", "0", in.RS) + LoadLines("drain", in.C2, "RL", in.RL, "CL", in.CL) +
         ".model JSTAGE NJF(VTO=" + SpiceNumber(in.Vp) + " BETA=" + SpiceNumber(in.IDss / (in.Vp * in.Vp)) + ")\n";
}

}  // namespace circuits
