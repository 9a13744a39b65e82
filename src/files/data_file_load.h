// Loading a data-set file or a table file.
#pragma once

#include "dataset/data_set.h"
#include "platform/text_file.h"
#include "response/response_records.h"
#include "shell/app_state.h"

namespace files {

// Everything one file holds, read by the fixed lines and columns of both kinds.
struct LoadedFile {
  dataset::DataSet dataSet;  // the comment cut to 40 characters
  response::SweepSettings sweep;
  response::GraphSettings graph;
  bool graphMarked = false;  // line 1 sorts after "GRAPH"
  bool hasTable = false;     // the file goes on after line 18
  response::ResponseTable table;
  bool rowsLeftOut = false;  // more rows than the table holds; the first 300 are kept
};

// Reads an open file to its end (or to its 300th row). A read error shows in the
// reader's error(); the result is then not to be used.
LoadedFile ReadDataFile(platform::TextReader& in);

// The load command: asks for the name, reads the whole file into a fresh record
// and takes it over only when the file was read.
void LoadDataFile(shell::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

}  // namespace files
