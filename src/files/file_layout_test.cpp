/*
 * Pins the exact text of the data set and response table files, and the functions that take their
 * lines apart again. The writing tests compare whole lines or headers with literals. The reading
 * tests feed lines made by ValueLine, CommentLine and FileRowText back in, so writer and reader
 * must agree on the columns. Column numbers count from 1 while string indexes count from 0. File
 * texts carry CR LF, but the line readers are given lines without it.
 */
#include "files/file_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace files {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// Shows CR and LF so that a failure points at the line end.
std::string Visible(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') {
      out += "<CR>";
    } else if (c == '\n') {
      // The real line break is kept after the mark, so the message still falls into lines.
      out += "<LF>\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Both texts go through Visible because a missing CR would not show in plain test output.
void ExpectBytes(std::string_view actual, std::string_view expected) {
  EXPECT_EQ(actual, expected) << "actual:\n"
                              << Visible(actual) << "\nexpected:\n"
                              << Visible(expected);
}

// The five fields hold different values, so two swapped fields would change the expected text.
const core::DataSet kFet{100, 10, 100000, -20, "FET AMPLIFIER"};

// The 59 characters are 15 blanks, a label filled to 24, " = " and a number 17 wide. The number's
// first position is the sign, blank for zero and above, which is why positive values show two
// blanks after the equals sign.
TEST(ValueLine, IsTheLabelAndTheScientificFormOfWidthSeventeen) {
  struct Case {
    std::string_view label;
    double value;
    std::string_view expected;
  };
  const Case cases[] = {
      {label::kLowerCutoff1, 10, "               Lower cutoff Frequency 1 =  1.0000000000E+01"},
      {label::kGain, -20, "               Gain                     = -2.0000000000E+01"},
      {label::kHigherCutoff, 0, "               Higher cutoff Frequency  =  0.0000000000E+00"},
      {label::kMinGain, -0.125, "               Minimum gain  (dB)       = -1.2500000000E-01"},
      {label::kUpperLimit, 1.1e7, "               Upper Frequency limit    =  1.1000000000E+07"},
  };
  for (const Case& c : cases) {
    const std::string line = ValueLine(c.label, c.value);
    EXPECT_EQ(line, c.expected) << c.value;
    EXPECT_EQ(line.size(), 59u) << c.value;
    EXPECT_EQ(line[40], '=') << c.value;  // column 41
  }
}

// The marker takes 15 characters whether it is blank or "GRAPH" plus ten blanks, so the comment
// starts in column 16 either way. Writing does not shorten the comment: 15 + 80 gives 95. The cut
// to 40 characters happens on reading, in CommentFromLine.
TEST(CommentLine, FifteenCharacterMarkerThenTheWholeComment) {
  EXPECT_EQ(CommentLine(false, "FET AMPLIFIER"), Blanks(15) + "FET AMPLIFIER");
  EXPECT_EQ(CommentLine(true, "FET AMPLIFIER"), "GRAPH" + Blanks(10) + "FET AMPLIFIER");
  EXPECT_EQ(CommentLine(false, ""), Blanks(15));
  const std::string eighty(80, 'c');
  EXPECT_EQ(CommentLine(false, eighty).size(), 95u);
}

// One comment line, one empty line, four values and one empty line make seven. The text stops
// right after the seventh CR LF.
TEST(DataSetFileText, SevenLinesWithCrLfAndNothingAfterTheLast) {
  ExpectBytes(DataSetFileText(kFet),
              "               FET AMPLIFIER\r\n"
              "\r\n"
              "               Lower cutoff Frequency 1 =  1.0000000000E+02\r\n"
              "               Lower cutoff Frequency 2 =  1.0000000000E+01\r\n"
              "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
              "               Gain                     = -2.0000000000E+01\r\n"
              "\r\n");
}

TEST(TableHeaderText, OrdinaryHeaderLeavesTheGraphLinesEmpty) {
  // The graph settings are filled in although the graph flag is false, which shows that the flag
  // and not the values decides whether they are printed. Their three lines stay as empty lines, so
  // both kinds of header are 15 lines long.
  TableHeader header{kFet, {10, 11000000, 10, 3}, false, {3, -40, 40}};
  ExpectBytes(TableHeaderText(header),
              "               FET AMPLIFIER\r\n"
              "\r\n"
              "               Lower cutoff Frequency 1 =  1.0000000000E+02\r\n"
              "               Lower cutoff Frequency 2 =  1.0000000000E+01\r\n"
              "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
              "               Gain                     = -2.0000000000E+01\r\n"
              "               Lower Frequency limit    =  1.0000000000E+01\r\n"
              "               Upper Frequency limit    =  1.1000000000E+07\r\n"
              "               Number of Values per Dec =  3.0000000000E+00\r\n"
              "               Scale multiplier         =  1.0000000000E+01\r\n"
              "\r\n\r\n\r\n"
              "\r\n\r\n");
}

TEST(TableHeaderText, GraphHeaderIsMarkedAndCarriesTheGraphSettings) {
  // The upper limit is 10333333.33..., so the expected 1.0333333333E+07 also checks rounding to
  // ten decimals.
  TableHeader header{kFet, {10, 1e7 * (1 + 1.0 / 30), 10, 3}, true, {3, -40, 40}};
  ExpectBytes(TableHeaderText(header),
              "GRAPH          FET AMPLIFIER\r\n"
              "\r\n"
              "               Lower cutoff Frequency 1 =  1.0000000000E+02\r\n"
              "               Lower cutoff Frequency 2 =  1.0000000000E+01\r\n"
              "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
              "               Gain                     = -2.0000000000E+01\r\n"
              "               Lower Frequency limit    =  1.0000000000E+01\r\n"
              "               Upper Frequency limit    =  1.0333333333E+07\r\n"
              "               Number of Values per Dec =  3.0000000000E+00\r\n"
              "               Scale multiplier         =  1.0000000000E+01\r\n"
              "               Values between X marks   =  3.0000000000E+00\r\n"
              "               Minimum gain  (dB)       = -4.0000000000E+01\r\n"
              "               Maximum gain  (dB)       =  4.0000000000E+01\r\n"
              "\r\n\r\n");
}

TEST(TableBlock, TitleLineColumnsAndTheFirstRowOnLineNineteen) {
  EXPECT_EQ(kColumnTitleLine.substr(14, 9), "FREQUENCY");     // columns 15-23
  EXPECT_EQ(kColumnTitleLine.substr(33, 11), "SIGNAL GAIN");  // columns 34-44
  EXPECT_EQ(kColumnTitleLine.substr(54, 11), "PHASE ANGLE");  // columns 55-65
  ExpectBytes(TableBlockTitle(), "\r\n" + std::string(kColumnTitleLine) + "\r\n\r\n");

  const std::string text = TableHeaderText({kFet, {10, 11000000, 10, 3}, false, {}}) +
                           TableBlockTitle() + FileRowText({10, 1, 2}, false);
  int line = 1;
  std::size_t start = 0;
  // Walks the text by its CR LF pairs, with start at the beginning of the current line and line as
  // its number. After the last pair, line is one past the final line, hence the line - 1 below.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2, ++line) {
    if (line == 17) {
      EXPECT_EQ(text.substr(start, end - start), kColumnTitleLine);
    }
    if (line == kFirstRowLine) {
      EXPECT_EQ(text.substr(start), FileRowText({10, 1, 2}, false));
    }
  }
  EXPECT_EQ(line - 1, kFirstRowLine);  // the row is the 19th and last line
  EXPECT_EQ(start, text.size());       // nothing after the last line end
}

