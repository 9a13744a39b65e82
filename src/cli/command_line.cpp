#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/bode_command.h"
#include "cli/design_command.h"
#include "cli/graph_picture.h"
#include "cli/netlist_command.h"
#include "cli/shown_text.h"
#include "cli/spread_command.h"
#include "cli/stage.h"
#include "cli/stage_operands.h"
#include "cli/stage_report.h"
#include "cli/sweep_table.h"
#include "cli/terminal_graph.h"
#include "cli/value_notation.h"
#include "design/series.h"
#include "files/data_file_load.h"
#include "files/file_layout.h"
#include "platform/files/save_signals.h"
#include "platform/files/text_file.h"

namespace cli {

namespace {

constexpr std::string_view kUsageHead =
    "Usage:\n"
    "  zorvane                                   the interactive program\n"
    "  zorvane -h | --help                       this text\n"
    "  zorvane --version                         the program's version\n";

constexpr std::string_view kDesignHead = "Design targets and choices ([default]):\n";

constexpr std::string_view kCircuitsHead = "Circuits and their inputs (NAME in any case; [optional]):\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Values: 4700, 4.7e3, 4.7k, 4k7, 2n2, 1M, 2.2meg, 4R7 (ohms), with an optional\n"
    "unit: ohm or \xCE\xA9, F, V, A, Hz (10uF, 12V). Prefixes: p n u \xC2\xB5 m k K M G meg.\n"
    "\n"
    "Exit status: 0 success, 1 a file cannot be read or written, 2 a usage error,\n"
    "3 a design that misses a target.\n"
    "See zorvane(1).\n";

// The lines by which a file is judged, as the loader reads them.
std::vector<std::string> FirstLines(platform::files::TextReader& reader) {
  std::vector<std::string> lines;
  for (int i = 0; i < 6 && !reader.eof(); ++i) lines.push_back(reader.readLine(files::kReadCapacity));
  return lines;
}

}  // namespace

Source ReadSource(std::span<const std::string> operands) {
  Source source;
  if (operands.empty()) {
    source.failure = Failure{kUsageError, "a FILE or a CIRCUIT with its NAME=VALUE inputs is needed"};
    return source;
  }
  const StageOperands operandsOfStage = ReadStageOperands(operands);
  if (operandsOfStage.failure) {
    source.failure = operandsOfStage.failure;
    return source;
  }
  if (operandsOfStage.circuit != nullptr) {
    StageCalculation calculation;
    source.failure = ReadStage(operandsOfStage.assignments, *operandsOfStage.circuit, calculation);
    const Stage& stage = calculation.stage;
    source.dataSet = stage.dataSet;
    if (!source.failure && stage.analysis.capacitances) source.exact = stage.exactNetwork;
    return source;
  }
  if (operands.size() > 1) {
    source.failure = UnknownCircuit(operands[0]);
    return source;
  }
  // "-" is standard input, read as a file is (redirected from one).
  const bool standardInput = operands[0] == "-";
  const std::string name = standardInput ? "/dev/stdin" : operands[0];
  const std::string shownName = standardInput ? "standard input" : Echoed(operands[0]);
  platform::files::TextReader reader;
  const auto unread = [&] {
    source.failure = Failure{kFileFailure, shownName + ": " + reader.error().message};
    return source;
  };
  if (!reader.open(name)) return unread();
  const std::vector<std::string> head = FirstLines(reader);
  if (reader.error().code != 0) return unread();
  if (!files::HasDataFileLayout(head)) {
    source.failure = Failure{kFileFailure, shownName + ": neither a data-set file nor a table file (lines 3 to 6 "
                                                       "are not the cut-off frequencies and the gain)"};
    return source;
  }
  // Read again from its start, as the loader reads it.
  reader.close();
  if (!reader.open(name)) return unread();
  files::LoadedFile loaded = files::ReadDataFile(reader);
  if (reader.error().code != 0) return unread();
  source.dataSet = loaded.dataSet;
  source.file = std::move(loaded);
  return source;
}

namespace {

std::optional<Failure> ReadOptionValue(const std::string& option, const std::string& text, Quantity quantity,
                                       double& value) {
  if (text.empty()) return std::nullopt;
  const ValueReading read = ReadValue(text, quantity);
  if (!read.value) return Failure{kUsageError, option + ": " + ValueProblem(option, text, quantity, read)};
  value = *read.value;
  return std::nullopt;
}

// ---- stage ----

std::optional<Failure> RunStage(const Parsed& options, std::ostream& out) {
  if (options.operands.empty()) return Failure{kUsageError, "stage: a CIRCUIT is needed (" + CircuitNames() + ")"};
  const StageOperands operands = ReadStageOperands(options.operands);
  if (operands.failure) return operands.failure;
  if (operands.circuit == nullptr) return UnknownCircuit(options.operands[0]);
  const Circuit* circuit = operands.circuit;
  StageCalculation calculation;
  const SettingsText settings{options.value("--vcesat"), options.value("--pmax"), options.value("--tube")};
  if (auto failure = ReadStage(operands.assignments, *circuit, calculation, options.flag("--explain"), settings)) {
    return failure;
  }
  const Stage& stage = calculation.stage;
  out << (options.flag("--json") ? StageReportJson(stage) : StageReportText(stage, circuit->title));
  // The report reaches standard output before the files, which may be the same.
  out.flush();
  return WriteStageFiles(options, stage, out);
}

// ---- table ----

std::optional<Failure> RunTable(const Parsed& options, std::ostream& out) {
  SweepRequest request;
  if (auto f = ReadOptionValue("--from", options.value("--from"), Quantity::kFrequency, request.from)) return f;
  if (auto f = ReadOptionValue("--to", options.value("--to"), Quantity::kFrequency, request.to)) return f;
  if (auto f = ReadOptionValue("--scale", options.value("--scale"), Quantity::kNumber, request.scale)) return f;
  if (auto f = ReadOptionValue("--per", options.value("--per"), Quantity::kNumber, request.per)) return f;
  const CheckedSweep checked = CheckSweep(request);
  if (!checked.error.empty()) return Failure{kUsageError, checked.error};
  const Source source = ReadSource(options.operands);
  if (source.failure) return source.failure;
  const std::string& formatName = options.value("--format");
  const TableFormat format = formatName == "file"  ? TableFormat::kFile
                             : formatName == "tsv" ? TableFormat::kTsv
                                                   : TableFormat::kCsv;
  const SweptRows swept =
      SweepRows(source.dataSet, checked.sweep, format == TableFormat::kFile ? RowsFor::kFile : RowsFor::kScript,
                source.exact ? &*source.exact : nullptr);
  if (!swept.error.empty()) return Failure{kUsageError, swept.error};
  const std::string text = TableText(source.dataSet, checked.sweep, swept.rows, format);
  const std::string& output = options.value("-o");
  if (!output.empty()) return WriteFile(output, text, out);
  out << text;
  return std::nullopt;
}

// ---- plot ----

// The graph screen drawn at any size up to this many pixels a side.
constexpr int kLargestPlotSide = 16384;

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
  const SweptRows swept = SweepRows(app.dataSet, app.sweep, RowsFor::kScreen, source.exact ? &*source.exact : nullptr);
  if (!swept.error.empty()) return Failure{kUsageError, swept.error};
  for (const core::ResponseRow& row : swept.rows) app.table.row(++app.table.rowCount) = row;
  return std::nullopt;
}

std::optional<Failure> RunPlot(const Parsed& options, std::ostream& out) {
  int width = kGraphWidth;
  int height = kGraphHeight;
  const std::string& size = options.value("--size");
  if (!size.empty()) {
    if (auto f = ReadPictureSize(size, kLargestPlotSide, width, height)) return f;
  }
  const std::string& output = options.value("-o");
  // Standard output gets a PNG, as a graph piped into an image viewer expects.
  const bool svg = EndsWithNoCase(output, ".svg");
  if (!output.empty() && output != "-" && !svg && !EndsWithNoCase(output, ".png")) {
    return Failure{kUsageError, "-o: '" + Echoed(output) + "' ends neither in .png nor in .svg"};
  }
  const Source source = ReadSource(options.operands);
  if (source.failure) return source.failure;
  core::AppState app;
  if (auto f = GraphStateOf(source, app)) return f;
  const GraphKind kind = options.flag("--phase") ? GraphKind::kPhase : GraphKind::kGain;
  if (output.empty()) {
    const std::string error = ShowGraphOnTerminal(app, kind);
    if (!error.empty()) return Failure{kFileFailure, error};
    return std::nullopt;
  }
  const platform::graphics::DisplayList list = GraphDisplayList(app, kind);
  return WriteFile(output, svg ? GraphSvg(list, width, height) : GraphPng(list, width, height), out);
}

// ---- the subcommands ----

constexpr std::array kStageOptions{
    Option{"--json", "", "the same as one JSON object"},
    Option{"--explain", "", "also the working: each step's formula, numbers and value"},
    Option{"--save", "FILE", "also write the data-set file, as the interactive save does"},
    Option{"--save-stage", "FILE", "also write the circuit and its inputs as a stage file"},
    Option{"--vcesat", "V", "the transistor's saturation voltage (bjt, follower; 0.2 V)"},
    Option{"--pmax", "W", "warn when the device dissipates more than W watts"},
    Option{"--tube", "NAME", "the valve's triode law: 12AX7, 12AT7, 12AU7, ECC88, 6SN7,\n"
                             "                    or mu=,ex=,kg1=,kp=,kvb= (valve)"},
};

constexpr std::array kTableOptions{
    Option{"--from", "HZ", "lower frequency limit (default 10)"},
    Option{"--to", "HZ", "upper frequency limit, multiplied by 1.1 (default 1e7)"},
    Option{"--scale", "S", "scale number, 10 for a decade, 2 for an octave (default 10)"},
    Option{"--per", "N", "values per decade or octave (default 3)"},
    Option{"--format", "F", "csv (default), tsv, or file: the interactive table file", kTableFormats},
    Option{"-o", "OUT", "write to OUT instead of standard output"},
};

constexpr std::array kPlotOptions{
    Option{"--gain", "", "the frequency response graph"},
    Option{"--phase", "", "the phase response graph", {}, "--gain"},
    Option{"-o", "OUT", "write a PNG (OUT.png) or an SVG (OUT.svg)"},
    Option{"--size", "WxH", "the picture's size in pixels (default 640x480)"},
};

constexpr std::array kDesignOptions{
    Option{"--series", "S", "the resistors' series: E6, E12, E24 (default), E48, E96, E192", design::kSeriesNames},
    Option{"--json", "", "the design as one JSON object"},
    Option{"--save", "FILE", "also write the rounded design's data-set file"},
    Option{"--save-stage", "FILE", "also write the rounded design as a stage file"},
};

constexpr std::array kNetlistOptions{
    Option{"--small-signal", "", "the exact small-signal network instead of the real circuit"},
    Option{"-o", "FILE", "write to FILE instead of standard output"},
    Option{"--tube", "NAME", "the valve as this triode law, not as its linear model"},
};

constexpr std::array kCommands{
    Command{"stage",
            "stage (CIRCUIT | STAGEFILE) NAME=VALUE... [--json] [--explain]\n"
            "                [--save FILE] [--save-stage FILE] [--vcesat V] [--pmax W]\n"
            "                [--tube NAME|LIST]",
            "the stage report: inputs, stored results, intermediates, bias point\n"
            "          and region, -3 dB points of the model and of the exact network, the\n"
            "          model's largest differences from it, and warnings; then Zin and Zout,\n"
            "          the headroom at the load and the power",
            kStageOptions, RunStage},
    Command{"table",
            "table (FILE | CIRCUIT NAME=VALUE... | STAGEFILE NAME=VALUE...)\n"
            "                [--from HZ] [--to HZ]\n"
            "                [--scale S] [--per N] [--format csv|tsv|file] [-o OUT]",
            "the frequency response table of a data-set or table file or a stage", kTableOptions, RunTable},
    Command{"plot",
            "plot  (FILE | CIRCUIT NAME=VALUE... | STAGEFILE NAME=VALUE...)\n"
            "                [--gain | --phase]\n"
            "                [-o OUT.png | OUT.svg] [--size WxH]",
            "the gain (default) or phase graph; on the terminal without -o", kPlotOptions, RunPlot},
    Command{"netlist",
            "netlist (CIRCUIT NAME=VALUE... | FILE) [--small-signal] [-o FILE]\n"
            "                [--tube NAME|LIST]",
            "an ngspice deck of the stage (ngspice -b) that prints the mid-band\n"
            "          gain in dB and the -3 dB points; FILE is a stage report in JSON",
            kNetlistOptions, RunNetlist},
    Command{"bode", kBodeSynopsis, kBodeSummary, kBodeOptions, RunBode},
    Command{"design", "design CIRCUIT TARGET=VALUE... [--series S] [--json] [--save FILE] [--save-stage FILE]",
            "a stage from its targets, rounded to standard values and checked\n"
            "          through the stage report's analysis; exit 3 when a target is missed",
            kDesignOptions, RunDesign},
    Command{"spread", kSpreadSynopsis, kSpreadSummary, kSpreadOptions, RunSpread},
};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// "stage, table, plot" with `last` ("or") in place of the last comma when given.
std::string CommandList(std::string_view last = {}) {
  std::string text;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (i > 0) text += i + 1 == kCommands.size() && !last.empty() ? " " + std::string(last) + " " : ", ";
    text += kCommands[i].name;
  }
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// The subcommands and their options, each value or flag kept in `parsed` under
// the option's name.
std::vector<CLI::App*> DefineCommands(CLI::App& app, bool& help, std::vector<Parsed>& parsed) {
  std::vector<CLI::App*> subcommands;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    const Command& command = kCommands[i];
    CLI::App* sub = app.add_subcommand(std::string(command.name));
    sub->set_help_flag();
    sub->add_flag("-h,--help", help);
    sub->add_option("operands", parsed[i].operands);
    for (const Option& option : command.options) {
      const std::string name(option.name);
      if (option.argument.empty()) {
        sub->add_flag(name, parsed[i].flags[name]);
        continue;
      }
      if (option.repeatable) {
        sub->add_option(name, parsed[i].lists[name])
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        continue;
      }
      CLI::Option* added = sub->add_option(name, parsed[i].values[name]);
      if (!option.choices.empty()) {
        added->check(CLI::IsMember(std::vector<std::string>(option.choices.begin(), option.choices.end())));
      }
    }
    for (const Option& option : command.options) {
      if (!option.excludes.empty()) {
        sub->get_option(std::string(option.name))->excludes(sub->get_option(std::string(option.excludes)));
      }
    }
    subcommands.push_back(sub);
  }
  return subcommands;
}

