#include "circuits/valve/valve_netlist.h"

#include "network/spice_text.h"

namespace circuits::valve {

namespace {

std::string LawLines(const TriodeParameters& t) {
  return ".param MU=" + network::SpiceNumber(t.mu) + " EX=" + network::SpiceNumber(t.ex) + " KG1=" + network::SpiceNumber(t.kg1) +
         " KP=" + network::SpiceNumber(t.kp) + " KVB=" + network::SpiceNumber(t.kvb) +
         "\n"
         "Be1 e1 0 V = V(plate,cathode)/KP*ln(1+exp(KP*(1/MU+V(grid,cathode)/sqrt(KVB+V(plate,cathode)^2))))\n"
         "Re1 e1 0 1g\n"
         "Bvalve plate cathode I = 2*pwr(max(V(e1),0),EX)/KG1\n"
         "Bgrid grid cathode I = max(V(grid,cathode),0)/2k\n";
}

std::string LinearLines(const ValveInputs& in) {
  return "Evalve valve cathode grid cathode " + network::SpiceNumber(-in.u) + "\n" +
         network::SpiceResistor("Rpl", "plate", "valve", in.Rpl);
}

}  // namespace

std::string ValveCircuitLines(const ValveInputs& in, const std::optional<TriodeParameters>& tube) {
  return "Vht vht 0 DC " + network::SpiceNumber(in.Vht) + "\n" + network::SourceLines("Rs", in.Rs, in.C1, "grid") +
         network::SpiceResistor("Rg", "grid", "0", in.Rg) + network::SpiceResistor("Rp", "vht", "plate", in.Rp) +
         (tube ? LawLines(*tube) : LinearLines(in)) + network::BypassedResistor("Rk", "cathode", "0", in.Rk, "Ck", in.Ck) +
         network::SpiceCapacitor("Cga", "grid", "plate", in.Cga) + network::SpiceCapacitor("Cgk", "grid", "cathode", in.Cgk) +
         network::LoadLines("plate", in.C2, "Rl", in.Rl, "Cl", in.Cl);
}

std::string ValveCircuitLinesOf(const ValveInputs& in, const ValveResults&, const LimitOptions& options) {
  return ValveCircuitLines(in, options.tube);
}

}  // namespace circuits::valve
