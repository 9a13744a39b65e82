// The bode command's figure read back from its SVG: the -3 dB markers mapped back
// through the drawn axes against the stage report, the exact curve against
// ngspice's gain of the same network, and the command's answers to bad input.
#include "cli/bode_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "cli/command_line.h"
#include "cli/command_line_test_support.h"
#include "cli/stage.h"
#include "network/network.h"
#include "support/ngspice.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace cli {
namespace {

using support_testing::ReadWholeFile;
using support_testing::TempFolder;

using cli_testing::Ran;
using cli_testing::Zorvane;
using support_testing::CommandOn;
using support_testing::StageExample;
using support_testing::StageExamples;

struct Point {
  double x = 0;
  double y = 0;
};

// The points of an SVG path's "M x y L x y ..." data.
std::vector<Point> PathPoints(const std::string& d) {
  // Relies on blanks between the tokens: "M 0 5 L 10 7" gives (0, 5) and (10, 7). Any other token,
  // such as a closing Z, is passed over.
  std::istringstream in(d);
  std::vector<Point> points;
  std::string token;
  while (in >> token) {
    if (token != "M" && token != "L") continue;
    Point p;
    in >> p.x >> p.y;
    points.push_back(p);
  }
  return points;
}

// The value of an attribute in one tag, or nothing where the tag lacks it. The blank before the
// name keeps a search for `d` from stopping inside `id="`.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + key.size();
  return tag.substr(start, tag.find('"', start) - start);
}

// What a script finds in the figure: the grid lines with their values, and the
// first path of each named part.
struct SvgFigure {
  std::vector<std::pair<double, double>> decades;    // Hz, x
  std::vector<std::pair<double, double>> gainLines;  // dB, y
  std::map<std::string, std::vector<Point>> parts;
  std::map<std::string, double> dataHz;
};

// Reads line by line, so it needs each `<g` and `<path` tag to start a line of its own. A group's
// tag is held until its first path with points arrives, is then filed by class and by id, and is
// let go, so that further paths of the group are ignored.
SvgFigure ReadSvg(const std::string& svg) {
  SvgFigure figure;
  std::istringstream in(svg);
  std::string line;
  std::optional<std::string> group;  // the tag whose first path is still to come
  while (std::getline(in, line)) {
    // A clipping group does not replace the tag being held, so a path inside it still counts for
    // the named group before it.
    if (line.starts_with("<g ") && !line.starts_with("<g clip-path")) {
      group = line;
      continue;
    }
    if (!group || !line.starts_with("<path")) continue;
    const std::vector<Point> points = PathPoints(Attribute(line, "d").value_or(""));
    if (points.empty()) continue;
    const std::string cls = Attribute(*group, "class").value_or("");
    if (cls == "decade") figure.decades.emplace_back(std::stod(*Attribute(*group, "data-hz")), points[0].x);
    if (cls == "gain-line") figure.gainLines.emplace_back(std::stod(*Attribute(*group, "data-db")), points[0].y);
    if (const auto id = Attribute(*group, "id")) {
      figure.parts[*id] = points;
      if (const auto hz = Attribute(*group, "data-hz")) figure.dataHz[*id] = std::stod(*hz);
    }
    group.reset();
  }
  return figure;
}

// A straight line through the points by least squares: value = a + b position.
struct Fit {
  double a = 0;
  double b = 0;
  double position(double value) const { return (value - a) / b; }
};

// Least squares of value over position, with log10 of the value for a frequency axis. Two
// different positions are needed, or the divisor is 0. Gain lines of 0 dB at y = 300 and 20 dB at
// y = 200 give b = -2000 / 10000 = -0.2 and a = (20 + 100) / 2 = 60, so 10 dB lies at (10 - 60) /
// -0.2 = 250.
Fit FitLine(const std::vector<std::pair<double, double>>& valuePositions, bool logarithmic) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [value, position] : valuePositions) {
    const double v = logarithmic ? std::log10(value) : value;
    n += 1;
    sx += position;
    sy += v;
    sxx += position * position;
    sxy += position * v;
  }
  const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {(sy - b * sx) / n, b};
}

