#include "network/spice_text.h"

#include <array>
#include <cmath>

#include "core/number_text.h"

namespace network {

namespace {

struct Suffix {
  int exponent;
  std::string_view text;
};
constexpr std::array<Suffix, 9> kSuffixes = {{
    {12, "t"}, {9, "g"}, {6, "meg"}, {3, "k"}, {0, ""}, {-3, "m"}, {-6, "u"}, {-9, "n"}, {-12, "p"},
}};

}  // namespace

std::string SpiceNumber(double value) {
  if (value == 0) return "0";
  const double size = std::fabs(value);
  for (const Suffix& s : kSuffixes) {
    if (size >= std::pow(10.0, s.exponent) && size < std::pow(10.0, s.exponent + 3)) {
      const double mantissa = s.exponent >= 0 ? value / std::pow(10.0, s.exponent) : value * std::pow(10.0, -s.exponent);
      return core::ShortestText(mantissa) + std::string(s.text);
    }
  }
  return core::ShortestText(value);
}

std::string SpiceResistor(std::string_view name, std::string_view a, std::string_view b, double ohms) {
  if (ohms == 0) return std::string("V").append(name) + ' ' + std::string(a) + ' ' + std::string(b) + " DC 0\n";
  return std::string(name) + ' ' + std::string(a) + ' ' + std::string(b) + ' ' + SpiceNumber(ohms) + '\n';
}

std::string SpiceCapacitor(std::string_view name, std::string_view a, std::string_view b, double farads) {
  if (farads == 0) return {};
  return std::string(name) + ' ' + std::string(a) + ' ' + std::string(b) + ' ' + SpiceNumber(farads) + '\n';
}

}  // namespace network

namespace network {

std::string SourceLines(std::string_view resistorName, double ohms, double C1, std::string_view input) {
  return "Vs in 0 DC 0 AC 1\n" + SpiceResistor(resistorName, "in", "src", ohms) + SpiceCapacitor("C1", "src", input, C1);
}

std::string LoadLines(std::string_view stage, double C2, std::string_view loadName, double ohms,
                      std::string_view capacitanceName, double farads) {
  return SpiceCapacitor("C2", stage, "out", C2) + SpiceResistor(loadName, "out", "0", ohms) +
         SpiceCapacitor(capacitanceName, "out", "0", farads);
}

std::string BypassedResistor(std::string_view name, std::string_view a, std::string_view b, double ohms,
                             std::string_view capacitorName, double farads) {
  if (farads > 0) return SpiceResistor(name, a, b, ohms) + SpiceCapacitor(capacitorName, a, b, farads);
  return SpiceResistor(name, a, b, ohms) + SpiceCapacitor("Cbypass_" + std::string(name), a, b, kIdealBypass);
}

std::string NpnModel(std::string_view name, double beta, double Vbe, double IE, double Cbc, double Cbe) {
  const double IC = IE * beta / (beta + 1);
  const double IS = IC / std::expm1(Vbe / kSpiceThermalVoltage);
  std::string capacitances;
  if (Cbc > 0) capacitances += " CJC=" + SpiceNumber(Cbc) + " MJC=0";
  if (Cbe > 0) capacitances += " CJE=" + SpiceNumber(Cbe) + " MJE=0";
  return ".model " + std::string(name) + " NPN(BF=" + SpiceNumber(beta) + " IS=" + core::ShortestText(IS) +
         capacitances + ")\n";
}

}  // namespace network
