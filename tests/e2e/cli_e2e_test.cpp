// The command line of the real program: processes with their standard output,
// standard error and exit codes, and the files they write against those the
// interactive program writes in a terminal for the same entry.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "circuit_list/circuit_list.h"
#include "cli/command_line.h"
#include "e2e/harness.h"
#include "e2e/scenarios.h"
#include "support/ngspice.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace {

using e2e::PlainRun;
using e2e::Session;

using support_testing::CommandOn;
using support_testing::ReadWholeFile;
using support_testing::StageExample;

PlainRun Zorvane(const std::vector<std::string>& arguments) {
  return e2e::RunWithoutTerminal({}, e2e::kDefaultTimeout, arguments);
}

// The worked examples in engineering notation, in the order of WorkedExamples().
const std::vector<StageExample>& Stages() {
  static const std::vector<StageExample> stages = {
      {"fet", {"RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
               "Vp=-4", "IDss=10mA"}},
      {"bjt", {"Vcc=12V", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k", "Beta=100",
               "Vbe=0.7", "C1=1uF", "C2=1uF", "CL=1nF"}},
      {"follower", {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47R", "RS=600", "RL=10k", "C1=1u", "C2=1u", "CL=1n",
                    "Vcc=12", "BETA=100", "VBE=0.7"}},
      {"valve", {"Vht=250", "Rg=1meg", "Rk=1k5", "Rp=100k", "Rpl=62k5", "u=100", "C1=100n", "C2=100n",
                 "Cl=100p", "Rs=600", "Rl=1M"}},
  };
  return stages;
}

TEST(CliE2e, HelpAndVersion) {
  for (const char* help : {"-h", "--help"}) {
    const PlainRun run = Zorvane({help});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, 7), "Usage:\n");
    EXPECT_EQ(run.err, "");
  }
  const PlainRun version = Zorvane({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "zorvane 1.0.0\n");
  EXPECT_EQ(Zorvane({"table", "--help"}).out, Zorvane({"--help"}).out);
}

