#include "circuits/fet/fet_netlist.h"

#include "circuits/fet/fet_limits.h"
#include "network/spice_text.h"

namespace circuits::fet {

std::string FetCircuitLines(const FetInputs& in, const FetResults&, const LimitOptions&) {
  // A p-channel JFET takes the n-channel model's numbers with its own polarity.
  const bool pChannel = PChannelOnNegativeSupply(in);
  const double VTO = pChannel ? -in.Vp : in.Vp;
  const double BETA = (pChannel ? -in.IDss : in.IDss) / (in.Vp * in.Vp);
  // The gate's capacitances stand beside the JFET as capacitors of their own: the
  // model's CGD and CGS would vary with the junctions' voltages.
  return "Vdd vdd 0 DC " + network::SpiceNumber(in.Vdd) + "\n" + network::SourceLines("Rso", in.Rso, in.C1, "gate") +
         network::SpiceResistor("RG1", "vdd", "gate", in.RG1) + network::SpiceResistor("RG2", "gate", "0", in.RG2) +
         network::SpiceResistor("RD", "vdd", "drain", in.RD) + "J1 drain gate source JSTAGE\n" +
         (in.Cgd > 0 ? network::SpiceCapacitor("Cgd", "gate", "drain", in.Cgd) : std::string()) +
         (in.Cgs > 0 ? network::SpiceCapacitor("Cgs", "gate", "source", in.Cgs) : std::string()) +
         network::BypassedResistor("RS", "source", "0", in.RS, "CS", in.CS) + network::LoadLines("drain", in.C2, "RL", in.RL, "CL", in.CL) +
         ".model JSTAGE " + (pChannel ? "PJF" : "NJF") + "(VTO=" + network::SpiceNumber(VTO) +
         " BETA=" + network::SpiceNumber(BETA) + ")\n";
}

}  // namespace circuits::fet