// The polyline's height at x, between its two points around it.
std::optional<double> HeightAt(const std::vector<Point>& points, double x) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Upright pieces are skipped, as they would divide by 0. Between (0, 10) and (10, 30) an x of
    // 4 gives t = 0.4 and a height of 18. An x outside the line finds no piece and gets no value.
    if (points[i - 1].x <= x && x <= points[i].x && points[i].x > points[i - 1].x) {
      const double t = (x - points[i - 1].x) / (points[i].x - points[i - 1].x);
      return points[i - 1].y + t * (points[i].y - points[i - 1].y);
    }
  }
  return std::nullopt;
}

// ngspice's gain in dB of the network at each frequency, one AC point each.
std::vector<double> SpiceGains(const network::Network& network, const std::vector<double>& frequencies) {
  // Builds a deck with one single-point analysis for each frequency, so ngspice solves at the very
  // frequencies asked for. `appendwrite` lets each `wrdata` add its row to points.txt instead of
  // replacing it.
  const std::string out = network.nodeNames.at(static_cast<std::size_t>(network.output));
  std::string deck = "* stage network\n" + network::NetlistElements(network) + ".control\nset numdgt=17\n"
                     "set appendwrite\n";
  for (const double f : frequencies) {
    char line[96];
    // 17 digits bring a double back unchanged, so both sides use the same frequency.
    std::snprintf(line, sizeof line, "ac lin 1 %.17g %.17g\n", f, f);
    deck += line;
    deck += "wrdata points.txt vdb(" + out + ")\n";
  }
  deck += ".endc\n.end\n";
  const TempFolder folder;
  // The temporary stream closes at the end of this statement, so the deck is written out before
  // ngspice starts.
  std::ofstream(folder / "stage.cir") << deck;
  support_testing::RunNgspiceFile(folder / "stage.cir", folder / "stage.log");
  std::ifstream file(folder / "points.txt");
  // The rows come in the order of the deck. Should ngspice fail, the list is short or empty, which
  // the caller's size check catches.
  std::vector<double> gains;
  double f = 0;
  double db = 0;
  while (file >> f >> db) gains.push_back(db);
  return gains;
}

// Compares the drawn figure with two other results: the stage command's JSON for the -3 dB markers
// and ngspice for the curve. The axes are worked out from the figure's own grid lines, so a curve
// and a grid that disagree show up as an error.
TEST(BodeCommand, MarkersAndTheExactCurveLieWithinAPixelOfTheStageReportAndNgspice) {
  if (!support_testing::Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  const TempFolder folder;
  for (const StageExample& example : StageExamples()) {
    SCOPED_TRACE(example.circuit);
    const Ran stage = Zorvane(CommandOn("stage", example, {"--json"}));
    ASSERT_EQ(stage.code, 0) << stage.err;
    const nlohmann::json report = nlohmann::json::parse(stage.out);
    const double lower = report["bandwidth"]["exact"]["lower_hz"];
    const double upper = report["bandwidth"]["exact"]["upper_hz"];

    const std::string svgName = folder / (example.circuit + ".svg");
    const Ran bode = Zorvane(CommandOn("bode", example, {"-o", svgName, "--size", "1200x900"}));
    ASSERT_EQ(bode.code, 0) << bode.err;
    const SvgFigure svg = ReadSvg(ReadWholeFile(svgName));
    ASSERT_GE(svg.decades.size(), 6u);
    ASSERT_GE(svg.gainLines.size(), 4u);
    // `frequency.position` takes the log10 of a frequency, since this fit runs on logarithms;
    // `gain.position` takes plain dB.
    const Fit frequency = FitLine(svg.decades, true);
    const Fit gain = FitLine(svg.gainLines, false);

    for (const auto& [id, hz] : {std::pair<std::string, double>{"lower-3db", lower}, {"upper-3db", upper}}) {
      ASSERT_TRUE(svg.parts.contains(id)) << id;
      EXPECT_NEAR(svg.dataHz.at(id), hz, hz * 1e-5) << id;
      EXPECT_NEAR(svg.parts.at(id)[0].x, frequency.position(std::log10(hz)), 1.0) << id;
    }

    // 20 frequencies over the band and a decade beyond it on either side, where
    // the curve lies inside the gain panel.
    ASSERT_TRUE(svg.parts.contains("gain-exact"));
    const Circuit* circuit = FindCircuit(example.circuit);
    const circuits::Evaluation evaluation = circuit->evaluate(ReadAssignments(*circuit, example.inputs).inputs.values, {});
    ASSERT_TRUE(evaluation.valid);
    std::vector<double> frequencies;
    const double from = lower / 10;
    const double to = upper * 10;
    // Evenly spaced on the log axis with both ends included. For -3 dB points at 100 Hz and 1 MHz
    // the span is 10 Hz to 10 MHz, and each step multiplies by 10^(6/19), about 2.07.
    for (int i = 0; i < 20; ++i) frequencies.push_back(from * std::pow(to / from, i / 19.0));
    const std::vector<double> spice = SpiceGains(evaluation.network, frequencies);
    ASSERT_EQ(spice.size(), frequencies.size());
    // The first and last gain lines stand for the panel's edges. SVG's y grows downwards, so the
    // higher gain can have the smaller y, and the test below orders the two with min and max.
    const double top = gain.position(svg.gainLines.back().first);
    const double bottom = gain.position(svg.gainLines.front().first);
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
      const double x = frequency.position(std::log10(frequencies[i]));
      const double expected = gain.position(spice[i]);
      ASSERT_TRUE(expected >= std::min(top, bottom) && expected <= std::max(top, bottom))
          << frequencies[i] << " Hz, " << spice[i] << " dB is outside the gain panel";
      const std::optional<double> drawn = HeightAt(svg.parts.at("gain-exact"), x);
      ASSERT_TRUE(drawn.has_value()) << frequencies[i] << " Hz";
      EXPECT_NEAR(*drawn, expected, 1.0) << frequencies[i] << " Hz, ngspice " << spice[i] << " dB";
    }
  }
}

