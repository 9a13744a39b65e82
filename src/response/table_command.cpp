#include "response/table_command.h"

#include <string>
#include <string_view>

#include "core/console_routines.h"
#include "core/file_name.h"
#include "core/number_text.h"
#include "files/file_layout.h"
#include "files/output_file.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "response/sweep_limits.h"

namespace response {

namespace {
constexpr char kDegreeSign = '\xF8';
constexpr std::string_view kTooManyRows =
    "   **** Too many values: a table holds at most 300 rows ****";

enum class Destination { kScreen, kPrinter, kFileWithExtension, kFileAsTyped };

Destination DestinationFromKey(std::uint8_t key) {
  if (core::UpperCase(key) == 'F') return Destination::kFileWithExtension;
  if (core::UpperCase(key) == 'T') return Destination::kFileAsTyped;
  if (core::UpperCase(key) == 'P') return Destination::kPrinter;
  return Destination::kScreen;
}

// What the command sweeps: start and end, the planned points, and where the rows go.
struct TableRun {
  Destination destination = Destination::kScreen;
  double start = 0;
  double end = 0;
  SweepPlan plan;
};

SweepPlan PlanFor(const core::AppState& app, const TableRun& run) {
  return PlanTableSweep(app.sweep, run.start, run.end, run.destination != Destination::kScreen);
}

// A data set without a response, or a sweep end out of range, gets the warning
// and no rows.
bool CanSweep(double end, double F_high, double Avs) {
  return SweepEndValid(end) && HasResponse(F_high, Avs);
}

// 2. in ordinary mode: the destination, the default settings and, on Y, the
// user's. Settings that would need more rows than the table holds are asked again.
TableRun AskOrdinaryRun(core::Context& ctx, double F_high, double Avs) {
  core::AppState& app = ctx.app;
  platform::console::Console& con = ctx.console;
  TableRun run;
  con.writeLine();
  con.writeLine("   Send it to [S]creen, [P]rinter, or text[F]ile ?");
  run.destination = DestinationFromKey(con.readKey());
  app.sweep.scaleMultiplier = kDefaultSweep.scaleMultiplier;
  app.sweep.valuesPerDecade = kDefaultSweep.valuesPerDecade;
  run.start = kDefaultSweep.lowerLimit;
  run.end = kDefaultSweep.upperLimit;
  con.writeLine("   Press [Y] to change limits or any other key to use default limits");
  const bool changeLimits = core::IsYes(con.readKey());
  for (;;) {
    if (changeLimits) {
      EnterSweepLimits(ctx, run.start, app.sweep.scaleMultiplier, app.sweep.valuesPerDecade,
                       run.end);
    }
    app.sweep.lowerLimit = run.start;
    app.sweep.upperLimit = run.end;
    run.plan = PlanFor(app, run);
    if (!changeLimits || !CanSweep(run.end, F_high, Avs) || run.plan.end != SweepEnd::kTooManyRows) {
      return run;
    }
    con.writeLine(kTooManyRows);
  }
}

TableRun GraphRun(const core::AppState& app) {
  TableRun run;
  run.destination = Destination::kFileWithExtension;
  run.start = app.sweep.lowerLimit;
  run.end = GraphSweepEnd(app.sweep);
  run.plan = PlanFor(app, run);
  return run;
}

// The data set's four numbers as the command received them.
struct Stage {
  double F_low1, F_low2, F_high, Avs;
};

enum class Opening {
  kOpened,      // the rows go to the file or the printer as well
  kScreenOnly,  // the screen only: chosen, or the output could not be opened
  kDeclined,    // printing was not confirmed: the command ends
};

// 3. for a file: the name, then the table-file header.
Opening OpenTableFile(core::Context& ctx, const TableRun& run, const Stage& stage,
                      files::OutputFile& output, std::string& notice) {
  core::AppState& app = ctx.app;
  core::AskFileName(ctx, app.fileName, run.destination == Destination::kFileWithExtension);
  if (!output.open(app.fileName)) {
    notice = files::FailureLine(output);
    return Opening::kScreenOnly;
  }
  files::TableHeader header;
  header.dataSet = {stage.F_low1, stage.F_low2, stage.F_high, stage.Avs, app.dataSet.comments};
  header.sweep = {run.start, run.end, app.sweep.scaleMultiplier, app.sweep.valuesPerDecade};
  header.graphMode = app.tableForGraph;
  header.graph = app.graph;
  output.write(files::TableHeaderText(header));
  return Opening::kOpened;
}

// 3. for the printer: the confirmation, then the probe. A printer that is not
// there is said so plainly, and the table still goes to the screen.
Opening OpenPrinter(core::Context& ctx, files::OutputFile& output, std::string& notice) {
  platform::console::Console& con = ctx.console;
  con.writeLine("   The printer must be connected to LPT1");
  con.writeLine("   Continue (Y/N)?");
  if (!core::IsYes(con.readKey())) return Opening::kDeclined;
  ctx.app.fileName = "lpt1";
  if (!core::FileExists(ctx, ctx.app.fileName)) {
    notice = "   **** THE PRINTER IS NOT AVAILABLE ****";
    return Opening::kScreenOnly;
  }
  if (!output.open(ctx.app.fileName)) {
    notice = files::FailureLine(output);
    return Opening::kScreenOnly;
  }
  return Opening::kOpened;
}

Opening OpenOutput(core::Context& ctx, const TableRun& run, const Stage& stage,
                   files::OutputFile& output, std::string& notice) {
  switch (run.destination) {
    case Destination::kFileWithExtension:
    case Destination::kFileAsTyped:
      return OpenTableFile(ctx, run, stage, output, notice);
    case Destination::kPrinter:
      return OpenPrinter(ctx, output, notice);
    case Destination::kScreen:
      break;
  }
  return Opening::kScreenOnly;
}

// 4. and 5. The table block on the screen, into the ResponseTable and, when `out`
// is given, into the file or to the printer. True when the sweep reached its end.
bool WriteTable(core::Context& ctx, const TableRun& run, const Stage& stage,
                files::OutputFile* out, std::string_view notice) {
  core::AppState& app = ctx.app;
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 1, 1, 79, 23, 1, 7);
  app.table.rowCount = 0;
  con.writeLine();
  if (!notice.empty()) {
    con.writeLine(notice);
    con.writeLine("   The table is shown on the screen only");
  }
  if (!CanSweep(run.end, stage.F_high, stage.Avs)) {
    core::ShowDataSetInvalid(ctx);
    return false;
  }
  con.writeLine(files::kColumnTitleLine);
  con.writeLine();
  if (out != nullptr) out->write(files::TableBlockTitle());

