#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/bode_command.h"
#include "cli/graph_picture.h"
#include "cli/stage.h"
#include "cli/stage_report.h"
#include "cli/sweep_table.h"
#include "cli/terminal_graph.h"
#include "cli/value_notation.h"
#include "files/data_file_load.h"
#include "files/file_layout.h"
#include "platform/files/file_writer.h"
#include "platform/files/text_file.h"

namespace cli {

namespace {

constexpr std::string_view kUsageHead =
    "Usage:\n"
    "  zorvane                                   the interactive program\n"
    "  zorvane -h | --help                       this text\n"
    "  zorvane --version                         the program's version\n"
    "  zorvane stage CIRCUIT NAME=VALUE... [--json] [--save FILE]\n"
    "  zorvane table (FILE | CIRCUIT NAME=VALUE...) [--from HZ] [--to HZ]\n"
    "                [--scale S] [--per N] [--format csv|tsv|file] [-o OUT]\n"
    "  zorvane plot  (FILE | CIRCUIT NAME=VALUE...) [--gain | --phase]\n"
    "                [-o OUT.png | OUT.svg] [--size WxH]\n"
    "  zorvane bode  (FILE | CIRCUIT NAME=VALUE...) -o OUT.svg|OUT.png|OUT.pdf\n"
    "                [--size WxH] [--from HZ] [--to HZ] [--dark]\n"
    "                [--overlay FILE]... [--title TEXT]\n"
    "\n"
    "Commands:\n"
    "  stage   the stage report: inputs, stored results, intermediates, bias point\n"
    "          and region, -3 dB points of the model and of the exact network, the\n"
    "          model's largest differences from it, and warnings\n"
    "    --json          the same as one JSON object\n"
    "    --save FILE     also write the data-set file, as the interactive save does\n"
    "  table   the frequency response table of a data-set or table file or a stage\n"
    "    --from HZ       lower frequency limit (default 10)\n"
    "    --to HZ         upper frequency limit, multiplied by 1.1 (default 1e7)\n"
    "    --scale S       scale number, 10 for a decade, 2 for an octave (default 10)\n"
    "    --per N         values per decade or octave (default 3)\n"
    "    --format F      csv (default), tsv, or file: the interactive table file\n"
    "    -o OUT          write to OUT instead of standard output\n"
    "  plot    the gain (default) or phase graph; on the terminal without -o\n"
    "    --gain          the frequency response graph\n"
    "    --phase         the phase response graph\n"
    "    -o OUT          write a PNG (OUT.png) or an SVG (OUT.svg)\n"
    "    --size WxH      the picture's size in pixels (default 640x480)\n"
    "  bode    a Bode figure for a report: gain and phase of the exact network\n"
    "          (solid) and the three-corner model (dashed), -3 dB points marked\n"
    "    -o OUT          write an SVG, a PNG or a PDF (by the ending)\n"
    "    --size WxH      the figure's size in pixels (default 1200x900, at most\n"
    "                    10000x10000)\n"
    "    --from HZ       lowest frequency (default: the decade at or below both\n"
    "                    10 Hz and a tenth of the lower -3 dB point)\n"
    "    --to HZ         highest frequency (default: the decade at or above both\n"
    "                    10 MHz and ten times the upper -3 dB point)\n"
    "    --dark          a dark background instead of white\n"
    "    --overlay FILE  one more curve: frequency, gain in dB, optional phase\n"
    "                    (table CSV or TSV, ngspice wrdata, a simulator's export)\n"
    "    --title TEXT    the title instead of the circuit and its values\n"
    "\n"
    "Circuits and their inputs (NAME in any case; [optional]):\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Values: 4700, 4.7e3, 4.7k, 4k7, 2n2, 1M, 2.2meg, 4R7 (ohms), with an optional\n"
    "unit: ohm or \xCE\xA9, F, V, A (10uF, 12V). Prefixes: p n u \xC2\xB5 m k M G meg.\n"
    "\n"
    "Exit status: 0 success, 1 a file cannot be read or written, 2 a usage error.\n"
    "See zorvane(1).\n";

// A failure the user is told about in one line, with the exit code it ends in.
struct Failure {
  int code = kUsageError;
  std::string message;
};

// The data set, and the table when the source is a table file that holds one.
struct Source {
  core::DataSet dataSet;
  std::optional<files::LoadedFile> file;
  std::optional<Failure> failure;
};

std::optional<Failure> ReadStage(std::span<const std::string> operands, const Circuit& circuit, Stage& stage) {
  const Assignments assignments = ReadAssignments(circuit, operands.subspan(1));
  if (!assignments.error.empty()) return Failure{kUsageError, std::string(circuit.name) + ": " + assignments.error};
  stage = CalculateStage(circuit, assignments.inputs);
  if (!stage.valid) {
    return Failure{kUsageError, std::string(circuit.name) +
                                    ": these values cannot be calculated (a divisor is zero, the bias has no "
                                    "solution, or a result is not finite)"};
  }
  return std::nullopt;
}

std::string CircuitNames() {
  std::string names;
  for (const Circuit& circuit : Circuits()) names += (names.empty() ? "" : ", ") + std::string(circuit.name);
  return names;
}

Failure UnknownCircuit(std::string_view name) {
  return {kUsageError, "unknown circuit '" + std::string(name) + "' (circuits: " + CircuitNames() + ")"};
}

Source ReadSource(std::span<const std::string> operands) {
  Source source;
  if (operands.empty()) {
    source.failure = Failure{kUsageError, "a FILE or a CIRCUIT with its NAME=VALUE inputs is needed"};
    return source;
  }
  if (const Circuit* circuit = FindCircuit(operands[0])) {
    Stage stage;
    source.failure = ReadStage(operands, *circuit, stage);
    source.dataSet = stage.dataSet;
    return source;
  }
  if (operands.size() > 1) {
    source.failure = UnknownCircuit(operands[0]);
    return source;
  }
  platform::files::TextReader reader;
  if (!reader.open(operands[0])) {
    source.failure = Failure{kFileFailure, operands[0] + ": " + reader.error().message};
    return source;
  }
  files::LoadedFile loaded = files::ReadDataFile(reader);
  if (reader.error().code != 0) {
    source.failure = Failure{kFileFailure, operands[0] + ": " + reader.error().message};
    return source;
  }
  source.dataSet = loaded.dataSet;
  source.file = std::move(loaded);
  return source;
}

std::optional<Failure> WriteFile(const std::string& name, std::string_view text) {
  platform::files::FileWriter writer;
  if (writer.open(name) && writer.write(text) && writer.commit()) return std::nullopt;
  return Failure{kFileFailure, name + ": " + writer.error().message};
}

std::optional<Failure> ReadOptionValue(const std::string& option, const std::string& text, Quantity quantity,
                                       double& value) {
  if (text.empty()) return std::nullopt;
  const std::optional<double> read = ParseValue(text, quantity);
  if (!read) return Failure{kUsageError, option + ": '" + text + "' is no value"};
  value = *read;
  return std::nullopt;
}

// ---- stage ----

struct StageOptions {
  std::vector<std::string> operands;
  bool json = false;
  std::string save;
};

std::optional<Failure> RunStage(const StageOptions& options, std::ostream& out) {
  if (options.operands.empty()) return Failure{kUsageError, "stage: a CIRCUIT is needed (" + CircuitNames() + ")"};
  const Circuit* circuit = FindCircuit(options.operands[0]);
  if (circuit == nullptr) return UnknownCircuit(options.operands[0]);
  Stage stage;
  if (auto failure = ReadStage(options.operands, *circuit, stage)) return failure;
  out << (options.json ? StageReportJson(stage) : StageReportText(stage, circuit->title));
  if (!options.save.empty()) return WriteFile(options.save, files::DataSetFileText(stage.dataSet));
  return std::nullopt;
}

// ---- table ----

struct TableOptions {
  std::vector<std::string> operands;
  std::string from, to, scale, per;
  std::string format = "csv";
  std::string output;
};

std::optional<Failure> RunTable(const TableOptions& options, std::ostream& out) {
  SweepRequest request;
  if (auto f = ReadOptionValue("--from", options.from, Quantity::kFrequency, request.from)) return f;
  if (auto f = ReadOptionValue("--to", options.to, Quantity::kFrequency, request.to)) return f;
  if (auto f = ReadOptionValue("--scale", options.scale, Quantity::kNumber, request.scale)) return f;
  if (auto f = ReadOptionValue("--per", options.per, Quantity::kNumber, request.per)) return f;
  const CheckedSweep checked = CheckSweep(request);
  if (!checked.error.empty()) return Failure{kUsageError, checked.error};
  const Source source = ReadSource(options.operands);
  if (source.failure) return source.failure;
  const TableFormat format = options.format == "file"  ? TableFormat::kFile
                             : options.format == "tsv" ? TableFormat::kTsv
                                                       : TableFormat::kCsv;
  const SweptRows swept = SweepRows(source.dataSet, checked.sweep, format == TableFormat::kFile);
  if (!swept.error.empty()) return Failure{kUsageError, swept.error};
  const std::string text = TableText(source.dataSet, checked.sweep, swept.rows, format);
  if (!options.output.empty()) return WriteFile(options.output, text);
  out << text;
  return std::nullopt;
}

// ---- plot ----

struct PlotOptions {
  std::vector<std::string> operands;
  bool phase = false;
  std::string output;
  std::string size;
};

std::optional<Failure> ReadSize(const std::string& text, int& width, int& height) {
  constexpr int kLargest = 16384;
  const std::size_t x = text.find_first_of("xX");
  const auto number = [](std::string_view digits) -> std::optional<int> {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  const std::optional<int> w = x == std::string::npos ? std::nullopt : number(std::string_view(text).substr(0, x));
  const std::optional<int> h = x == std::string::npos ? std::nullopt : number(std::string_view(text).substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargest || *h > kLargest) {
    return Failure{kUsageError, "--size: '" + text + "' is no size (WxH, such as 1280x960, each 1 to 16384)"};
  }
  width = *w;
  height = *h;
  return std::nullopt;
}

// The state the graph module would hold: a table file's rows and settings as the
// loader restores them, or the sweep of the ordinary table command on the screen.
std::optional<Failure> GraphStateOf(const Source& source, core::AppState& app) {
  app.dataSet = source.dataSet;
  if (source.file && source.file->hasTable && source.file->table.rowCount > 0) {
    app.table = source.file->table;
    app.sweep = source.file->sweep;
    app.graph = source.file->graph;
    app.tableFromFile = source.file->graphMarked;
    return std::nullopt;
  }
  app.sweep = CheckSweep(SweepRequest{}).sweep;
  const SweptRows swept = SweepRows(app.dataSet, app.sweep, false);
  if (!swept.error.empty()) return Failure{kUsageError, swept.error};
  for (const core::ResponseRow& row : swept.rows) app.table.row(++app.table.rowCount) = row;
  return std::nullopt;
}

std::optional<Failure> RunPlot(const PlotOptions& options) {
  int width = kGraphWidth;
  int height = kGraphHeight;
  if (!options.size.empty()) {
    if (auto f = ReadSize(options.size, width, height)) return f;
  }
  const bool svg = EndsWithNoCase(options.output, ".svg");
  if (!options.output.empty() && !svg && !EndsWithNoCase(options.output, ".png")) {
    return Failure{kUsageError, "-o: '" + options.output + "' ends neither in .png nor in .svg"};
  }
  const Source source = ReadSource(options.operands);
  if (source.failure) return source.failure;
  core::AppState app;
  if (auto f = GraphStateOf(source, app)) return f;
  const GraphKind kind = options.phase ? GraphKind::kPhase : GraphKind::kGain;
  if (options.output.empty()) {
    std::string error;
    if (!ShowGraphOnTerminal(app, kind, error)) return Failure{kFileFailure, error};
    return std::nullopt;
  }
  const platform::graphics::DisplayList list = GraphDisplayList(app, kind);
  return WriteFile(options.output, svg ? GraphSvg(list, width, height) : GraphPng(list, width, height));
}

}  // namespace

std::string UsageText() {
  std::string text(kUsageHead);
  for (const Circuit& circuit : Circuits()) {
    text += "  " + std::string(circuit.name);
    text.append(10 - circuit.name.size(), ' ');
    for (const InputInfo& input : circuit.inputs) {
      if (&input != &circuit.inputs.front()) text += ' ';
      text += input.optional ? "[" + std::string(input.name) + "]" : std::string(input.name);
    }
    text += '\n';
  }
  return text += kUsageTail;
}

int RunCommandLine(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
  CLI::App app{"zorvane", "zorvane"};
  app.set_help_flag();
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);