// The manual page as man shows it, and whether man warned about it.
std::string ManPage(std::string& warnings) {
  const std::string command = std::string("MANWIDTH=80 man --warnings -l ") + ZORVANE_MAN_PAGE + " 2>&1 >/dev/null";
  warnings.clear();
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) warnings += buffer;
    ::pclose(p);
  }
  std::string page;
  if (FILE* p = ::popen((std::string("MANWIDTH=80 man -l ") + ZORVANE_MAN_PAGE + " 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) page += buffer;
    ::pclose(p);
  }
  return page;
}

TEST(CliE2e, HelpAndTheManualPageNameTheSameCommandsAndOptions) {
  if (std::system("command -v man >/dev/null 2>&1") != 0) GTEST_SKIP() << "man is not installed";
  std::string warnings;
  const std::string page = ManPage(warnings);
  EXPECT_EQ(warnings, "") << "man warns about the page";
  ASSERT_NE(page.find("SYNOPSIS"), std::string::npos) << page;
  const std::string help = Zorvane({"--help"}).out;
  // Every name of the command line's table and of the list of circuits, and the
  // value notation's examples.
  std::vector<std::string> words = {"--version", "meg", "4k7", "4R7", "10uF"};
  for (const cli::Command& command : cli::Commands()) {
    words.emplace_back(command.name);
    for (const cli::Option& option : command.options) {
      words.emplace_back(option.name);
      words.insert(words.end(), option.choices.begin(), option.choices.end());
    }
  }
  for (const circuits::Circuit* circuit : circuit_list::Circuits()) {
    words.emplace_back(circuit->name);
    for (const circuits::InputInfo& input : circuit->inputs) words.emplace_back(input.symbol);
    for (const circuits::DesignName& name : circuit->design.names) words.emplace_back(name.name);
  }
  for (const std::string& word : words) {
    EXPECT_NE(help.find(word), std::string::npos) << word << " in --help";
    EXPECT_NE(page.find(word), std::string::npos) << word << " in the manual page";
  }
}

struct BadLine {
  std::vector<std::string> arguments;
  int code;
  std::string err;  // the whole of standard error
};

TEST(CliE2e, BadCommandLinesGiveTheirCodeAndOneLine) {
  const StageExample& bjt = Stages()[1];
  const StageExample& fet = Stages()[0];
  const StageExample& valve = Stages()[3];
  std::vector<std::string> malformed = CommandOn("stage", bjt);
  malformed[3] = "Rb1=4x7";
  support_testing::TempFolder folder;
  folder.write("not-a-report.json", "Vcc=12\n");
  const std::vector<BadLine> cases = {
      {malformed, 2,
       "zorvane: bjt: Rb1: '4x7' is no value (a number with an optional SI prefix and unit, such as 4k7, 10uF, "
       "2.2e-9)\n"},
      {{"stage", "bjt", "Vcc=12", "Rb1=10k", "C1=1u"}, 2,
       "zorvane: bjt: missing inputs: Rb2, Rs, Reb, Rem, Rc, RL, Beta, Vbe, C2, CL\n"},
      {{"stage", "mosfet", "Vdd=12"}, 2, "zorvane: unknown circuit 'mosfet' (circuits: fet, bjt, follower, valve)\n"},
      {{"table", "mosfet", "Vdd=12"}, 2, "zorvane: unknown circuit 'mosfet' (circuits: fet, bjt, follower, valve)\n"},
      {CommandOn("stage", bjt, {"--bogus"}), 2, "zorvane: The following argument was not expected: --bogus\n"},
      {{"launch"}, 2, "zorvane: unknown command 'launch' (commands: stage, table, plot, netlist, bode, design, spread; see zorvane --help)\n"},
      {{"table", "no-such-file.dta"}, 1, "zorvane: no-such-file.dta: cannot open: No such file or directory\n"},
      {{"plot", folder.path()}, 1, "zorvane: " + folder.path() + ": cannot open: Is a directory\n"},
      {CommandOn("table", bjt, {"--from", "1000", "--to", "10"}), 2,
       "zorvane: --to below --from: 1.1 times --to must be at least --from\n"},
      {CommandOn("table", bjt, {"--from", "1x"}), 2, "zorvane: --from: '1x' is no value\n"},
      {CommandOn("table", bjt, {"--per", "50"}), 2, "zorvane: the sweep needs more than 300 rows, the most a table holds\n"},
      {CommandOn("plot", bjt, {"-o", "graph.gif"}), 2, "zorvane: -o: 'graph.gif' ends neither in .png nor in .svg\n"},
      {CommandOn("plot", bjt, {"--size", "0x10"}), 2,
       "zorvane: --size: '0x10' is no size (WxH, such as 1280x960, each 1 to 16384)\n"},
      {CommandOn("plot", bjt, {"--size", "640x16385"}), 2,
       "zorvane: --size: '640x16385' is no size (WxH, such as 1280x960, each 1 to 16384)\n"},
      {CommandOn("stage", bjt, {"--save", folder / "missing/x.dta"}), 1,
       "zorvane: " + folder / "missing/x.dta" + ": cannot create: No such file or directory\n"},
      {CommandOn("stage", valve, {"--tube", "EL34"}), 2,
       "zorvane: --tube: unknown valve 'EL34' (valves: 12AX7, 12AT7, 12AU7, ECC88, 6SN7, or mu=,ex=,kg1=,kp=,kvb=)\n"},
      {CommandOn("netlist", valve, {"--tube", "mu=100,ex=1.4,kg1=1060,kp=600"}), 2,
       "zorvane: --tube: 'mu=100,ex=1.4,kg1=1060,kp=600' is no parameter list (mu=,ex=,kg1=,kp=,kvb=, each once, "
       "above 0; kvb 0 or more)\n"},
      {CommandOn("stage", bjt, {"--tube", "12AX7"}), 2, "zorvane: --tube: the bjt circuit has no valve\n"},
      {CommandOn("stage", fet, {"--vcesat", "0.3"}), 2, "zorvane: --vcesat: the fet circuit has no bipolar transistor\n"},
      {CommandOn("stage", bjt, {"--pmax", "0"}), 2, "zorvane: --pmax: '0' is no power above 0 (such as 250mW or 0.25)\n"},
      {CommandOn("stage", bjt, {"--pmax", "-1W"}), 2,
       "zorvane: --pmax: '-1W' is no power above 0 (such as 250mW or 0.25)\n"},
      {CommandOn("netlist", bjt, {"-o", folder / "missing/deck.cir"}), 1,
       "zorvane: " + folder / "missing/deck.cir" + ": cannot create: No such file or directory\n"},
      {CommandOn("stage", bjt, {"CE=0"}), 2, "zorvane: bjt: CE: '0' is no capacitance above 0\n"},
      {CommandOn("table", fet, {"Cgd=-2p"}), 2, "zorvane: fet: Cgd: '-2p' is no capacitance above 0\n"},
      {CommandOn("stage", valve, {"Cbc=5p"}), 2,
       "zorvane: valve: no input named 'Cbc' (inputs: Vht, Rg, Rk, Rp, Rpl, u, C1, C2, Cl, Rs, Rl)\n"},
      {{"netlist", "no-such-report.json"}, 1, "zorvane: no-such-report.json: cannot open: No such file or directory\n"},
      {{"netlist", folder / "not-a-report.json"}, 2,
       "zorvane: " + folder / "not-a-report.json" + ": is no stage report (the JSON of zorvane stage ... --json)\n"},
  };
  for (const BadLine& c : cases) {
    const PlainRun run = Zorvane(c.arguments);
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    EXPECT_EQ(run.exitCode, c.code) << line;
    EXPECT_EQ(run.err, c.err) << line;
    if (c.code == 2) {
      EXPECT_EQ(run.out, "") << line;
    }
  }
  // Two options that exclude each other, and a value outside the choices: CLI11's
  // own words, on one line.
  for (const std::vector<std::string>& arguments :
       {CommandOn("plot", bjt, {"--gain", "--phase"}), CommandOn("table", bjt, {"--format", "xml"})}) {
    const PlainRun run = Zorvane(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, 9), "zorvane: ");
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
}

TEST(CliE2e, PlotWithoutAFileNeedsATerminal) {
  const PlainRun run = Zorvane(CommandOn("plot", Stages()[1]));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.substr(0, 9), "zorvane: ");
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// Each worked example's stored values and some intermediates as the circuit's
// calculation is documented to give them (7 significant digits).
struct Worked {
  double F_low1, F_low2, F_high, Avs;
  std::string intermediate;
  double value;
};

TEST(CliE2e, StageJsonGivesTheWorkedExamples) {
  const std::vector<Worked> worked = {
      {1.739225, 10.82687, 49778.25, -2.128275, "gm", 0.0006700452},
      {28.56268, 10.82687, 49778.25, -22.77963, "Rin", 4972.129},
      {8.165322, 15.82576, 2822921, 0.9146303, "Rout", 56.69919},
      {1.590595, 1.532603, 42971.83, -59.22373, "Rac", 90909.09},
  };
  for (std::size_t i = 0; i < worked.size(); ++i) {
    const PlainRun run = Zorvane(CommandOn("stage", Stages()[i], {"--json"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json j = nlohmann::json::parse(run.out);
    const auto expectNear = [](double actual, double expected) {
      EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-6);
    };
    expectNear(j["results"]["F_low1"], worked[i].F_low1);
    expectNear(j["results"]["F_low2"], worked[i].F_low2);
    expectNear(j["results"]["F_high"], worked[i].F_high);
    expectNear(j["results"]["Avs"], worked[i].Avs);
    expectNear(j["results"]["Avs_dB"], 20 * std::log10(std::fabs(worked[i].Avs)));
    expectNear(j["intermediates"][worked[i].intermediate], worked[i].value);
    EXPECT_TRUE(j["bias"].contains("region"));
    EXPECT_TRUE(j["warnings"].is_array());

    const PlainRun text = Zorvane(CommandOn("stage", Stages()[i]));
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Stored results"), std::string::npos);
    EXPECT_NE(text.out.find("Bias point: "), std::string::npos);
  }
}

// The circuit typed in at the circuit menu, back at the main menu.
void TypeInAtMenu(Session& s, const e2e::TypedCircuit& circuit) {
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  s.send("1");
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
  s.send(circuit.key);
  ASSERT_NO_FATAL_FAILURE(e2e::TypeValues(s, circuit.values));
  ASSERT_TRUE(s.waitForText(2, "Press Any Key to Continue")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(9, "        ESC     QUIT this Menu")) << s.dump();
  s.send(e2e::key::kEsc);
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
}

void Answer(Session& s, std::string_view prompt, std::string_view keys) {
  ASSERT_TRUE(s.waitForText(prompt)) << "waiting for [" << prompt << "]\n" << s.dump();
  s.send(keys);
}

TEST(CliE2e, SaveWritesTheBytesOfTheInteractiveSave) {
  for (std::size_t i = 0; i < Stages().size(); ++i) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(TypeInAtMenu(s, e2e::WorkedExamples()[i]));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "Your Choice? >", "6"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "typed\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "the correct filename? (Y/N)  >", "y"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "Change Comments? (Y/N)", "n"));
    ASSERT_TRUE(s.waitForTextGone("Change Comments? (Y/N)")) << s.dump();
    ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
    const std::string interactive = ReadWholeFile(s.workingDirectory() + "/typed.dta");
    ASSERT_FALSE(interactive.empty());

    const std::string saved = s.workingDirectory() + "/cli.dta";
    const PlainRun run = Zorvane(CommandOn("stage", Stages()[i], {"--save", saved}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(saved), interactive) << Stages()[i].circuit;
    e2e::ConfirmExit(s);
  }
}

TEST(CliE2e, TableFileWritesTheBytesOfTheInteractiveTable) {
  for (std::size_t i = 0; i < Stages().size(); ++i) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(TypeInAtMenu(s, e2e::WorkedExamples()[i]));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "Your Choice? >", "3"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "   Send it to [S]creen, [P]rinter, or text[F]ile ?", "f"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "   Press [Y] to change limits or any other key to use default limits", "y"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "(10 for Decade or 2 for Octave) >", "2\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "values per decade/octave    >", "1\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "the lower frequency limit  >", "20\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "upper the frequency limit  >", "20480\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "tab\r"));
    ASSERT_NO_FATAL_FAILURE(Answer(s, "Is tab.dta the correct filename? (Y/N)  >", "y"));
    ASSERT_TRUE(s.waitForText(s.rows(), "****   Press a Key to return to menu  ****")) << s.dump();
    s.send(" ");
    ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
    const std::string interactive = ReadWholeFile(s.workingDirectory() + "/tab.dta");
    ASSERT_FALSE(interactive.empty());

    const std::string written = s.workingDirectory() + "/cli.dta";
    const PlainRun run = Zorvane(CommandOn(
        "table", Stages()[i], {"--scale", "2", "--per", "1", "--from", "20", "--to", "20480", "--format", "file", "-o", written}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(written), interactive) << Stages()[i].circuit;

    // The same table from the saved table file, to standard output.
    const PlainRun again = Zorvane({"table", written, "--scale", "2", "--per", "1", "--from", "20", "--to", "20480", "--format", "file"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    e2e::ConfirmExit(s);
  }
}

TEST(CliE2e, PlotWritesAPngAndAnSvgOfTheAskedSize) {
  support_testing::TempFolder folder;
  const PlainRun png = Zorvane(CommandOn("plot", Stages()[3], {"-o", folder / "gain.png", "--size", "1280x960"}));
  EXPECT_EQ(png.exitCode, 0) << png.err;
  EXPECT_EQ(png.out, "");
  const std::string bytes = ReadWholeFile(folder / "gain.png");
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x05\x00\0\0\x03\xc0", 8)) << "1280 x 960";

  const PlainRun svg = Zorvane(CommandOn("plot", Stages()[3], {"--phase", "-o", folder / "phase.svg"}));
  EXPECT_EQ(svg.exitCode, 0) << svg.err;
  const std::string text = ReadWholeFile(folder / "phase.svg");
  EXPECT_NE(text.find("width=\"640\" height=\"480\""), std::string::npos);
  EXPECT_NE(text.find("  PHASE RESPONSE</text>"), std::string::npos);

  // The largest size there is, each side 16384.
  const PlainRun largest = Zorvane(CommandOn("plot", Stages()[3], {"-o", folder / "large.svg", "--size", "16384x16384"}));
  EXPECT_EQ(largest.exitCode, 0) << largest.err;
  EXPECT_NE(ReadWholeFile(folder / "large.svg").find("width=\"16384\" height=\"16384\""), std::string::npos);
}

TEST(CliE2e, PlotOnTheTerminalShowsTheGraphUntilAKey) {
  e2e::Options options;
  options.arguments = CommandOn("plot", Stages()[1]);
  Session s(options);
  ASSERT_TRUE(s.waitForText("FREQUENCY RESPONSE")) << s.dump();
  s.send(" ");
  EXPECT_EQ(s.waitForExit(), 0);
  EXPECT_EQ(s.termiosDifference(), "");
}

}  // namespace

// The decks the netlist command writes, run by ngspice as they stand: the
// small-signal deck gives the stage report's exact -3 dB points, and a stage
// report in JSON (with its valve's law) gives the same deck as the command line it
// came from. Values never carry M, SPICE's milli, for mega.
TEST(CliE2e, NetlistDecksRunInNgspiceAsTheyStand) {
  if (!support_testing::Installed("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  support_testing::TempFolder folder;
  for (std::size_t i = 0; i < Stages().size(); ++i) {
    const StageExample& stage = Stages()[i];
    SCOPED_TRACE(stage.circuit);
    const std::vector<std::string> tube =
        stage.circuit == "valve" ? std::vector<std::string>{"--tube", "12AX7"} : std::vector<std::string>{};
    const PlainRun report = Zorvane(CommandOn("stage", stage, tube.empty() ? std::vector<std::string>{"--json"}
                                                                          : std::vector<std::string>{"--json", "--tube", "12AX7"}));
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const nlohmann::json j = nlohmann::json::parse(report.out);
    std::vector<std::string> options = tube;
    options.insert(options.end(), {"--small-signal", "-o", folder / "small.cir"});
    ASSERT_EQ(Zorvane(CommandOn("netlist", stage, options)).exitCode, 0);
    const std::string deck = ReadWholeFile(folder / "small.cir");
    EXPECT_EQ(deck.rfind("* zorvane ", 0), 0u) << deck;
    for (const char* mega : {"1M\n", "1M ", "0M\n"}) EXPECT_EQ(deck.find(mega), std::string::npos) << mega;
    const PlainRun run = Zorvane({"netlist", stage.circuit});  // a usage line, and nothing written
    EXPECT_EQ(run.exitCode, 2);
    support_testing::RunNgspiceFile(folder / "small.cir", folder / "small.log");
    const std::string log = ReadWholeFile(folder / "small.log");
    const auto lower = support_testing::LastMeasure(log, "lower_hz");
    const auto upper = support_testing::LastMeasure(log, "upper_hz");
    ASSERT_TRUE(lower && upper) << log;
    EXPECT_NEAR(*lower / j["bandwidth"]["exact"]["lower_hz"].get<double>(), 1, 1e-6);
    EXPECT_NEAR(*upper / j["bandwidth"]["exact"]["upper_hz"].get<double>(), 1, 1e-6);

    folder.write("report.json", report.out);
    const PlainRun fromReport = Zorvane({"netlist", folder / "report.json"});
    const PlainRun inline_ = Zorvane(CommandOn("netlist", stage, tube));
    ASSERT_EQ(fromReport.exitCode, 0) << fromReport.err;
    EXPECT_EQ(fromReport.out, inline_.out);
    // A stage file gives the same deck, and "-o -" writes it to standard output.
    ASSERT_EQ(Zorvane(CommandOn("stage", stage, {"--save-stage", folder / "stage.txt"})).exitCode, 0);
    std::vector<std::string> fromFile = {"netlist", folder / "stage.txt", "-o", "-"};
    fromFile.insert(fromFile.end(), tube.begin(), tube.end());
    const PlainRun fromStageFile = Zorvane(fromFile);
    ASSERT_EQ(fromStageFile.exitCode, 0) << fromStageFile.err;
    EXPECT_EQ(fromStageFile.out, inline_.out);
    folder.write("real.cir", inline_.out);
    support_testing::RunNgspiceFile(folder / "real.cir", folder / "real.log");
    const std::string realLog = ReadWholeFile(folder / "real.log");
    EXPECT_TRUE(support_testing::LastMeasure(realLog, "midband_db")) << inline_.out << realLog;
    EXPECT_TRUE(support_testing::LastMeasure(realLog, "upper_hz")) << realLog;
  }
}
