// The table subcommand's sweep: the interactive table command's settings, rules
// and limits, and the table written as CSV, TSV or the program's own table file.
// Pure.
#pragma once

#include <string>
#include <vector>

#include "core/data_set.h"
#include "core/response_records.h"
#include "network/network.h"

namespace cli {

// The settings as typed: the upper limit before it is multiplied by 1.1, as the
// sweep limits entry asks for it. The defaults are the table command's.
struct SweepRequest {
  double from = 10;
  double to = 1e7;
  double scale = 10;
  double per = 3;
};

enum class TableFormat { kCsv, kTsv, kFile };

// The settings as the table command stores them (the upper limit multiplied by
// 1.1), or the rule they break in `error`.
struct CheckedSweep {
  core::SweepSettings sweep;
  std::string error;
};
CheckedSweep CheckSweep(const SweepRequest& request);

// How the frequencies of the rows are made: as the table command steps them, for
// the screen or (nudged from 1 MHz on) for a file; or each computed on its own
// for CSV and TSV, so that decade points are exact.
enum class RowsFor { kScreen, kFile, kScript };

// The rows of the sweep of a data set. A data set without a response, a sweep that
// needs more rows than a table holds, or one that falls below the lowest
// frequency gives no rows and says why in `error`.
struct SweptRows {
  std::vector<core::ResponseRow> rows;
  std::string error;
};
// With `exact`, the stage's exact network (where bypass or device capacitances
// make it differ from the model), each row's gain and phase are the network's, the
// phase taken on the model's branch so that it reads on as the model's does.
SweptRows SweepRows(const core::DataSet& dataSet, const core::SweepSettings& sweep, RowsFor rowsFor,
                    const network::Network* exact = nullptr);

// The whole output: for CSV and TSV a header line and the rows in full precision
// with LF line ends; for the table file what the interactive table command writes
// into a file.
std::string TableText(const core::DataSet& dataSet, const core::SweepSettings& sweep,
                      const std::vector<core::ResponseRow>& rows, TableFormat format);

}  // namespace cli
