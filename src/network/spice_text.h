// Netlist lines as ngspice reads them. Values carry SPICE's own suffixes, where a
// trailing M is milli and mega is written meg, so that a grid resistor of 1 Mohm
// never turns into one milliohm. Pure.
#pragma once

#include <string>
#include <string_view>

namespace network {

// The shortest text that reads back as the value: 4.7k, 1meg, 100n, 2.2u, 0.5,
// 1.5e-18; "0" for zero.
std::string SpiceNumber(double value);

// "R1 a b 4.7k"; a resistor of 0 ohms as a 0 V source "VR1 a b DC 0", since SPICE
// takes no resistor of 0 ohms.
std::string SpiceResistor(std::string_view name, std::string_view a, std::string_view b, double ohms);

// "C1 a b 100n"; nothing for a capacitor of 0 farads.
std::string SpiceCapacitor(std::string_view name, std::string_view a, std::string_view b, double farads);

// The capacitance with which a deck of the real circuit bypasses a resistor that
// the formulas take as perfectly bypassed: one farad, whose corner lies far below
// any audio band.
inline constexpr double kIdealBypass = 1;

}  // namespace network

namespace network {

// The signal source of 1 V AC at node "in" with its resistance and the input
// coupling capacitor to `input`.
std::string SourceLines(std::string_view resistorName, double ohms, double C1, std::string_view input);

// The output coupling capacitor from `stage` to node "out", the load and its capacitance.
std::string LoadLines(std::string_view stage, double C2, std::string_view loadName, double ohms,
                      std::string_view capacitanceName, double farads);

// A resistor with the capacitor that bypasses it for the signal: `farads`, or
// kIdealBypass for 0, the perfect bypass.
std::string BypassedResistor(std::string_view name, std::string_view a, std::string_view b, double ohms,
                             std::string_view capacitorName = {}, double farads = 0);

// The thermal voltage kT/q at SPICE's default temperature of 27 degrees C.
inline constexpr double kSpiceThermalVoltage = 1.380649e-23 * 300.15 / 1.602176634e-19;

// An NPN model with current gain `beta` whose base-emitter voltage is `Vbe` at the
// emitter current `IE` (the collector carrying beta / (beta + 1) of it); the Early
// voltage left infinite.
// Cbc and Cbe, where given, as junction capacitances that do not vary with the
// voltage (grading coefficients 0).
std::string NpnModel(std::string_view name, double beta, double Vbe, double IE, double Cbc = 0, double Cbe = 0);

}  // namespace network