// The frequency ends in column 20, the gain in column 40 and the phase in column 61, with the unit
// after it. Numbers are right-aligned, so the units stay in place: "10.00" follows 15 blanks,
// "10000000.00" follows 9.
TEST(FileRowText, ColumnsOfFrequencyGainAndPhase) {
  struct Case {
    core::ResponseRow row;
    bool scientific;
    std::string expected;
  };
  // The cases include roundings that change the look of a value: -0.004 keeps its sign as "-0.00",
  // and 359.999 becomes "360.00" without going back to 0. The scientific form is 17 wide after
  // three blanks, which again ends in column 20.
  const Case cases[] = {
      {{10, 25.976517, 185.710593},
       false,
       Blanks(15) + "10.00 Hz" + Blanks(12) + "25.98 dB" + Blanks(12) + "185.71 degrees\r\n"},
      {{21.544346900318, -3.0103, -45},
       false,
       Blanks(15) + "21.54 Hz" + Blanks(12) + "-3.01 dB" + Blanks(12) + "-45.00 degrees\r\n"},
      {{10000000, -0.004, 359.999},
       false,
       Blanks(9) + "10000000.00 Hz" + Blanks(12) + "-0.00 dB" + Blanks(12) + "360.00 degrees\r\n"},
      {{1e7 * 1.000000000009095, -120.5, 90},
       true,
       Blanks(3) + " 1.0000000000E+07 Hz" + Blanks(10) + "-120.50 dB" + Blanks(13) +
           "90.00 degrees\r\n"},
  };
  for (const Case& c : cases) {
    const std::string line = FileRowText(c.row, c.scientific);
    ExpectBytes(line, c.expected);
    EXPECT_EQ(line.substr(20, 3), " Hz");
    EXPECT_EQ(line.substr(40, 3), " dB");
    EXPECT_EQ(line.substr(61, 8), " degrees");
  }
}

