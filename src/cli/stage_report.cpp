#include "cli/stage_report.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <nlohmann/json.hpp>

#include "cli/json_number.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

std::string Row(std::string_view name, std::string_view value) {
  std::string line = "  " + std::string(name);
  line.resize(std::max<std::size_t>(line.size() + 1, 10), ' ');
  return line + std::string(value) + "\n";
}

std::string Figures(std::string_view heading, const std::vector<Figure>& figures) {
  std::string text = std::string(heading) + "\n";
  for (const Figure& f : figures) text += Row(f.name, EngineeringText(f.value, f.quantity));
  return text;
}

// A -3 dB point of 0 does not exist: the response never falls that far.
std::string BandPoint(double hz) { return hz > 0 ? EngineeringText(hz, Quantity::kFrequency) : "none"; }

std::string BandRow(std::string_view name, const network::Band& band) {
  std::string line = "  " + std::string(name);
  line.resize(10, ' ');
  std::string lower = BandPoint(band.lower);
  lower.resize(std::max<std::size_t>(lower.size() + 2, 16), ' ');
  return line + lower + BandPoint(band.upper) + "\n";
}

Json FiguresJson(const std::vector<Figure>& figures) {
  Json object = Json::object();
  for (const Figure& f : figures) object[f.name] = JsonNumber(f.value);
  return object;
}

Json BandJson(const network::Band& band) {
  const auto point = [](double hz) { return hz > 0 ? JsonNumber(hz) : Json(nullptr); };
  return Json{{"lower_hz", point(band.lower)}, {"upper_hz", point(band.upper)}};
}

Json BiasJson(const circuits::BiasPoint& bias) {
  Json object = Json::object();
  object["region"] = bias.region;
  for (const circuits::BiasQuantity& q : bias.quantities) object[q.name] = JsonNumber(q.value);
  object["is_bias_point"] = bias.isBiasPoint;
  return object;
}

// The largest differences of the model from the exact network mean nothing for a
// stage without gain: there is no response to differ.
bool HasGain(const core::DataSet& ds) { return ds.Avs != 0 && std::isfinite(ds.Avs); }

// JSON text with every number in the shortest form that reads back as the same
// double (7.504797028535934, not 7.5047970285359336); not-a-number and the
// infinities, which JSON cannot write, as null.
void WriteJson(const Json& j, std::string& text) {
  switch (j.type()) {
    case Json::value_t::object: {
      text += '{';
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (!first) text += ',';
        first = false;
        text += Json(key).dump() + ':';
        WriteJson(value, text);
      }
      text += '}';
      return;
    }
    case Json::value_t::array: {
      text += '[';
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (i > 0) text += ',';
        WriteJson(j[i], text);
      }
      text += ']';
      return;
    }
    case Json::value_t::number_float: {
      const double value = j.get<double>();
      text += std::isfinite(value) ? ShortestText(value) : "null";
      return;
    }
    default:
      text += j.dump();
      return;
  }
}

// A figure that may not exist: null, or "not assessed" for a person.
Json Maybe(bool exists, double value) { return exists && std::isfinite(value) ? JsonNumber(value) : Json(nullptr); }