// A saved data set holds no components, so the figure has the model's curves and no exact one, and
// its marker belongs at the model's lower point, not the exact network's.
TEST(BodeCommand, ADataSetFileIsDrawnByItsModelAndMarkedAtTheModelsPoints) {
  const TempFolder folder;
  const StageExample& bjt = StageExamples()[1];
  const Ran stage = Zorvane(CommandOn("stage", bjt, {"--json", "--save", folder / "bjt.dta"}));
  ASSERT_EQ(stage.code, 0) << stage.err;
  const nlohmann::json report = nlohmann::json::parse(stage.out);
  const Ran bode = Zorvane({"bode", folder / "bjt.dta", "-o", folder / "bjt.svg"});
  ASSERT_EQ(bode.code, 0) << bode.err;
  const SvgFigure svg = ReadSvg(ReadWholeFile(folder / "bjt.svg"));
  EXPECT_TRUE(svg.parts.contains("gain-model"));
  EXPECT_TRUE(svg.parts.contains("phase-model"));
  EXPECT_FALSE(svg.parts.contains("gain-exact"));
  const double lower = report["bandwidth"]["model"]["lower_hz"];
  EXPECT_NEAR(svg.dataHz.at("lower-3db"), lower, lower * 1e-5);
}

// Both commands read the same saved stage with the same override, so the marker must follow RL=2k2
// and not the stored load.
TEST(BodeCommand, AStageFileWithAChangedValueIsDrawnAsThatStage) {
  const TempFolder folder;
  const StageExample& bjt = StageExamples()[1];
  ASSERT_EQ(Zorvane(CommandOn("stage", bjt, {"--save-stage", folder / "bjt.stage"})).code, 0);
  const Ran stage = Zorvane({"stage", folder / "bjt.stage", "RL=2k2", "--json"});
  ASSERT_EQ(stage.code, 0) << stage.err;
  const double upper = nlohmann::json::parse(stage.out)["bandwidth"]["exact"]["upper_hz"];
  const Ran bode = Zorvane({"bode", folder / "bjt.stage", "RL=2k2", "-o", folder / "bjt.svg"});
  ASSERT_EQ(bode.code, 0) << bode.err;
  const SvgFigure svg = ReadSvg(ReadWholeFile(folder / "bjt.svg"));
  EXPECT_TRUE(svg.parts.contains("gain-exact"));
  EXPECT_NEAR(svg.dataHz.at("upper-3db"), upper, upper * 1e-5);
}

