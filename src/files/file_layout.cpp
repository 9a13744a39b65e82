#include "files/file_layout.h"

#include <algorithm>

#include "core/number_text.h"

namespace files {

namespace {
constexpr int kNumberWidth = 17;
constexpr int kDecimals = 2;

static_assert(label::kLowerCutoff1.size() == 42 && label::kLowerCutoff2.size() == 42 &&
              label::kHigherCutoff.size() == 42 && label::kGain.size() == 42 &&
              label::kLowerLimit.size() == 42 && label::kUpperLimit.size() == 42 &&
              label::kValuesPerDecade.size() == 42 && label::kScaleMultiplier.size() == 42 &&
              label::kValuesBetweenMarks.size() == 42 && label::kMinGain.size() == 42 &&
              label::kMaxGain.size() == 42);
static_assert(kPlainMarker.size() == 15 && kGraphMarker.size() == 15);
static_assert(kColumnTitleLine.size() == 65);

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += kLineEnd;
}

// Lines 1 to 6, shared by both files.
void AppendDataSetLines(std::string& text, bool graphMarked, const core::DataSet& ds) {
  AppendLine(text, CommentLine(graphMarked, ds.comments));
  AppendLine(text, {});
  AppendLine(text, ValueLine(label::kLowerCutoff1, ds.F_low1));
  AppendLine(text, ValueLine(label::kLowerCutoff2, ds.F_low2));
  AppendLine(text, ValueLine(label::kHigherCutoff, ds.F_high));
  AppendLine(text, ValueLine(label::kGain, ds.Avs));
}

double ConvertedOrZero(std::string_view field) { return core::NumberFromText(field).value; }
}  // namespace

std::string ValueLine(std::string_view label, double value) {
  std::string line(label);
  line += core::ScientificText(value, kNumberWidth);
  return line;
}

std::string CommentLine(bool graphMarked, std::string_view comments) {
  std::string line(graphMarked ? kGraphMarker : kPlainMarker);
  line += comments;
  return line;
}

std::string DataSetFileText(const core::DataSet& dataSet) {
  std::string text;
  AppendDataSetLines(text, false, dataSet);
  AppendLine(text, {});
  return text;
}

std::string TableHeaderText(const TableHeader& header) {
  std::string text;
  AppendDataSetLines(text, header.graphMode, header.dataSet);
  AppendLine(text, ValueLine(label::kLowerLimit, header.sweep.lowerLimit));
  AppendLine(text, ValueLine(label::kUpperLimit, header.sweep.upperLimit));
  AppendLine(text, ValueLine(label::kValuesPerDecade, header.sweep.valuesPerDecade));
  AppendLine(text, ValueLine(label::kScaleMultiplier, header.sweep.scaleMultiplier));
  if (header.graphMode) {
    AppendLine(text, ValueLine(label::kValuesBetweenMarks, header.graph.valuesBetweenMarks));
    AppendLine(text, ValueLine(label::kMinGain, header.graph.minGainDb));
    AppendLine(text, ValueLine(label::kMaxGain, header.graph.maxGainDb));
  } else {
    for (int i = 0; i < 3; ++i) AppendLine(text, {});
  }
  for (int i = 0; i < 2; ++i) AppendLine(text, {});
  return text;
}

std::string TableBlockTitle() {
  std::string text;
  AppendLine(text, {});
  AppendLine(text, kColumnTitleLine);
  AppendLine(text, {});
  return text;
}

std::string FileRowText(const core::ResponseRow& row, bool scientificFrequency) {
  std::string line = scientificFrequency
                         ? "   " + core::ScientificText(row.frequency, kNumberWidth)
                         : core::FixedText(row.frequency, 20, kDecimals);
  line += " Hz";
  line += core::FixedText(row.gainDb, 17, kDecimals);
  line += " dB";
  line += core::FixedText(row.phaseDeg, 18, kDecimals);
  line += " degrees";
  line += kLineEnd;
  return line;
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first < 1 || last < first || first > line.size()) return {};
  return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

bool HasDataFileLayout(std::span<const std::string> lines) {
  constexpr std::string_view kLabels[] = {label::kLowerCutoff1, label::kLowerCutoff2,
                                          label::kHigherCutoff, label::kGain};
  if (lines.size() < 6) return false;
  for (std::size_t i = 0; i < std::size(kLabels); ++i) {
    if (!lines[i + 2].starts_with(kLabels[i])) return false;
  }
  return true;
}

bool IsGraphMarked(std::string_view firstLine) {
  constexpr std::string_view kGraph = "GRAPH";
  // By character code, as unsigned bytes: a line that equals the start of another
  // sorts first.
  const auto byCode = [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  };
  return std::lexicographical_compare(kGraph.begin(), kGraph.end(), firstLine.begin(),
                                      firstLine.end(), byCode);
}

std::string CommentFromLine(std::string_view firstLine) {
  return std::string(Columns(firstLine, 16, 55));
}

double ValueFromLine(std::string_view line) { return ConvertedOrZero(Columns(line, 42, 61)); }

core::ResponseRow RowFromLine(std::string_view line) {
  return {ConvertedOrZero(Columns(line, 1, 20)), ConvertedOrZero(Columns(line, 31, 40)),
          ConvertedOrZero(Columns(line, 50, 61))};
}

}  // namespace files
