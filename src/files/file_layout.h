// The layouts of the data-set file and the table file, and the rules by which the
// loader reads them back: fixed lines, fixed character columns, CR LF line ends,
// nothing after the last line end. Pure.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/data_set.h"
#include "core/response_records.h"

namespace files {

inline constexpr std::string_view kLineEnd = "\r\n";

// Line 1 of both files: a 15-character marker, then the whole comment.
inline constexpr std::string_view kPlainMarker = "               ";
inline constexpr std::string_view kGraphMarker = "GRAPH          ";

// The labels of the value lines, 42 characters each: the number follows in
// columns 43 to 59.
namespace label {
inline constexpr std::string_view kLowerCutoff1 = "               Lower cutoff Frequency 1 = ";
inline constexpr std::string_view kLowerCutoff2 = "               Lower cutoff Frequency 2 = ";
inline constexpr std::string_view kHigherCutoff = "               Higher cutoff Frequency  = ";
inline constexpr std::string_view kGain = "               Gain                     = ";
inline constexpr std::string_view kLowerLimit = "               Lower Frequency limit    = ";
inline constexpr std::string_view kUpperLimit = "               Upper Frequency limit    = ";
inline constexpr std::string_view kValuesPerDecade = "               Number of Values per Dec = ";
inline constexpr std::string_view kScaleMultiplier = "               Scale multiplier         = ";
inline constexpr std::string_view kValuesBetweenMarks =
    "               Values between X marks   = ";
inline constexpr std::string_view kMinGain = "               Minimum gain  (dB)       = ";
inline constexpr std::string_view kMaxGain = "               Maximum gain  (dB)       = ";
}  // namespace label

// The column title of the table block, on the screen, in the file and on paper.
inline constexpr std::string_view kColumnTitleLine =
    "              FREQUENCY          SIGNAL GAIN          PHASE ANGLE";

// The label and the value in scientific form of width 17: 59 characters, no line end.
std::string ValueLine(std::string_view label, double value);

// The marker and the comment, no line end.
std::string CommentLine(bool graphMarked, std::string_view comments);

// The seven lines of a data-set file, each ending in CR LF.
std::string DataSetFileText(const core::DataSet& dataSet);

// What the table file's header carries: the data set, the sweep as swept (start
// and end in lowerLimit and upperLimit) and, in graph mode, the graph settings.
struct TableHeader {
  core::DataSet dataSet;
  core::SweepSettings sweep;
  bool graphMode = false;
  core::GraphSettings graph;
};

// Lines 1 to 15 of a table file, each ending in CR LF.
std::string TableHeaderText(const TableHeader& header);

// The start of the table block (lines 16 to 18 of a table file, and the first
// three lines sent to the printer): an empty line, the column title, an empty line.
std::string TableBlockTitle();

// One row of the table block, ending in CR LF. With an upper limit of 1e8 or more
// the frequency is written in scientific form after three blanks.
std::string FileRowText(const core::ResponseRow& row, bool scientificFrequency);

// ---- Reading ----

// Only this many characters of a line are read; the rest is skipped.
inline constexpr std::size_t kReadCapacity = 80;
// The first table row stands on this line of a table file.
inline constexpr int kFirstRowLine = 19;

// Characters `first` to `last` of a line, counted from 1: a range that reaches past
// the end takes what is there, one that starts past it is empty.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

// True when a file's first lines, as the loader reads them, hold the data set's
// four value lines, each after its fixed label, on lines 3 to 6, as both kinds of
// file do; any other text (the program's own CSV among them) would read as a data
// set of zeros.
bool HasDataFileLayout(std::span<const std::string> lines);

// True when line 1 sorts after "GRAPH" by character code: a line that begins with
// "GRAPH" and has anything after it; "GRAPH" alone does not.
bool IsGraphMarked(std::string_view firstLine);

// Characters 16 to 55 of line 1: the comment, at most 40 characters.
std::string CommentFromLine(std::string_view firstLine);

// The number in characters 42 to 61 of a value line; 0 when it does not convert.
double ValueFromLine(std::string_view line);

// A table row from characters 1-20 (frequency), 31-40 (gain) and 50-61 (phase);
// fields that do not convert are 0.
core::ResponseRow RowFromLine(std::string_view line);

}  // namespace files
