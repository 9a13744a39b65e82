#include "cli/spread_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/json_number.h"

namespace cli {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kNameColumn = 12;
constexpr std::size_t kValueColumn = 14;
constexpr double kSensitivityShown = 0.00005;

// The columns a text takes on a terminal: one for each UTF-8 character (Ω, µ).
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(std::string text, std::size_t width) {
  const std::size_t columns = Columns(text);
  text.append(std::max(columns + 1, width) - columns, ' ');
  return text;
}

// Entries after a heading of `indent` columns, as many on a line as fit in 80.
std::string Wrapped(std::string line, const std::vector<std::string>& entries, std::string_view separator) {
  const std::size_t indent = Columns(line);
  std::string text;
  bool first = true;
  for (const std::string& entry : entries) {
    if (!first && Columns(line) + separator.size() + Columns(entry) > 80) {
      text += line + (separator == ", " ? "," : "") + "\n";
      line = std::string(indent, ' ');
    } else if (!first) {
      line += separator;
    }
    line += entry;
    first = false;
  }
  return text + line + "\n";
}

// A value that no run has is written as a dash.
std::string Value(double value, Quantity quantity) {
  return std::isfinite(value) ? EngineeringText(value, quantity) : "-";
}

std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", 100 * share);
  return text;
}

std::string Signed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.4f", value);
  return text;
}

double Share(const SpreadReport& report, std::size_t warning) {
  return report.plan.runs ? static_cast<double>(report.runs.warningCounts[warning]) /
                                static_cast<double>(report.plan.runs)
                          : 0;
}

std::string DistributionName(spread::Distribution d) {
  return d == spread::Distribution::kNormal ? "normal" : "uniform";
}

std::string VariedText(const SpreadReport& report) {
  std::string text = "Varied inputs\n";
  bool any = false;
  for (std::size_t i = 0; i < report.inputs.size(); ++i) {
    const spread::Bounds& b = report.plan.bounds[i];
    if (!b.varied()) continue;
    any = true;
    const Quantity q = report.inputQuantities[i];
    text += "  " + Padded(report.inputs[i], kNameColumn - 2) + Padded(EngineeringText(b.nominal, q), kValueColumn) +
            EngineeringText(b.low, q) + " to " + EngineeringText(b.high, q) + "\n";
  }
  return any ? text : text + "  none\n";
}

std::string SummaryText(const SpreadReport& report) {
  // Wide enough for the longest output's name ("headroom_down_v"), so that the
  // values stand in their columns.
  std::size_t nameColumn = kNameColumn;
  for (const std::string& name : report.outputs) nameColumn = std::max(nameColumn, 2 + Columns(name) + 2);
  std::string text = Padded("Summary", nameColumn);
  for (const char* column : {"nominal", "mean", "std", "min", "1 %", "50 %", "99 %", "max"}) {
    text += Padded(column, kValueColumn);
  }
  while (text.back() == ' ') text.pop_back();
  text += "\n";
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const spread::OutputSummary& s = report.runs.outputs[o];
    const Quantity q = report.outputQuantities[o];
    std::string line = "  " + Padded(report.outputs[o], nameColumn - 2);
    for (const double v : {report.sensitivities.nominal[o], s.mean, s.std, s.min, s.p1, s.p50, s.p99, s.max}) {
      line += Padded(Value(v, q), kValueColumn);
    }
    while (line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The warnings' bits in the order of their ids, so that the order in which the
// threads first met them does not show.
std::vector<std::size_t> ByName(const std::vector<std::string>& ids) {
  std::vector<std::size_t> order(ids.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ids[a] < ids[b]; });
  return order;
}

std::string WarningsText(const SpreadReport& report) {
  std::string text = "Warnings (share of the runs)\n";
  bool any = false;
  for (const std::size_t w : ByName(report.warnings)) {
    if (report.runs.warningCounts[w] == 0) continue;
    any = true;
    text += "  " + Padded(report.warnings[w], 26) + Percent(Share(report, w)) + "\n";
  }
  return any ? text : text + "  none\n";
}

// Each output's inputs by influence, as many on a line as fit in 80 columns.
std::string SensitivityText(const SpreadReport& report) {
  std::string text = "Sensitivity (% change per % change, at the nominal values)\n";
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const std::vector<double>& row = report.sensitivities.sensitivity[o];
    std::vector<std::string> entries;
    for (const std::size_t i : spread::ByInfluence(row)) {
      // Inputs the output does not depend on (to the digits shown) are left out.
      if (std::isnan(row[i]) || std::fabs(row[i]) < kSensitivityShown) break;
      entries.push_back(report.inputs[i] + " " + Signed(row[i]));
    }
    if (entries.empty()) entries.push_back("-");
    text += Wrapped("  " + Padded(report.outputs[o], kNameColumn - 2), entries, "  ");
  }
  return text;
}

std::vector<std::string> CornerEntries(const SpreadReport& report, const spread::Extreme& e) {
  const spread::WorstCase& w = *report.worstCase;
  std::vector<std::string> entries;
  for (std::size_t j = 0; j < e.at.size(); ++j) {
    const std::size_t i = w.varied[j];
    entries.push_back(report.inputs[i] + " " + EngineeringText(e.at[j], report.inputQuantities[i]));
  }
  if (entries.empty()) entries.push_back("-");
  return entries;
}

std::string WorstCaseText(const SpreadReport& report) {
  const spread::WorstCase& w = *report.worstCase;
  std::string text = "Worst case over " + std::to_string(w.corners) + " corners of " +
                     std::to_string(w.varied.size()) + " varied inputs\n";
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const spread::OutputExtremes& x = w.outputs[o];
    const Quantity q = report.outputQuantities[o];
    text += Wrapped("  " + Padded(report.outputs[o], kNameColumn - 2) + "min " + Padded(Value(x.min.value, q), kValueColumn),
                    CornerEntries(report, x.min), ", ");
    text += Wrapped(std::string(kNameColumn, ' ') + "max " + Padded(Value(x.max.value, q), kValueColumn),
                    CornerEntries(report, x.max), ", ");
  }
  return text;
}

