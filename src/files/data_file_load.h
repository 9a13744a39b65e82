// Loading a data-set file or a table file.
#pragma once

#include "core/app_state.h"
#include "core/data_set.h"
#include "core/response_records.h"
#include "platform/files/text_file.h"

namespace files {

// Everything one file holds, read by the fixed lines and columns of both kinds.
struct LoadedFile {
  core::DataSet dataSet;  // the comment cut to 40 characters
  core::SweepSettings sweep;
  core::GraphSettings graph;
  bool graphMarked = false;  // line 1 sorts after "GRAPH"
  bool hasTable = false;     // the file goes on after line 18
  core::ResponseTable table;
  bool rowsLeftOut = false;  // more rows than the table holds; the first 300 are kept
};

// Reads an open file to its end (or to its 300th row). A read error shows in the
// reader's error(); the result is then not to be used.
LoadedFile ReadDataFile(platform::files::TextReader& in);

// The load command: asks for the name, reads the whole file into a fresh record
// and takes it over only when the file was read.
void LoadDataFile(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

}  // namespace files
