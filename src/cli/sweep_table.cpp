#include "cli/sweep_table.h"

#include <cmath>
#include <complex>
#include <optional>

#include "cli/value_notation.h"
#include "files/file_layout.h"
#include "network/frequency_search.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "response/sweep_limits.h"

namespace cli {

CheckedSweep CheckSweep(const SweepRequest& request) {
  CheckedSweep checked;
  checked.sweep = {request.from, request.to * response::kUpperLimitMargin, request.scale, request.per};
  if (!response::ScaleNumberValid(request.scale)) {
    checked.error = "--scale must be greater than 1.0000001";
  } else if (!response::ValuesPerDecadeValid(request.per)) {
    checked.error = "--per must not be 0";
  } else if (!response::LowerLimitValid(request.from)) {
    checked.error = "--from must be at least 1e-7 Hz";
  } else if (!response::UpperLimitValid(request.from, checked.sweep.upperLimit)) {
    checked.error = "--to below --from: 1.1 times --to must be at least --from";
  } else if (!response::SweepEndValid(checked.sweep.upperLimit)) {
    checked.error = "--to too high: 1.1 times --to must be at most 1.9e20 Hz";
  }
  return checked;
}

SweptRows SweepRows(const core::DataSet& dataSet, const core::SweepSettings& sweep, RowsFor rowsFor,
                    const network::Network* exact) {
  SweptRows swept;
  if (!response::HasResponse(dataSet.F_high, dataSet.Avs)) {
    swept.error = "the data set has no response: its gain or its upper cut-off frequency is 0";
    return swept;
  }
  const response::SweepPlan plan =
      rowsFor == RowsFor::kScript
          ? response::PlanExactSweep(sweep, sweep.lowerLimit, sweep.upperLimit)
          : response::PlanTableSweep(sweep, sweep.lowerLimit, sweep.upperLimit, rowsFor == RowsFor::kFile);
  if (plan.end == response::SweepEnd::kTooManyRows) {
    swept.error = "the sweep needs more than 300 rows, the most a table holds";
    return swept;
  }
  if (plan.end == response::SweepEnd::kBelowLowest) {
    swept.error = "the sweep falls below 1e-7 Hz before it passes the upper limit";
    return swept;
  }
  const std::optional<network::NetworkSolver> solver =
      exact ? std::optional<network::NetworkSolver>(*exact) : std::nullopt;
  for (const response::SweepPoint& point : plan.points) {
    core::ResponseRow row = response::RowAt(dataSet.F_low1, dataSet.F_low2, dataSet.F_high, dataSet.Avs, point);
    if (solver) {
      const std::complex<double> h = solver->at(point.evaluateAt);
      row.gainDb = 20 * std::log10(std::abs(h));
      row.phaseDeg = network::DegreesNear(response::RadToDeg(std::arg(h)), row.phaseDeg);
    }
    swept.rows.push_back(row);
  }
  return swept;
}

namespace {

std::string SeparatedText(const std::vector<core::ResponseRow>& rows, char separator) {
  std::string text = std::string("frequency_hz") + separator + "gain_db" + separator + "phase_deg\n";
  for (const core::ResponseRow& row : rows) {
    text += ShortestText(row.frequency) + separator + ShortestText(row.gainDb) + separator +
            ShortestText(row.phaseDeg) + "\n";
  }
  return text;
}

std::string TableFileText(const core::DataSet& dataSet, const core::SweepSettings& sweep,
                          const std::vector<core::ResponseRow>& rows) {
  files::TableHeader header;
  header.dataSet = dataSet;
  header.sweep = sweep;
  std::string text = files::TableHeaderText(header) + files::TableBlockTitle();
  const bool scientific = sweep.upperLimit >= response::kScientificUpperLimit;
  for (const core::ResponseRow& row : rows) text += files::FileRowText(row, scientific);
  return text;
}

}  // namespace

std::string TableText(const core::DataSet& dataSet, const core::SweepSettings& sweep,
                      const std::vector<core::ResponseRow>& rows, TableFormat format) {
  switch (format) {
    case TableFormat::kTsv:
      return SeparatedText(rows, '\t');
    case TableFormat::kFile:
      return TableFileText(dataSet, sweep, rows);
    case TableFormat::kCsv:
      break;
  }
  return SeparatedText(rows, ',');
}

}  // namespace cli