// One overlay is a table the program wrote itself, whose phase column puts its 19 points in both
// panels. The other is a bare two-column file: two rows and no phase, hence two points and no
// phase curve.
TEST(BodeCommand, AnOverlayIsOneMoreCurveInBothPanels) {
  const TempFolder folder;
  const StageExample& fet = StageExamples()[0];
  ASSERT_EQ(Zorvane(CommandOn("table", fet, {"-o", folder / "fet.csv"})).code, 0);
  folder.write("gain.txt", "100 5.2\n1000 6.1\n");
  const Ran bode = Zorvane(CommandOn("bode", fet, {"-o", folder / "fet.svg", "--overlay", folder / "fet.csv",
                                                 "--overlay", folder / "gain.txt", "--dark", "--title", "Mine"}));
  ASSERT_EQ(bode.code, 0) << bode.err;
  const std::string text = ReadWholeFile(folder / "fet.svg");
  const SvgFigure svg = ReadSvg(text);
  EXPECT_EQ(svg.parts.at("overlay-1").size(), 19u);
  EXPECT_EQ(svg.parts.at("overlay-1-phase").size(), 19u);
  EXPECT_EQ(svg.parts.at("overlay-2").size(), 2u);
  EXPECT_FALSE(svg.parts.contains("overlay-2-phase"));
}

// Checks that the bands are present, not where they lie; their values are tested with SpreadBands.
TEST(BodeCommand, TolerancesShadeABandUnderBothCurvesAndNoneWithout) {
  const TempFolder folder;
  const StageExample& bjt = StageExamples()[1];
  const std::vector<std::string> varied = {"--tol", "R=5%", "--range", "Beta=100..300", "--seed", "3"};
  std::vector<std::string> options = {"-o", folder / "band.svg"};
  options.insert(options.end(), varied.begin(), varied.end());
  const Ran band = Zorvane(CommandOn("bode", bjt, options));
  ASSERT_EQ(band.code, 0) << band.err;
  const SvgFigure svg = ReadSvg(ReadWholeFile(folder / "band.svg"));
  EXPECT_TRUE(svg.parts.contains("gain-band"));
  EXPECT_TRUE(svg.parts.contains("phase-band"));
  EXPECT_TRUE(svg.parts.contains("gain-exact"));

  // --seed and --runs vary no input by themselves, so they are accepted and no band is drawn.
  ASSERT_EQ(Zorvane(CommandOn("bode", bjt, {"-o", folder / "plain.svg", "--seed", "3", "--runs", "10"})).code, 0);
  const SvgFigure plain = ReadSvg(ReadWholeFile(folder / "plain.svg"));
  EXPECT_FALSE(plain.parts.contains("gain-band"));
  EXPECT_FALSE(plain.parts.contains("phase-band"));
  EXPECT_TRUE(plain.parts.contains("gain-exact"));
}

struct BadLine {
  std::vector<std::string> options;
  int code;
  std::string err;
};