const Figure* IntermediateNamed(const Stage& stage, std::string_view name) {
  for (const Figure& f : stage.intermediates) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Two columns: the figure, then a note about it.
std::string NotedRow(std::string_view name, std::string_view value, std::string_view note) {
  std::string text(value);
  if (!note.empty()) text.resize(std::max<std::size_t>(text.size() + 2, 16), ' ');
  return Row(name, text + std::string(note));
}

std::string ImpedanceRow(const Stage& stage, std::string_view name, double ohms, std::string_view formula) {
  const std::string value = std::isfinite(ohms) ? EngineeringText(ohms, Quantity::kResistance) : "none";
  const Figure* own = IntermediateNamed(stage, formula);
  const std::string note = own == nullptr ? std::string()
                                          : "(the formulas' " + std::string(formula) + ": " +
                                                EngineeringText(own->value, Quantity::kResistance) + ")";
  return NotedRow(name, value, note);
}

std::string SetterText(const analysis::PointSetter& s, std::string_view side) {
  if (s.element.empty()) return Row(side, "none");
  return NotedRow(side, s.element, "(without it: " + BandPoint(s.withoutHz) + ")");
}

// What a stage's bypass and device capacitances give: what sets each -3 dB point,
// the Miller estimate, and the bypass capacitor for a corner a decade below.
std::string CapacitancesText(const analysis::CapacitanceFindings& c) {
  std::string text = "\nSet by (the capacitor whose removal moves the -3 dB point most)\n";
  text += SetterText(c.lower, "lower");
  text += SetterText(c.upper, "upper");
  if (c.figures.hasMiller) {
    text += "\nMiller estimate of the upper -3 dB point\n";
    text += Row("input", EngineeringText(c.figures.millerInputHz, Quantity::kFrequency));
    text += Row("output", EngineeringText(c.figures.millerOutputHz, Quantity::kFrequency));
    text += Row("upper", EngineeringText(c.figures.millerUpperHz, Quantity::kFrequency));
  }
  if (c.bypassSuggested > 0) {
    text += '\n';
    text.append(c.figures.bypassName).append(" for a corner a decade below C1 and C2 alone\n");
    text += NotedRow(c.figures.bypassName, EngineeringText(c.bypassSuggested, Quantity::kCapacitance),
                     "(it sees " + EngineeringText(c.figures.bypassOhms, Quantity::kResistance) + ")");
  }
  return text;
}

Json CapacitancesJson(const analysis::CapacitanceFindings& c) {
  const auto setter = [](const analysis::PointSetter& s) {
    return Json{{"element", s.element.empty() ? Json(nullptr) : Json(s.element)},
                {"without_hz", s.withoutHz > 0 ? JsonNumber(s.withoutHz) : Json(nullptr)}};
  };
  Json object{{"lower_set_by", setter(c.lower)}, {"upper_set_by", setter(c.upper)}};
  object["miller"] = c.figures.hasMiller ? Json{{"input_hz", JsonNumber(c.figures.millerInputHz)},
                                                {"output_hz", JsonNumber(c.figures.millerOutputHz)},
                                                {"upper_hz", JsonNumber(c.figures.millerUpperHz)}}
                                         : Json(nullptr);
  object["bypass"] = c.figures.bypassName.empty()
                         ? Json(nullptr)
                         : Json{{"name", std::string(c.figures.bypassName)},
                                {"sees_ohm", Maybe(true, c.figures.bypassOhms)},
                                {"suggested_f", c.bypassSuggested > 0 ? JsonNumber(c.bypassSuggested) : Json(nullptr)}};
  return object;
}

std::string LimitsText(const Stage& stage) {
  const analysis::StageAnalysis& a = stage.analysis;
  std::string text = "\nImpedances at mid-band, of the exact network\n";
  text += ImpedanceRow(stage, "Zin", a.impedances.zin, "Rin");
  text += ImpedanceRow(stage, "Zout", a.impedances.zout, "Rout");
  const circuits::Headroom& h = a.headroom;
  if (h.assessed) {
    text += "\nHeadroom (largest undistorted peak at the load)\n";
    text += NotedRow("up", EngineeringText(h.up, Quantity::kVoltage), h.upLimit);
    text += NotedRow("down", EngineeringText(h.down, Quantity::kVoltage), h.downLimit);
    text += NotedRow("source", EngineeringText(h.sourcePeak, Quantity::kVoltage), "peak that reaches the smaller");
  } else {
    text += "\nHeadroom: not assessed\n";
  }
  const circuits::Power& p = a.power;
  if (p.assessed) {
    text += "\nPower\n";
    text += NotedRow("supply", EngineeringText(p.supplyA, Quantity::kCurrent),
                     EngineeringText(p.supplyW, Quantity::kPower));
    text += Row("device", EngineeringText(p.deviceW, Quantity::kPower));
  } else {
    text += "\nPower: not assessed\n";
  }
  if (a.capacitances) text += CapacitancesText(*a.capacitances);
  if (a.tube) {
    const circuits::TriodeParameters& t = *a.tube;
    text += "\nTriode law" + (t.name.empty() ? std::string() : " of the " + t.name) + "\n";
    for (const auto& [name, value] : {std::pair<const char*, double>{"mu", t.mu}, {"ex", t.ex}, {"kg1", t.kg1},
                                      {"kp", t.kp}, {"kvb", t.kvb}}) {
      text += Row(name, EngineeringText(value, Quantity::kNumber));
    }
  }
  return text;
}

Json LimitsJson(const analysis::StageAnalysis& a) {
  const circuits::Headroom& h = a.headroom;
  const auto limit = [&](std::string_view name) { return h.assessed ? Json(std::string(name)) : Json(nullptr); };
  const circuits::Power& p = a.power;
  Json object = Json::object();
  object["impedances"] = Json{{"zin_ohm", Maybe(true, a.impedances.zin)}, {"zout_ohm", Maybe(true, a.impedances.zout)}};
  object["headroom"] = Json{{"up_v", Maybe(h.assessed, h.up)},
                            {"down_v", Maybe(h.assessed, h.down)},
                            {"up_limit", limit(h.upLimit)},
                            {"down_limit", limit(h.downLimit)},
                            {"source_peak_v", Maybe(h.assessed, h.sourcePeak)}};
  object["power"] = Json{{"supply_a", Maybe(p.assessed, p.supplyA)},
                         {"supply_w", Maybe(p.assessed, p.supplyW)},
                         {"device_w", Maybe(p.assessed, p.deviceW)}};
  if (a.capacitances) object["capacitances"] = CapacitancesJson(*a.capacitances);
  if (a.tube) {
    const circuits::TriodeParameters& t = *a.tube;
    object["tube"] = Json{{"name", t.name.empty() ? Json(nullptr) : Json(t.name)},
                          {"mu", JsonNumber(t.mu)},
                          {"ex", JsonNumber(t.ex)},
                          {"kg1", JsonNumber(t.kg1)},
                          {"kp", JsonNumber(t.kp)},
                          {"kvb", JsonNumber(t.kvb)}};
  }
  return object;
}

std::string WorkingText(const std::vector<circuits::WorkingLine>& working) {
  std::string text = "Working (each step as the calculation takes it: formula = numbers = value)\n";
  for (const circuits::WorkingLine& line : working) {
    text += "  " + line.name + " = " + line.formula + " = " + line.rounded + " = " +
            EngineeringText(line.value, line.quantity) + "\n";
  }
  return text;
}

Json WorkingJson(const std::vector<circuits::WorkingLine>& working) {
  Json steps = Json::array();
  for (const circuits::WorkingLine& line : working) {
    steps.push_back(Json{{"name", line.name},
                         {"formula", line.formula},
                         {"substituted", line.substituted},
                         {"value", JsonNumber(line.value)},
                         {"unit", UnitSymbol(line.quantity)}});
  }
  return steps;
}

}  // namespace

