#include "network/netlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/number_text.h"
#include "network/frequency_search.h"
#include "network/spice_text.h"

namespace network {

namespace {

// Half power below the mid-band gain: 10 log10(2) dB.
constexpr double kHalfPowerDb = 3.010299956639812;

std::string FullPrecision(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The element lines, every node but ground and every element renamed with
// `suffix`, each value written by `number`.
std::string ElementLines(const Network& network, std::string_view suffix, std::string (*number)(double)) {
  const auto node = [&](int n) {
    return n == 0 ? std::string("0") : network.nodeNames.at(static_cast<std::size_t>(n)) + std::string(suffix);
  };
  std::string text;
  for (const Element& e : network.elements) {
    text += e.name + std::string(suffix) + ' ' + node(e.plus) + ' ' + node(e.minus) + ' ';
    switch (e.kind) {
      case ElementKind::kResistor:
      case ElementKind::kCapacitor:
        text += number(e.value);
        break;
      case ElementKind::kVoltageSource:
        text += e.value == 0 ? "DC 0" : "DC 0 AC " + number(e.value);
        break;
      case ElementKind::kTransconductance:
      case ElementKind::kVoltageGain:
        text += node(e.controlPlus) + ' ' + node(e.controlMinus) + ' ' + number(e.value);
        break;
    }
    text += '\n';
  }
  return text;
}

// `midband` sets the vector midband_db; `threshold` is the level of the -3 dB
// points. meas reads a vector's value to six digits only, which moves the points
// by a millionth: where the level is known it is written out in full.
std::string Measurements(std::string_view midband, std::string_view threshold, const Sweep& sweep) {
  return ".control\n"
         "set numdgt=15\n"
         "ac dec " + std::to_string(kPointsPerDecade) + ' ' + SpiceNumber(sweep.from) + ' ' +
         SpiceNumber(sweep.to) + "\n" + std::string(midband) + "print midband_db\n" +
         "meas ac lower_hz when vdb(out)=" + std::string(threshold) + " rise=1\n" +
         "meas ac upper_hz when vdb(out)=" + std::string(threshold) + " fall=last\n" +
         "quit\n"
         ".endc\n"
         ".end\n";
}

}  // namespace

std::string NetlistElements(const Network& network) { return ElementLines(network, {}, FullPrecision); }

std::string NetworkLines(const Network& network, std::string_view suffix) {
  return ElementLines(network, suffix, SpiceNumber);
}

Sweep SweepAround(double F_low1, double F_low2, double F_high, const Band& band) {
  const FrequencySpan span = SpanOf({F_low1, F_low2, F_high, band.lower, band.upper});
  if (span.lowest == 0) return {1, 1e9};
  return {std::pow(10.0, std::floor(std::log10(span.lowest / 100))),
          std::pow(10.0, std::ceil(std::log10(span.highest * 100)))};
}

std::string SmallSignalDeck(std::string_view comment, const Network& network, const Network& midband, double Avs,
                            const Sweep& sweep) {
  const std::string out = network.nodeNames.at(static_cast<std::size_t>(network.output));
  const std::string midbandOut = midband.nodeNames.at(static_cast<std::size_t>(midband.output)) + "_m";
  return std::string(comment) + "* the stage's small-signal network\n" + NetworkLines(network) +
         "* the same at mid-band: the coupling capacitors shorted, the load capacitance open\n" +
         NetworkLines(midband, "_m") +
         Measurements("let midband_db = vdb(" + midbandOut + ")[0]\n",
                      core::ShortestText(20 * std::log10(std::fabs(Avs)) - kHalfPowerDb), sweep);
}

std::string RealCircuitDeck(std::string_view comment, std::string_view circuitLines, const Sweep& sweep) {
  return std::string(comment) + std::string(circuitLines) +
         Measurements("meas ac midband_db max vdb(out)\nlet threshold = midband_db - " +
                          core::ShortestText(kHalfPowerDb) + "\n",
                      "threshold", sweep);
}

}  // namespace network