// The spread's own complaint about `options` for the BJT example, without the
// program's name: the bode command reads them the same way.
std::string SpreadLine(const std::vector<std::string>& options) {
  // The expected text is taken from the spread command itself, so the cases built on it survive a
  // change of wording as long as both commands still agree.
  const Ran spread = Zorvane(CommandOn("spread", StageExamples()[1], options));
  EXPECT_EQ(spread.code, 2);
  const std::string prefix = "zorvane: ";
  EXPECT_EQ(spread.err.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(spread.err.ends_with("\n"));
  // Cuts the 9 characters of the prefix and the final newline: "zorvane: no\n" is 12 long and
  // leaves 12 - 9 - 1 = 2.
  return spread.err.substr(prefix.size(), spread.err.size() - prefix.size() - 1);
}

// Each case must print its exact line and nothing on standard output, with code 2 for a bad option
// and 1 for a file that cannot be opened or created. At the end the folder is listed, to show that
// no case left a picture or a partial file behind.
TEST(BodeCommand, BadInputGetsOneLineAndLeavesNoFile) {
  const TempFolder folder;
  folder.write("empty.csv", "frequency_hz,gain_db\n");
  // Stands for a figure from an earlier run, which a failing command must not damage.
  folder.write("old.svg", "the old figure");
  const StageExample& bjt = StageExamples()[1];
  const std::string out = folder / "new.svg";
  const std::vector<BadLine> cases = {
      {{"-o", folder / "new.gif"}, 2, "zorvane: -o: '" + folder / "new.gif" + "' ends neither in .svg, .png nor .pdf\n"},
      {{}, 2, "zorvane: bode: -o OUT.svg, OUT.png or OUT.pdf is needed\n"},
      {{"-o", out, "--size", "0x10"}, 2,
       "zorvane: --size: '0x10' is no size (WxH, such as 1280x960, each 1 to 10000)\n"},
      {{"-o", out, "--size", "10001x10"}, 2,
       "zorvane: --size: '10001x10' is no size (WxH, such as 1280x960, each 1 to 10000)\n"},
      {{"-o", out, "--size", "640"}, 2, "zorvane: --size: '640' is no size (WxH, such as 1280x960, each 1 to 10000)\n"},
      {{"-o", out, "--from", "1x"}, 2, "zorvane: --from: '1x' is no frequency above 0\n"},
      {{"-o", out, "--from", "1k", "--to", "100"}, 2, "zorvane: --to must be above --from\n"},
      {{"-o", out, "--overlay", folder / "empty.csv"}, 2,
       "zorvane: --overlay: " + folder / "empty.csv" + ": no rows of frequency and gain\n"},
      {{"-o", out, "--overlay", folder / "none.csv"}, 1,
       "zorvane: " + folder / "none.csv" + ": cannot open: No such file or directory\n"},
      {{"-o", out, "--tol", "Q=5%"}, 2, "zorvane: --tol: there is no input 'Q'\n"},
      {{"-o", out, "--tol", "R=5"}, 2, "zorvane: --tol: 'R=5' is no tolerance (NAME=PERCENT, such as R=1% or Rc=5%)\n"},
      {{"-o", out, "--range", "Beta=300..100"}, 2, "zorvane: " + SpreadLine({"--range", "Beta=300..100"}) + "\n"},
      {{"-o", out, "--tol", "R=5%", "--runs", "16385"}, 2,
       "zorvane: --runs: '16385' is no number of runs (a whole number from 1 to 16384)\n"},
      {{"-o", out, "--tol", "R=5%", "--seed", "x"}, 2,
       "zorvane: --seed: 'x' is no seed (a whole number from 0 to 18446744073709551615)\n"},
      {{"-o", out, "--tol", "R=5%", "--dist", "cauchy"}, 2, "zorvane: " + SpreadLine({"--dist", "cauchy"}) + "\n"},
      {{"-o", folder / "missing/new.svg"}, 1,
       "zorvane: " + folder / "missing/new.svg" + ": cannot create: No such file or directory\n"},
  };
  for (const BadLine& c : cases) {
    std::string line;
    for (const std::string& o : c.options) line += o + " ";
    const Ran run = Zorvane(CommandOn("bode", bjt, c.options));
    EXPECT_EQ(run.code, c.code) << line;
    EXPECT_EQ(run.err, c.err) << line;
    EXPECT_EQ(run.out, "") << line;
  }
  // A data set has to be saved first for the case that gives --tol without known parts; it is
  // removed again so that the listing below holds only what the test put there at the start.
  const Ran stage = Zorvane(CommandOn("stage", bjt, {"--save", folder / "bjt.dta"}));
  ASSERT_EQ(stage.code, 0) << stage.err;
  EXPECT_EQ(Zorvane({"bode", folder / "bjt.dta", "-o", out, "--tol", "R=5%"}).err,
            "zorvane: --tol and --range need a CIRCUIT with its inputs or a stage file, not a data set\n");
  std::filesystem::remove(folder / "bjt.dta");
  EXPECT_EQ(Zorvane({"bode", "mosfet", "Vdd=1", "-o", out}).err,
            "zorvane: unknown circuit 'mosfet' (circuits: fet, bjt, follower, valve)\n");
  // The overlay is read before the output is written, so the old picture must survive.
  EXPECT_EQ(Zorvane(CommandOn("bode", bjt, {"-o", folder / "old.svg", "--overlay", folder / "empty.csv"})).code, 2);
  EXPECT_EQ(ReadWholeFile(folder / "old.svg"), "the old figure");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    left.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"empty.csv", "old.svg"}));
}

}  // namespace
}  // namespace cli