// Standard output on a terminal: each write's text with the control characters
// WithoutControls finds in it as '?', its line ends and tabs kept for the lines
// and columns of the output.
class TerminalOutput : public std::streambuf {
 public:
  explicit TerminalOutput(std::ostream& sink) : sink_(sink) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    sink_ << WithoutControls(std::string_view(text, static_cast<std::size_t>(n)), true);
    return sink_ ? n : 0;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override {
    sink_.flush();
    return sink_ ? 0 : -1;
  }

 private:
  std::ostream& sink_;
};

// CLI11's own words, with each long argument in them cut as every message cuts it.
std::string ParseErrorText(std::string message, std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument.size() <= 80) continue;
    const std::string echoed = Echoed(argument);
    for (std::size_t at = message.find(argument); at != std::string::npos; at = message.find(argument, at)) {
      message.replace(at, argument.size(), echoed);
      at += echoed.size();
    }
  }
  return WithoutControls(message, false);
}

// CLI11 lists the arguments it did not expect in the reverse order of the vector
// it was given (which is itself reversed); the user sees them as typed.
std::string UnexpectedArguments(const CLI::App& app) {
  const std::vector<std::string> extras = app.remaining(true);
  std::string text = extras.size() == 1 ? "The following argument was not expected:"
                                        : "The following arguments were not expected:";
  for (const std::string& extra : extras) text += " " + Echoed(extra);
  return text;
}

}  // namespace