  StageOptions stage;
  CLI::App* stageCommand = app.add_subcommand("stage");
  stageCommand->set_help_flag();
  stageCommand->add_flag("-h,--help", help);
  stageCommand->add_option("operands", stage.operands);
  stageCommand->add_flag("--json", stage.json);
  stageCommand->add_option("--save", stage.save);

  TableOptions table;
  CLI::App* tableCommand = app.add_subcommand("table");
  tableCommand->set_help_flag();
  tableCommand->add_flag("-h,--help", help);
  tableCommand->add_option("operands", table.operands);
  tableCommand->add_option("--from", table.from);
  tableCommand->add_option("--to", table.to);
  tableCommand->add_option("--scale", table.scale);
  tableCommand->add_option("--per", table.per);
  tableCommand->add_option("--format", table.format)->check(CLI::IsMember({"csv", "tsv", "file"}));
  tableCommand->add_option("-o", table.output);

  PlotOptions plot;
  bool gain = false;
  CLI::App* plotCommand = app.add_subcommand("plot");
  plotCommand->set_help_flag();
  plotCommand->add_flag("-h,--help", help);
  plotCommand->add_option("operands", plot.operands);
  CLI::Option* gainFlag = plotCommand->add_flag("--gain", gain);
  plotCommand->add_flag("--phase", plot.phase)->excludes(gainFlag);
  plotCommand->add_option("-o", plot.output);
  plotCommand->add_option("--size", plot.size);

