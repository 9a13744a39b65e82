// The command line gives what the interactive program gives for the same entry:
// the same data-set file, the same table file, the same graph.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/follower/emitter_follower.h"
#include "circuits/fet/fet_amplifier.h"
#include "circuits/valve/valve_amplifier.h"
#include "cli/command_line.h"
#include "cli/graph_picture.h"
#include "cli/stage.h"
#include "files/data_set_save.h"
#include "graphs/graph_module.h"
#include "response/table_command.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace cli {
namespace {

using support_testing::ReadWholeFile;

using Screen = void (*)(core::Context&, double&, double&, double&, double&);

// One stage typed both ways: the screen's values as plain numbers in the order of
// its prompts, and the command line's in engineering notation.
struct Entry {
  std::string_view circuit;
  Screen screen;
  std::vector<std::string> typed;
  std::vector<std::string> arguments;
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"fet", circuits::fet::FetAmplifier,
       {"1000000", "100000", "600", "1000", "4700", "10000", "0.000001", "0.000001", "0.000000001", "20", "-4",
        "0.01"},
       {"RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
        "Vp=-4", "IDss=10mA"}},
      {"bjt", circuits::bjt::BjtAmplifier,
       {"12", "10000", "47000", "600", "1000", "100", "4700", "10000", "100", "0.7", "1E-6", "1E-6", "1E-9"},
       {"Vcc=12V", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100R", "Rc=4k7", "RL=10kohm", "Beta=100",
        "Vbe=700m", "C1=1uF", "C2=1u", "CL=1n"}},
      {"follower", circuits::follower::EmitterFollower,
       {"47000", "47000", "1000", "47", "600", "0", "10000", "0.000001", "0.000001", "0.000000001", "12", "100",
        "0.7", "0"},
       {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vcc=12",
        "BETA=100", "VBE=0.7"}},
      {"valve", circuits::valve::ValveAmplifier,
       {"250", "1000000", "1500", "100000", "62500", "100", "0.0000001", "0.0000001", "0.0000000001", "600",
        "1000000"},
       {"Rg=1M", "Rp=100k", "Rpl=62k5", "u=100", "C1=100n", "C2=100n", "Cl=100p", "Rs=600", "Rl=1meg"}},
  };
  return entries;
}

// The circuit's screen with the typed values: the data set as the menus leave it.
void TypeIn(support_testing::TestContext& t, const Entry& entry) {
  for (const std::string& value : entry.typed) t.console.typeLine(value);
  core::DataSet& ds = t.app.dataSet;
  entry.screen(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
  t.app.dataValid = true;
}

int RunCli(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunCommandLine(arguments, out, err);
  EXPECT_EQ(err.str(), "");
  return code;
}

std::vector<std::string> With(std::string_view command, const Entry& entry, std::vector<std::string> options) {
  std::vector<std::string> arguments = {std::string(command), std::string(entry.circuit)};
  arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

TEST(InteractiveMatch, SaveWritesTheInteractiveSavesBytes) {
  support_testing::TempFolder folder;
  for (const Entry& entry : Entries()) {
    support_testing::TestContext t;
    TypeIn(t, entry);
    t.console.typeLine(std::string(entry.circuit)).type("y").type("n");
    const core::DataSet& ds = t.app.dataSet;
    files::SaveDataSet(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
    ASSERT_EQ(t.console.pendingKeys(), 0u);

    const std::string name = "cli-" + std::string(entry.circuit);
    EXPECT_EQ(RunCli(With("stage", entry, {"--save", name})), kSuccess);
    const std::string interactive = ReadWholeFile(std::string(entry.circuit) + ".dta");
    ASSERT_FALSE(interactive.empty());
    EXPECT_EQ(ReadWholeFile(name), interactive) << entry.circuit;
  }
}

// Sweep settings both ways: the keys after the destination, and the options.
struct Settings {
  std::vector<std::string_view> typed;  // empty: the default limits
  std::vector<std::string> options;
};

TEST(InteractiveMatch, TableFileIsTheInteractiveTableFile) {
  support_testing::TempFolder folder;
  const std::vector<Settings> settings = {
      {{}, {}},
      {{"2", "1", "20", "20480"}, {"--scale", "2", "--per", "1", "--from", "20", "--to", "20k48"}},
      {{"10", "2", "1", "1E8"}, {"--per", "2", "--from", "1", "--to", "100M"}},
  };
  int n = 0;
  for (const Entry& entry : Entries()) {
    for (const Settings& s : settings) {
      support_testing::TestContext t;
      TypeIn(t, entry);
      const std::string name = "t" + std::to_string(++n);
      t.console.type("F");
      if (s.typed.empty()) {
        t.console.type("n");
      } else {
        t.console.type("y");
        for (const std::string_view v : s.typed) t.console.typeLine(v);
      }
      t.console.typeLine(name).type("y").type(" ");
      const core::DataSet& ds = t.app.dataSet;
      response::DrawResponseTable(t.ctx, ds.F_low1, ds.F_low2, ds.F_high, ds.Avs);
      ASSERT_EQ(t.console.pendingKeys(), 0u);

      std::vector<std::string> options = s.options;
      options.insert(options.end(), {"--format", "file", "-o", name + ".cli"});
      EXPECT_EQ(RunCli(With("table", entry, options)), kSuccess);
      const std::string interactive = ReadWholeFile(name + ".dta");
      ASSERT_FALSE(interactive.empty());
      EXPECT_EQ(ReadWholeFile(name + ".cli"), interactive) << entry.circuit << " " << n;
    }
  }
}

TEST(InteractiveMatch, TheGraphIsTheGraphModulesDrawing) {
  for (const GraphKind kind : {GraphKind::kGain, GraphKind::kPhase}) {
    for (const Entry& entry : Entries()) {
      support_testing::TestContext t;
      TypeIn(t, entry);
      // Draw the table on the screen with the default limits, pass the range dialog
      // with the values shown, look at the gain graph; then the phase graph from
      // the table menu.
      t.console.type("D").type("s").type("n").type(" ").type("\r").type(" ");
      if (kind == GraphKind::kPhase) t.console.type("P").type("\r").type(" ");
      t.console.type("Q");
      graphs::RunGraphModule(t.ctx);
      ASSERT_EQ(t.console.pendingKeys(), 0u);

      core::AppState app;
      app.dataSet = t.app.dataSet;
      app.sweep = {10, 11000000, 10, 3};
      app.table = t.app.table;
      const platform::graphics::DisplayList list = GraphDisplayList(app, kind);
      std::vector<support_testing::RecordingGraphics::Line> lines;
      std::vector<support_testing::RecordingGraphics::Text> texts;
      for (const platform::graphics::DisplayItem& item : list.items()) {
        if (item.kind == platform::graphics::DisplayItem::Kind::kLine) {
          lines.push_back({item.x1, item.y1, item.x2, item.y2});
        } else {
          texts.push_back({item.x1, item.y1, item.text});
        }
      }
      ASSERT_GT(t.graphics.lines.size(), 20u) << "the graph module drew its graph";
      ASSERT_EQ(lines.size(), t.graphics.lines.size()) << entry.circuit;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& a = lines[i];
        const auto& b = t.graphics.lines[i];
        EXPECT_TRUE(a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2) << entry.circuit << " line " << i;
      }
      ASSERT_EQ(texts.size(), t.graphics.texts.size()) << entry.circuit;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, t.graphics.texts[i].text) << entry.circuit;
        EXPECT_EQ(texts[i].x, t.graphics.texts[i].x);
        EXPECT_EQ(texts[i].y, t.graphics.texts[i].y);
      }
    }
  }
}