bool Parsed::flag(std::string_view name) const {
  const auto found = flags.find(name);
  return found != flags.end() && found->second;
}

const std::vector<std::string>& Parsed::list(std::string_view name) const {
  static const std::vector<std::string> kNone;
  const auto found = lists.find(name);
  return found == lists.end() ? kNone : found->second;
}

const std::string& Parsed::value(std::string_view name) const {
  static const std::string kNone;
  const auto found = values.find(name);
  return found == values.end() ? kNone : found->second;
}

std::span<const Command> Commands() { return kCommands; }

std::string UsageText() {
  std::string text(kUsageHead);
  for (const Command& command : kCommands) text += "  zorvane " + std::string(command.synopsis) + "\n";
  text += "\nCommands:\n";
  for (const Command& command : kCommands) {
    text += "  " + Padded(std::string(command.name), 8) + std::string(command.summary) + "\n";
    for (const Option& option : command.options) {
      std::string name(option.name);
      if (!option.argument.empty()) name += " " + std::string(option.argument);
      // A name too long for its column has its text on the next line.
      if (name.size() >= 16) name += "\n" + std::string(20, ' ');
      text += "    " + Padded(name, 16) + std::string(option.help) + "\n";
    }
  }
  text += "\n";
  text += kCircuitsHead;
  for (const Circuit* circuit : Circuits()) {
    text += "  " + Padded(std::string(circuit->name), 10);
    for (const circuits::InputInfo& input : circuit->inputs) {
      if (&input != &circuit->inputs.front()) text += ' ';
      text += input.unusedByFormulas ? "[" + std::string(input.symbol) + "]" : std::string(input.symbol);
    }
    text += '\n';
  }
  text += "\nBypass and device capacitances (optional, each above 0; see zorvane(1)):\n";
  for (const Circuit* circuit : Circuits()) {
    if (circuit->extraInputs.empty()) continue;
    text += "  " + Padded(std::string(circuit->name), 10);
    for (const circuits::InputInfo& input : circuit->extraInputs) {
      text += (&input == &circuit->extraInputs.front() ? "" : " ") + std::string(input.symbol);
    }
    text += '\n';
  }
  text += "\n";
  text += kDesignHead;
  for (const Circuit* circuit : Circuits()) {
    text += "  " + Padded(std::string(circuit->name), 10);
    std::string line;
    for (const circuits::DesignName& name : circuit->design.names) {
      std::string word(name.name);
      if (!name.byDefault.empty()) word = "[" + word + "=" + std::string(name.byDefault) + "]";
      if (!line.empty() && line.size() + word.size() + 1 > 66) {
        text += line + "\n" + std::string(12, ' ');
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    text += line + "\n";
  }
  return text += kUsageTail;
}

int RunCommandLine(std::span<const std::string> arguments, std::ostream& standardOutput, std::ostream& err,
                   bool outputIsTerminal) {
  const platform::files::SaveSignals signals;
  TerminalOutput shown(standardOutput);
  std::ostream shownOutput(&shown);
  std::ostream& out = outputIsTerminal ? shownOutput : standardOutput;
  CLI::App app{"zorvane", "zorvane"};
  app.set_help_flag();
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  std::vector<Parsed> parsed(kCommands.size());
  const std::vector<CLI::App*> subcommands = DefineCommands(app, help, parsed);
  app.require_subcommand(0, 1);

  if (!arguments.empty() && !arguments[0].starts_with('-') && FindCommand(arguments[0]) == nullptr) {
    err << "zorvane: unknown command '" << Echoed(arguments[0]) << "' (commands: " << CommandList()
        << "; see zorvane --help)\n";
    return kUsageError;
  }
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ExtrasError&) {
    err << "zorvane: " << UnexpectedArguments(app) << "\n";
    return kUsageError;
  } catch (const CLI::ParseError& e) {
    err << "zorvane: " << ParseErrorText(e.what(), arguments) << "\n";
    return kUsageError;
  }
  std::optional<Failure> failure;
  const auto chosen = std::find_if(subcommands.begin(), subcommands.end(), [](const CLI::App* s) { return s->parsed(); });
  if (help) {
    out << UsageText();
  } else if (version) {
    out << "zorvane " << ZORVANE_VERSION << "\n";
  } else if (chosen != subcommands.end()) {
    const std::size_t i = static_cast<std::size_t>(chosen - subcommands.begin());
    parsed[i].err = &err;
    failure = kCommands[i].run(parsed[i], out);
  } else {
    failure = Failure{kUsageError, "a command is needed: " + CommandList("or") + " (see zorvane --help)"};
  }
  // Data that did not reach standard output (a full disk, a closed pipe) is a
  // failed write like any other file's.
  out.flush();
  if (!failure && (!out || !standardOutput)) failure = Failure{kFileFailure, "standard output: cannot write"};
  if (!failure) return kSuccess;
  err << "zorvane: " << WithoutControls(failure->message, false) << "\n";
  return failure->code;
}

}  // namespace cli
