#include "design/design_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace design {

namespace {

using circuits::DesignText;

std::string Padded(std::string text, std::size_t width) {
  // The units' Greek letters take two bytes and one column.
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

std::string Verdict(bool met) { return met ? "met" : "missed"; }

}  // namespace

std::string DesignReportText(const circuits::Circuit& circuit, const Design& d, std::string_view stageLine) {
  std::string text = std::string(circuit.title) + " (" + std::string(circuit.name) + "): designed with " +
                     std::string(SeriesName(d.series)) + " resistors and " + std::string(SeriesName(d.capacitorSeries)) +
                     " coupling capacitors\n\n";
  text += Padded("Targets", 12) + Padded("target", 14) + Padded("ideal", 14) + "design\n";
  for (const GoalCheck& g : d.goals) {
    text += "  " + Padded(g.name, 10) + Padded(DesignText(g.target, g.quantity), 14) +
            Padded(DesignText(g.ideal, g.quantity), 14) + Padded(DesignText(g.achieved, g.quantity), 14) +
            Verdict(g.met) + "\n";
  }
  text += "  " + Padded("bias", 10) + Padded(d.region, 42) +
          Verdict(d.biasWhy.empty()) + "\n";
  const bool upperAsked = std::any_of(d.goals.begin(), d.goals.end(),
                                      [](const GoalCheck& g) { return g.measure == circuits::GoalMeasure::kUpperPoint; });
  if (!upperAsked && d.analysis.exact.upper > 0) {
    text += "\nUpper -3 dB point (set by the load capacitance): " +
            DesignText(d.analysis.exact.upper, core::Quantity::kFrequency) + "\n";
  }
  const circuits::Headroom& h = d.headroom;
  if (h.assessed) {
    text += std::string(upperAsked ? "\n" : "") + "Headroom: " + DesignText(h.up, core::Quantity::kVoltage) +
            " peak up (" + std::string(h.upLimit) + "), " + DesignText(h.down, core::Quantity::kVoltage) +
            " down (" + std::string(h.downLimit) + ")\n";
  }
  if (!d.allMet()) {
    text += "\nMissed\n";
    for (const GoalCheck& g : d.goals) {
      if (!g.met) text += "  " + g.name + ": " + g.why + ".\n";
    }
    if (!d.biasWhy.empty()) text += "  bias: " + d.biasWhy + "\n";
  }
  if (!d.defaults.empty()) {
    text += "\nDefaults (each can be given instead)\n";
    for (const circuits::ChosenDefault& c : d.defaults) {
      text += "  " + Padded(c.name, 10) + Padded(DesignText(c.value, c.quantity), 14) + c.rule + "\n";
    }
  }
  text += '\n';
  text += Padded("Parts", 12) + Padded("ideal", 14) + "design\n";
  for (const Part& p : d.parts) {
    if (!p.written) continue;
    text += "  " + Padded(p.name, 10) + Padded(DesignText(p.ideal, p.quantity), 14) +
            DesignText(p.value, p.quantity) + "\n";
  }
  text += "\nThe rounded design\n  " + std::string(stageLine) + "\n";
  return text;
}

std::string DesignReportJson(const circuits::Circuit& circuit, const Design& d, std::string_view stageJson) {
  nlohmann::ordered_json j;
  j["circuit"] = circuit.name;
  j["targets"] = nlohmann::ordered_json::array();
  for (const GoalCheck& g : d.goals) {
    j["targets"].push_back({{"name", g.name},
                            {"target", g.target},
                            {"ideal", g.ideal},
                            {"achieved", g.achieved},
                            {"met", g.met},
                            {"why", g.met ? nlohmann::ordered_json() : nlohmann::ordered_json(g.why)}});
  }
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  nlohmann::ordered_json ideal = nlohmann::ordered_json::object();
  for (const Part& p : d.parts) {
    if (!p.written) continue;
    values[p.name] = p.value;
    ideal[p.name] = p.ideal;
  }
  j["values"] = values;
  j["ideal_values"] = ideal;
  j["series"] = SeriesName(d.series);
  j["capacitor_series"] = SeriesName(d.capacitorSeries);
  nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
  for (const circuits::ChosenDefault& c : d.defaults) defaults[c.name] = c.value;
  j["defaults"] = defaults;
  j["bias"] = {{"region", d.region},
               {"met", d.biasWhy.empty()},
               {"why", d.biasWhy.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.biasWhy)}};
  j["met"] = d.allMet();
  j["stage"] = nlohmann::ordered_json::parse(stageJson);
  return j.dump() + "\n";
}

}  // namespace design
