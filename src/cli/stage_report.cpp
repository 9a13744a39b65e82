#include "cli/stage_report.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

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

// A whole number is written without ".0": 4700, not 4700.0.
Json Number(double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (std::trunc(value) == value && std::fabs(value) < kExactIntegers) return Json(static_cast<std::int64_t>(value));
  return Json(value);
}

Json FiguresJson(const std::vector<Figure>& figures) {
  Json object = Json::object();
  for (const Figure& f : figures) object[f.name] = Number(f.value);
  return object;
}

Json BandJson(const network::Band& band) {
  const auto point = [](double hz) { return hz > 0 ? Number(hz) : Json(nullptr); };
  return Json{{"lower_hz", point(band.lower)}, {"upper_hz", point(band.upper)}};
}

Json BiasJson(const circuits::BiasPoint& bias) {
  Json object = Json::object();
  object["region"] = bias.region;
  for (const circuits::BiasQuantity& q : bias.quantities) object[q.name] = Number(q.value);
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

Quantity QuantityOfUnit(std::string_view unit) {
  if (unit == "A") return Quantity::kCurrent;
  if (unit == "V") return Quantity::kVoltage;
  return Quantity::kNumber;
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
                         {"value", Number(line.value)},
                         {"unit", UnitSymbol(line.quantity)}});
  }
  return steps;
}

}  // namespace

double GainDb(double Avs) { return 20 * std::log10(std::fabs(Avs)); }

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
  report["results"] = Json{{"F_low1", Number(ds.F_low1)},
                           {"F_low2", Number(ds.F_low2)},
                           {"F_high", Number(ds.F_high)},
                           {"Avs", Number(ds.Avs)},
                           {"Avs_dB", Number(GainDb(ds.Avs))}};
  report["intermediates"] = FiguresJson(stage.intermediates);
  report["bias"] = BiasJson(a.bias);
  report["bandwidth"] = Json{{"model", BandJson(a.model)}, {"exact", BandJson(a.exact)}};
  const bool gain = HasGain(ds);
  report["model_difference"] = Json{{"max_gain_db", gain ? Number(a.maxGainDifferenceDb) : Json(nullptr)},
                                    {"max_phase_deg", gain ? Number(a.maxPhaseDifferenceDeg) : Json(nullptr)}};
  Json warnings = Json::array();
  for (const circuits::Warning& w : a.warnings) warnings.push_back(Json{{"id", w.id}, {"text", w.text}});
  report["warnings"] = warnings;
  if (!stage.working.empty()) report["working"] = WorkingJson(stage.working);
  std::string text;
  WriteJson(report, text);
  return text + "\n";
}

}  // namespace cli
