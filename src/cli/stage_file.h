// A stage file: a circuit and its inputs kept as text, so that a stage can be run
// again and changed from the command line. A "circuit NAME" line, then one
// NAME=VALUE a line; empty lines and lines that begin with '#' are comments. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/stage.h"

namespace cli {

// The file of a stage: a comment, the circuit line and the given inputs, each
// value in the shortest form that reads back as exactly the same number.
std::string StageFileText(const Stage& stage);

// True when the text begins as a stage file does: its first line that is no
// comment begins with "circuit ". (A data-set or table file begins with fifteen
// blanks or "GRAPH".)
bool IsStageFileText(std::string_view text);

struct StageFile {
  std::string circuit;                   // the name as written
  std::vector<std::string> assignments;  // NAME=VALUE, as written
  std::string error;                     // what is wrong with the file, with its line number
};
StageFile ReadStageFile(std::string_view text);

// The assignments of a stage file followed by those of the command line, the
// file's left out where the command line gives the same name (in any case).
std::vector<std::string> Overridden(const std::vector<std::string>& fromFile,
                                    const std::vector<std::string>& fromCommandLine);

}  // namespace cli
