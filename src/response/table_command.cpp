#include "response/table_command.h"

#include "files/file_layout.h"
#include "files/file_name.h"
#include "files/output_file.h"
#include "response/response_model.h"
#include "response/sweep.h"
#include "response/sweep_limits.h"
#include "shell/console_routines.h"
#include "shell/number_text.h"

namespace response {

namespace {
constexpr char kDegreeSign = '\xF8';
constexpr std::string_view kTooManyRows = "   **** Too many values: a table holds at most 300 rows ****";

enum class Destination { Screen, Printer, FileWithExtension, FileAsTyped };

bool IsKey(std::uint8_t key, char upper) { return key == upper || key == upper - 'A' + 'a'; }

Destination DestinationFromKey(std::uint8_t key) {
  if (IsKey(key, 'F')) return Destination::FileWithExtension;
  if (IsKey(key, 'T')) return Destination::FileAsTyped;
  if (IsKey(key, 'P')) return Destination::Printer;
  return Destination::Screen;
}

// What the command sweeps: start and end, the step, and where the rows go.
struct TableRun {
  Destination destination = Destination::Screen;
  double start = 0;
  double end = 0;
  SweepPlan plan;
};

SweepPlan PlanFor(const shell::AppState& app, const TableRun& run) {
  const bool nudge = run.destination != Destination::Screen &&
                     app.sweep.upperLimit >= kScientificUpperLimit;
  return PlanSweep({run.start, run.end,
                    StepFactor(app.sweep.scaleMultiplier, app.sweep.valuesPerDecade), nudge});
}

// A data set without a response, or a sweep end out of range, gets the warning
// and no rows.
bool CanSweep(double end, double F_high, double Avs) {
  return SweepEndValid(end) && HasResponse(F_high, Avs);
}

// 2. in ordinary mode: the destination, the default settings and, on Y, the
// user's. Settings that would need more rows than the table holds are asked again.
TableRun AskOrdinaryRun(shell::Context& ctx, double F_high, double Avs) {
  shell::AppState& app = ctx.app;
  platform::Console& con = ctx.console;
  TableRun run;
  con.writeLine();
  con.writeLine("   Send it to [S]creen, [P]rinter, or text[F]ile ?");
  run.destination = DestinationFromKey(con.readKey());
  app.sweep.scaleMultiplier = kDefaultSweep.scaleMultiplier;
  app.sweep.valuesPerDecade = kDefaultSweep.valuesPerDecade;
  run.start = kDefaultSweep.lowerLimit;
  run.end = kDefaultSweep.upperLimit;
  con.writeLine("   Press [Y] to change limits or any other key to use default limits");
  const bool changeLimits = IsKey(con.readKey(), 'Y');
  for (;;) {
    if (changeLimits) {
      EnterSweepLimits(ctx, run.start, app.sweep.scaleMultiplier, app.sweep.valuesPerDecade,
                       run.end);
    }
    app.sweep.lowerLimit = run.start;
    app.sweep.upperLimit = run.end;
    run.plan = PlanFor(app, run);
    if (!changeLimits || !CanSweep(run.end, F_high, Avs) || run.plan.end != SweepEnd::TooManyRows) {
      return run;
    }
    con.writeLine(kTooManyRows);
  }
}

TableRun GraphRun(const shell::AppState& app) {
  TableRun run;
  run.destination = Destination::FileWithExtension;
  run.start = app.sweep.lowerLimit;
  run.end = GraphSweepEnd(app.sweep);
  run.plan = PlanFor(app, run);
  return run;
}

void WriteRowOut(files::OutputFile* output, const shell::AppState& app, const ResponseRow& row) {
  if (output != nullptr) output->write(files::FileRowText(row, app.sweep.upperLimit >= kScientificUpperLimit));
}

// 6. The closing prompt on the status line.
void Close(shell::Context& ctx) {
  shell::ShowStatusLine(ctx);
  ctx.console.lineEnd();
  ctx.console.write("                  ****   Press a Key to return to menu  ****");
  ctx.console.readKey();
  ctx.console.lineEnd();
  shell::ShowStatusLine(ctx);
}
}  // namespace

std::string ScreenRowText(const ResponseRow& row) {
  std::string text = shell::FixedText(row.frequency, 20, 2);
  text += " Hz";
  text += shell::FixedText(row.gainDb, 17, 2);
  text += " dB";
  text += shell::FixedText(row.phaseDeg, 18, 2);
  text += kDegreeSign;
  return text;
}

void DrawResponseTable(shell::Context& ctx, double F_low1, double F_low2, double F_high,
                       double Avs) {
  shell::AppState& app = ctx.app;
  platform::Console& con = ctx.console;

  // 1. and 2.
  shell::OpenWindow(ctx, 2, 2, 77, 10, 1, 6);
  const TableRun run = app.tableForGraph ? GraphRun(app) : AskOrdinaryRun(ctx, F_high, Avs);
  if (CanSweep(run.end, F_high, Avs) && run.plan.end == SweepEnd::TooManyRows) {
    // Only stored settings get here (graph mode): nothing is written.
    con.writeLine(kTooManyRows);
    Close(ctx);
    return;
  }

  // 3. The output. One that cannot be opened leaves the table to the screen.
  files::OutputFile output(ctx.printer);
  files::OutputFile* out = nullptr;
  std::string notice;
  if (run.destination == Destination::FileWithExtension ||
      run.destination == Destination::FileAsTyped) {
    files::AskFileName(ctx, app.fileName, run.destination == Destination::FileWithExtension);
    if (output.open(app.fileName)) {
      out = &output;
      files::TableHeader header;
      header.dataSet = {F_low1, F_low2, F_high, Avs, app.dataSet.comments};
      header.sweep = {run.start, run.end, app.sweep.scaleMultiplier, app.sweep.valuesPerDecade};
      header.graphMode = app.tableForGraph;
      header.graph = app.graph;
      out->write(files::TableHeaderText(header));
    } else {
      notice = files::FailureLine(output);
    }
  } else if (run.destination == Destination::Printer) {
    con.writeLine("   The printer must be connected to LPT1");
    con.writeLine("   Continue (Y/N)?");
    if (!IsKey(con.readKey(), 'Y')) {
      Close(ctx);
      return;
    }
    app.fileName = "lpt1";
    if (!files::FileExists(ctx, app.fileName)) {
      notice = "   **** THE PRINTER IS NOT AVAILABLE ****";
    } else if (output.open(app.fileName)) {
      out = &output;
    } else {
      notice = files::FailureLine(output);
    }
  }

  // 4. The table block.
  shell::OpenWindow(ctx, 1, 1, 79, 23, 1, 7);
  app.table.rowCount = 0;
  con.writeLine();
  if (!notice.empty()) {
    con.writeLine(notice);
    con.writeLine("   The table is shown on the screen only");
  }
  bool complete = false;
  if (!CanSweep(run.end, F_high, Avs)) {
    shell::ShowDataSetInvalid(ctx);
  } else {
    con.writeLine(files::kColumnTitleLine);
    con.writeLine();
    if (out != nullptr) out->write(files::TableBlockTitle());

    // 5. The sweep.
    for (const SweepPoint& point : run.plan.points) {
      const Response response = ResponseAt(F_low1, F_low2, F_high, Avs, point.evaluateAt);
      const ResponseRow row{point.frequency, response.gainDb, response.phaseDeg};
      WriteRowOut(out, app, row);
      con.writeLine(ScreenRowText(row));
      ++app.table.rowCount;
      app.table.row(app.table.rowCount) = row;
    }
    complete = run.plan.end == SweepEnd::Complete;
    if (run.plan.end == SweepEnd::BelowLowest) shell::ShowDataSetInvalid(ctx);
    if (run.plan.end == SweepEnd::TooManyRows) con.writeLine(kTooManyRows);
  }
  // The rows from before are gone; only a sweep that reached its end is a table.
  app.tableInMemory = complete;

  // 6.
  if (out != nullptr && !out->close()) con.writeLine(files::FailureLine(output));
  Close(ctx);
}

}  // namespace response