double GainDb(double Avs) { return 20 * std::log10(std::fabs(Avs)); }

Quantity QuantityOfUnit(std::string_view unit) {
  if (unit == "A") return Quantity::kCurrent;
  if (unit == "V") return Quantity::kVoltage;
  if (unit == "ohm") return Quantity::kResistance;
  if (unit == "S") return Quantity::kConductance;
  return Quantity::kNumber;
}

std::string StageReportText(const Stage& stage, std::string_view title) {
  const core::DataSet& ds = stage.dataSet;
  const analysis::StageAnalysis& a = stage.analysis;
  std::string text = std::string(title) + " (" + std::string(stage.circuit) + ")\n\n";
  text += Figures("Inputs", stage.inputs);
  text += "\nStored results (comment \"" + ds.comments + "\")\n";
  text += Row("F_low1", EngineeringText(ds.F_low1, Quantity::kFrequency));
  text += Row("F_low2", EngineeringText(ds.F_low2, Quantity::kFrequency));
  text += Row("F_high", EngineeringText(ds.F_high, Quantity::kFrequency));
  text += Row("Avs", EngineeringText(ds.Avs, Quantity::kNumber) + " (" +
                         EngineeringText(GainDb(ds.Avs), Quantity::kNumber) + " dB)");
  text += '\n';  // apart from the figures: "\n" + a string draws a false -Wrestrict from GCC 12 at -O3
  text += Figures("Intermediates", stage.intermediates);
  text += "\nBias point: " + a.bias.region + "\n";
  for (const circuits::BiasQuantity& q : a.bias.quantities) {
    text += Row(q.name, EngineeringText(q.value, QuantityOfUnit(q.unit)));
  }
  if (!a.bias.isBiasPoint && !a.bias.quantities.empty()) text += "  (the formulas' values, not a bias point)\n";
  text += "\nBandwidth (-3 dB)\n          lower           upper\n";
  text += BandRow("model", a.model);
  text += BandRow("exact", a.exact);
  text += "\nModel against the exact network over the band (largest difference)\n";
  if (HasGain(ds)) {
    text += Row("gain", EngineeringText(a.maxGainDifferenceDb, Quantity::kNumber) + " dB");
    text += Row("phase", EngineeringText(a.maxPhaseDifferenceDeg, Quantity::kNumber) + "°");
  } else {
    text += Row("gain", "none (the stage has no gain)");
    text += Row("phase", "none");
  }
  text += "\nWarnings\n";
  if (a.warnings.empty()) text += "  none\n";
  for (const circuits::Warning& w : a.warnings) text += "  " + w.text + " [" + w.id + "]\n";
  text += LimitsText(stage);
  if (!stage.working.empty()) {
    text += '\n';  // apart: "\n" + a string draws a false -Wrestrict from GCC 12 at -O3
    text += WorkingText(stage.working);
  }
  return text;
}