Json CornerJson(const SpreadReport& report, const spread::Extreme& e) {
  Json at = Json::object();
  for (std::size_t j = 0; j < e.at.size(); ++j) at[report.inputs[report.worstCase->varied[j]]] = JsonNumber(e.at[j]);
  return at;
}

std::string Field(double value) { return std::isfinite(value) ? ShortestText(value) : ""; }

}  // namespace

std::string SpreadReportText(const SpreadReport& report) {
  std::string text = std::string(report.title) + " (" + std::string(report.circuit) + "): " +
                     std::to_string(report.plan.runs) + " runs, seed " + std::to_string(report.plan.seed) + ", " +
                     DistributionName(report.plan.distribution) + "\n\n";
  text += VariedText(report) + "\n" + SummaryText(report) + "\n" + WarningsText(report) + "\n" +
          SensitivityText(report);
  if (report.worstCase) {
    // Appended in two steps: GCC 12 at -O3 sees an overlap in "\n" + a temporary
    // that cannot happen (-Wrestrict).
    text += '\n';
    text += WorstCaseText(report);
  }
  return text;
}

std::string SpreadReportJson(const SpreadReport& report) {
  Json j = Json::object();
  j["circuit"] = report.circuit;
  j["runs"] = report.plan.runs;
  j["seed"] = report.plan.seed;
  j["distribution"] = DistributionName(report.plan.distribution);
  Json summary = Json::object();
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const spread::OutputSummary& s = report.runs.outputs[o];
    summary[report.outputs[o]] = Json{{"nominal", JsonNumber(report.sensitivities.nominal[o])},
                                      {"mean", JsonNumber(s.mean)},
                                      {"std", JsonNumber(s.std)},
                                      {"min", JsonNumber(s.min)},
                                      {"p1", JsonNumber(s.p1)},
                                      {"p50", JsonNumber(s.p50)},
                                      {"p99", JsonNumber(s.p99)},
                                      {"max", JsonNumber(s.max)}};
  }
  j["summary"] = summary;
  Json warnings = Json::object();
  for (const std::size_t w : ByName(report.warnings)) {
    if (report.runs.warningCounts[w]) warnings[report.warnings[w]] = JsonNumber(Share(report, w));
  }
  j["warnings"] = warnings;
  Json sensitivity = Json::object();
  for (std::size_t o = 0; o < report.outputs.size(); ++o) {
    const std::vector<double>& row = report.sensitivities.sensitivity[o];
    Json inputs = Json::object();
    for (const std::size_t i : spread::ByInfluence(row)) inputs[report.inputs[i]] = JsonNumber(row[i]);
    sensitivity[report.outputs[o]] = inputs;
  }
  j["sensitivity"] = sensitivity;
  if (report.worstCase) {
    Json worst = Json::object();
    for (std::size_t o = 0; o < report.outputs.size(); ++o) {
      const spread::OutputExtremes& x = report.worstCase->outputs[o];
      worst[report.outputs[o]] = Json{{"min", JsonNumber(x.min.value)},
                                      {"max", JsonNumber(x.max.value)},
                                      {"min_at", CornerJson(report, x.min)},
                                      {"max_at", CornerJson(report, x.max)}};
    }
    j["worst_case"] = worst;
  }
  return j.dump() + "\n";
}

std::string SamplesHeader(const SpreadReport& report) {
  std::string text;
  for (const std::string& name : report.inputs) text += name + ",";
  for (const std::string& name : report.outputs) text += name + ",";
  return text + "warnings\n";
}

void AppendSampleRow(std::string& text, const std::vector<std::string>& warningIds, std::span<const double> inputs,
                     std::span<const double> outputs, std::uint64_t warnings) {
  for (const double x : inputs) text += Field(x) + ",";
  for (const double x : outputs) text += Field(x) + ",";
  std::vector<std::string_view> raised;
  for (std::size_t w = 0; w < warningIds.size(); ++w) {
    if (warnings >> w & 1) raised.push_back(warningIds[w]);
  }
  std::sort(raised.begin(), raised.end());
  for (std::size_t i = 0; i < raised.size(); ++i) {
    if (i > 0) text += ';';
    text += raised[i];
  }
  text += '\n';
}

figures::HistogramFigure HistogramOf(const SpreadReport& report, std::size_t output) {
  constexpr std::size_t kBars = 40;
  const spread::OutputSummary& s = report.runs.outputs[output];
  figures::HistogramFigure figure;
  figure.title = report.outputs[output] + " over " + std::to_string(report.plan.runs) + " runs (" +
                 std::string(report.circuit) + ")";
  figure.axisTitle = report.outputs[output] + " (runs per bar)";
  figure.unit = std::string(UnitSymbol(report.outputQuantities[output]));
  figure.prefixed = !figure.unit.empty() && figure.unit != "dB";
  figure.low = s.min;
  figure.high = s.max > s.min ? s.max : s.min + 1;
  figure.counts = s.count ? spread::Bars(s.histogram, figure.low, figure.high, kBars)
                          : std::vector<std::uint64_t>(kBars, 0);
  figure.marks = {{"nominal", report.sensitivities.nominal[output], "nominal"},
                  {"p1", s.p1, "1 %"},
                  {"p50", s.p50, "50 %"},
                  {"p99", s.p99, "99 %"}};
  return figure;
}

}  // namespace cli