  const bool scientific = app.sweep.upperLimit >= kScientificUpperLimit;
  for (const SweepPoint& point : run.plan.points) {
    const core::ResponseRow row = RowAt(stage.F_low1, stage.F_low2, stage.F_high, stage.Avs, point);
    if (out != nullptr) out->write(files::FileRowText(row, scientific));
    con.writeLine(ScreenRowText(row));
    ++app.table.rowCount;
    app.table.row(app.table.rowCount) = row;
  }
  if (run.plan.end == SweepEnd::kBelowLowest) core::ShowDataSetInvalid(ctx);
  if (run.plan.end == SweepEnd::kTooManyRows) con.writeLine(kTooManyRows);
  return run.plan.end == SweepEnd::kComplete;
}

// 6. The closing prompt on the status line.
void Close(core::Context& ctx) {
  core::ShowStatusLine(ctx);
  ctx.console.lineEnd();
  ctx.console.write("                  ****   Press a Key to return to menu  ****");
  ctx.console.readKey();
  ctx.console.lineEnd();
  core::ShowStatusLine(ctx);
}
}  // namespace

std::string ScreenRowText(const core::ResponseRow& row) {
  std::string text = core::FixedText(row.frequency, 20, 2);
  text += " Hz";
  text += core::FixedText(row.gainDb, 17, 2);
  text += " dB";
  text += core::FixedText(row.phaseDeg, 18, 2);
  text += kDegreeSign;
  return text;
}

void DrawResponseTable(core::Context& ctx, double F_low1, double F_low2, double F_high,
                       double Avs) {
  const Stage stage{F_low1, F_low2, F_high, Avs};

  // 1. and 2. The table window, and the sweep settings asked for or as stored.
  core::OpenWindow(ctx, 2, 2, 77, 10, 1, 6);
  const TableRun run = ctx.app.tableForGraph ? GraphRun(ctx.app) : AskOrdinaryRun(ctx, F_high, Avs);
  if (CanSweep(run.end, F_high, Avs) && run.plan.end == SweepEnd::kTooManyRows) {
    // Only stored settings get here (graph mode): nothing is written.
    ctx.console.writeLine(kTooManyRows);
    Close(ctx);
    return;
  }

  // 3. The destination: the screen, a file or the printer.
  files::OutputFile output(ctx.printer);
  std::string notice;
  const Opening opening = OpenOutput(ctx, run, stage, output, notice);
  if (opening == Opening::kDeclined) {
    Close(ctx);
    return;
  }
  files::OutputFile* out = opening == Opening::kOpened ? &output : nullptr;

  // 4. and 5. The rows from before are gone as soon as the table block begins;
  // only a sweep that reached its end is a table.
  ctx.app.tableInMemory = WriteTable(ctx, run, stage, out, notice);

  // 6. The destination closed, and the closing prompt.
  if (out != nullptr && !out->close()) ctx.console.writeLine(files::FailureLine(output));
  Close(ctx);
}

}  // namespace response