std::string StageReportJson(const Stage& stage) {
  const core::DataSet& ds = stage.dataSet;
  const analysis::StageAnalysis& a = stage.analysis;
  Json report;
  report["circuit"] = stage.circuit;
  report["comment"] = ds.comments;
  report["inputs"] = FiguresJson(stage.inputs);
  report["results"] = Json{{"F_low1", JsonNumber(ds.F_low1)},
                           {"F_low2", JsonNumber(ds.F_low2)},
                           {"F_high", JsonNumber(ds.F_high)},
                           {"Avs", JsonNumber(ds.Avs)},
                           {"Avs_dB", JsonNumber(GainDb(ds.Avs))}};
  report["intermediates"] = FiguresJson(stage.intermediates);
  report["bias"] = BiasJson(a.bias);
  report["bandwidth"] = Json{{"model", BandJson(a.model)}, {"exact", BandJson(a.exact)}};
  const bool gain = HasGain(ds);
  report["model_difference"] = Json{{"max_gain_db", gain ? JsonNumber(a.maxGainDifferenceDb) : Json(nullptr)},
                                    {"max_phase_deg", gain ? JsonNumber(a.maxPhaseDifferenceDeg) : Json(nullptr)}};
  Json warnings = Json::array();
  for (const circuits::Warning& w : a.warnings) warnings.push_back(Json{{"id", w.id}, {"text", w.text}});
  report["warnings"] = warnings;
  report.update(LimitsJson(a));
  if (!stage.working.empty()) report["working"] = WorkingJson(stage.working);
  std::string text;
  WriteJson(report, text);
  return text + "\n";
}

}  // namespace cli