  BodeOptions bode;
  CLI::App* bodeCommand = AddBodeCommand(app, bode, help);

  app.require_subcommand(0, 1);

  if (!arguments.empty() && !arguments[0].starts_with('-') && arguments[0] != "stage" && arguments[0] != "table" &&
      arguments[0] != "plot" && arguments[0] != "bode") {
    err << "zorvane: unknown command '" << arguments[0]
        << "' (commands: stage, table, plot, bode; see zorvane --help)\n";
    return kUsageError;
  }
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    err << "zorvane: " << e.what() << "\n";
    return kUsageError;
  }
  std::optional<Failure> failure;
  if (help) {
    out << UsageText();
  } else if (version) {
    out << "zorvane " << ZORVANE_VERSION << "\n";
  } else if (*stageCommand) {
    failure = RunStage(stage, out);
  } else if (*tableCommand) {
    failure = RunTable(table, out);
  } else if (*plotCommand) {
    failure = RunPlot(plot);
  } else if (*bodeCommand) {
    if (auto f = RunBode(bode)) failure = Failure{f->code, f->message};
  } else {
    failure = Failure{kUsageError, "a command is needed: stage, table, plot or bode (see zorvane --help)"};
  }
  // Data that did not reach standard output (a full disk, a closed pipe) is a
  // failed write like any other file's.
  out.flush();
  if (!failure && !out) failure = Failure{kFileFailure, "standard output: cannot write"};
  if (!failure) return kSuccess;
  err << "zorvane: " << failure->message << "\n";
  return failure->code;
}

}  // namespace cli