// The SVG of what a recording graphics screen was given, lines and texts each in
// the order drawn: the SVG writes all lines first and then all texts.
std::string SvgOfRecording(const support_testing::RecordingGraphics& graphics) {
  platform::graphics::DisplayList list;
  list.reset(graphics.maxXValue, graphics.maxYValue);
  for (const auto& l : graphics.lines) list.addLine(l.x1, l.y1, l.x2, l.y2);
  for (const auto& t : graphics.texts) list.addText(t.x, t.y, t.text);
  return GraphSvg(list, kGraphWidth, kGraphHeight);
}

TEST(InteractiveMatch, AGraphTableFileIsDrawnWithItsStoredSettings) {
  support_testing::TempFolder folder;
  {
    // The table drawn, the graph settings typed in (-40 to 40 dB, a mark every 2
    // rows), and the table saved for the graph module.
    support_testing::TestContext t;
    TypeIn(t, Entries()[1]);
    t.console.type("D").type("s").type("n").type(" ").type("C");
    t.console.typeLine("-40").typeLine("40").typeLine("2").type(" ");
    t.console.type("S").typeLine("graph").type("y").type(" ").type("Q");
    graphs::RunGraphModule(t.ctx);
    ASSERT_EQ(t.console.pendingKeys(), 0u);
  }
  for (const GraphKind kind : {GraphKind::kGain, GraphKind::kPhase}) {
    // The file loaded into the graph module and its graph drawn with the values
    // shown.
    support_testing::TestContext t;
    t.console.typeLine("graph").type("y").type(kind == GraphKind::kPhase ? "P" : "F").type("\r").type(" ").type("Q");
    graphs::RunGraphModule(t.ctx);
    ASSERT_EQ(t.console.pendingKeys(), 0u);
    ASSERT_TRUE(t.app.tableFromFile) << "the file carries graph settings";

    std::vector<std::string> arguments = {"plot", "graph.dta", "-o", "graph.svg"};
    if (kind == GraphKind::kPhase) arguments.push_back("--phase");
    EXPECT_EQ(RunCli(arguments), kSuccess);
    const std::string drawn = SvgOfRecording(t.graphics);
    if (kind == GraphKind::kGain) {
      EXPECT_NE(drawn.find(">-40.00</text>"), std::string::npos) << "the typed gain range";
    }
    EXPECT_EQ(ReadWholeFile("graph.svg"), drawn);
  }
}

}  // namespace
}  // namespace cli