// Both ends of the range are included. A range that runs past the text gives what is there, and
// one that starts past it gives an empty string.
TEST(Columns, RangesCountFromOneAndStopAtTheLineEnd) {
  EXPECT_EQ(Columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(Columns("abcdef", 4, 10), "def");
  EXPECT_EQ(Columns("abcdef", 6, 6), "f");
  EXPECT_EQ(Columns("abcdef", 7, 9), "");
  EXPECT_EQ(Columns("", 1, 20), "");
}

// The test is an ordering, not a search for the word: any line that sorts after "GRAPH" counts as
// marked, even "Z". A line holding just "GRAPH" is not marked, while one further blank is enough.
TEST(IsGraphMarked, LineOneSortsAfterGraphByCharacterCode) {
  struct Case {
    std::string line;
    bool marked;
  };
  const Case cases[] = {
      {"GRAPH          FET AMPLIFIER", true},
      {"GRAPH ", true},
      {"GRAPHS", true},
      {"GRAPH", false},  // equal is not after
      {"GRAP", false},   // the start of GRAPH sorts first
      {"               FET AMPLIFIER", false},
      {"", false},
      {"GRAPA", false},
      {"Z", true},
      {"\xE9", true},  // character codes above 127 sort after letters
  };
  for (const Case& c : cases) EXPECT_EQ(IsGraphMarked(c.line), c.marked) << "[" << c.line << "]";
}

TEST(CommentFromLine, CharactersSixteenToFiftyFive) {
  const std::string eighty = std::string(40, 'a') + std::string(40, 'b');
  // Of the 80 characters, the first 40 are read back, so none of the b's may appear.
  EXPECT_EQ(CommentFromLine(CommentLine(false, eighty)), std::string(40, 'a'));
  EXPECT_EQ(CommentFromLine(CommentLine(true, "FET AMPLIFIER")), "FET AMPLIFIER");
  EXPECT_EQ(CommentFromLine("short"), "");
}

// The range is 20 columns wide. ValueLine leaves column 42 blank and puts its number in columns 43
// to 59, well inside it. Text that is not wholly a number gives 0 rather than the part that could
// be read, so "1.5E+02xyz" is 0 and not 150.
TEST(ValueFromLine, ColumnsFortyTwoToSixtyOneWithTheNumberSyntax) {
  struct Case {
    std::string line;
    double value;
  };
  const std::string label(41, 'x');  // the value range starts in column 42
  const Case cases[] = {
      {ValueLine(label::kGain, -20), -20},
      {ValueLine(label::kLowerCutoff1, 123.45678901), 123.45678901},
      {label + "   12.5", 12.5},
      {label + "12.5 ", 0},  // a blank after the number: no number
      {label + "", 0},
      {label + "    ", 0},
      {"", 0},
      {label + "1.5E+02xyz", 0},
      {label + std::string(15, ' ') + "12345" + "9999", 12345},  // column 62 on is not read
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ValueFromLine(c.line), c.value) << "[" << c.line << "]";
}

// The round trip returns the printed precision and not the original value: -120.456 is written as
// "-120.46" and read as -120.46. The scientific case loses its tiny excess over 1e7 in the same
// way.
TEST(RowFromLine, ReadsBackWhatFileRowTextWrote) {
  struct Case {
    core::ResponseRow written;
    bool scientific;
    core::ResponseRow read;  // rounded as printed
  };
  const Case cases[] = {
      {{21.544346900318, -3.0103, 135.0001}, false, {21.54, -3.01, 135.00}},
      {{1e7 * 1.000000000009095, 16.98969, 224.99427}, true, {1.0000000000e7, 16.99, 224.99}},
      {{0.1, -120.456, -89.999}, false, {0.10, -120.46, -90.00}},
  };
  for (const Case& c : cases) {
    std::string line = FileRowText(c.written, c.scientific);
    line.resize(line.size() - 2);  // the loader sees the line without its end
    const core::ResponseRow row = RowFromLine(line);
    EXPECT_DOUBLE_EQ(row.frequency, c.read.frequency) << line;
    EXPECT_DOUBLE_EQ(row.gainDb, c.read.gainDb) << line;
    EXPECT_DOUBLE_EQ(row.phaseDeg, c.read.phaseDeg) << line;
  }
  // An empty line is no error; the three fields come back as 0.
  EXPECT_EQ(RowFromLine(""), (core::ResponseRow{0, 0, 0}));
}

}  // namespace
}  // namespace files
