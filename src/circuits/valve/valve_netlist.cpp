#include "circuits/valve/valve_netlist.h"

#include "circuits/spice_text.h"

namespace circuits {

namespace {

std::string LawLines(const TriodeParameters& t) {
  return ".param MU=" + SpiceNumber(t.mu) + " EX=" + SpiceNumber(t.ex) + " KG1=" + SpiceNumber(t.kg1) +
         " KP=" + SpiceNumber(t.kp) + " KVB=" + SpiceNumber(t.kvb) +
         "\n"
         "Be1 e1 0 V = V(plate,cathode)/KP*ln(1+exp(KP*(1/MU+V(grid,cathode)/sqrt(KVB+V(plate,cathode)^2))))\n"
         "Re1 e1 0 1g\n"
         "Bvalve plate cathode I = 2*pwr(max(V(e1),0),EX)/KG1\n"
         "Bgrid grid cathode I = max(V(grid,cathode),0)/2k\n";
}

std::string LinearLines(const ValveInputs& in) {
  return "Evalve valve cathode grid cathode " + SpiceNumber(-in.u) + "\n" +
         SpiceResistor("Rpl", "plate", "valve", in.Rpl);
}

}  // namespace

std::string ValveCircuitLines(const ValveInputs& in, const std::optional<TriodeParameters>& tube) {
  return "Vht vht 0 DC " + SpiceNumber(in.Vht) + "\n" + SourceLines("Rs", in.Rs, in.C1, "grid") +
         SpiceResistor("Rg", "grid", "0", in.Rg) + SpiceResistor("Rp", "vht", "plate", in.Rp) +
         (tube ? LawLines(*tube) : LinearLines(in)) + BypassedResistor("Rk", "cathode", "0", in.Rk) +
         LoadLines("plate", in.C2, "Rl", in.Rl, "Cl", in.Cl);
}

}  // namespace circuits
