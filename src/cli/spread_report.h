// What the spread subcommand prints: the summary of the runs, the warnings'
// shares, the sensitivities and the worst case, as text or as one JSON object; one
// CSV row per run for --samples; and what a histogram of one output shows. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/value_notation.h"
#include "figures/histogram_figure.h"
#include "spread/monte_carlo.h"
#include "spread/worst_case.h"

namespace cli {

struct SpreadReport {
  std::string_view circuit;  // "bjt"
  std::string_view title;    // "BJT amplifier"
  std::vector<std::string> inputs;
  std::vector<Quantity> inputQuantities;
  std::vector<std::string> outputs;
  std::vector<Quantity> outputQuantities;
  std::vector<std::string> warnings;  // the ids by bit: bit i of a run's warnings is warnings[i]
  spread::MonteCarloPlan plan;
  spread::MonteCarloResult runs;
  spread::Sensitivities sensitivities;
  std::optional<spread::WorstCase> worstCase;
};

std::string SpreadReportText(const SpreadReport& report);
std::string SpreadReportJson(const SpreadReport& report);

// The --samples file: a header row of every input, every output and "warnings";
// then each run's values in full precision (an output the run lacks left empty)
// and its warning ids (by bit in `warningIds`) in their order, joined by ';'.
std::string SamplesHeader(const SpreadReport& report);
void AppendSampleRow(std::string& text, const std::vector<std::string>& warningIds, std::span<const double> inputs,
                     std::span<const double> outputs, std::uint64_t warnings);

// The distribution of output `output` as bars from its smallest to its largest
// value, with the nominal value and the 1 %, 50 % and 99 % points marked.
figures::HistogramFigure HistogramOf(const SpreadReport& report, std::size_t output);

}  // namespace cli
