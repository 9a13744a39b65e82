#include "graphs/graph.h"

#include "graphs/graph_layout.h"
#include "graphs/plots.h"

namespace graphs {

namespace {

void DeriveGraphSettings(core::AppState& app) {
  core::GraphSettings& graph = app.graph;
  graph.maxGainDb = app.table.row(1).gainDb;
  graph.minGainDb = app.table.row(1).gainDb;
  graph.valuesBetweenMarks = app.sweep.valuesPerDecade;
  for (int r = 2; r <= app.table.rowCount; ++r) {
    const double gain = app.table.row(r).gainDb;
    if (gain < graph.minGainDb) graph.minGainDb = gain;
    if (gain > graph.maxGainDb) graph.maxGainDb = gain;
  }
}

// The layout's share of the graph settings: the mark step and the gain step.
GraphLayout LayoutFor(const core::GraphSettings& graph) {
  GraphLayout layout;
  layout.markStep = MarkStepFor(graph.valuesBetweenMarks);
  layout.gainStep = (graph.maxGainDb - graph.minGainDb) / 10;
  return layout;
}

}  // namespace

void SettleGraphSettings(core::AppState& app) {
  // The frequency span is always the table's own.
  app.sweep.lowerLimit = app.table.row(1).frequency;
  app.sweep.upperLimit = app.table.row(app.table.rowCount).frequency;
  if (!app.tableFromFile) DeriveGraphSettings(app);
}

void DrawGraph(const core::AppState& app, platform::graphics::Graphics& graphics, GraphKind kind) {
  GraphLayout layout = LayoutFor(app.graph);
  if (kind == GraphKind::kPhase) {
    PlotPhaseResponse(graphics, layout, app.table, app.sweep, app.dataSet.Avs);
  } else {
    PlotFrequencyResponse(graphics, layout, app.table, app.sweep, app.graph);
  }
}

void ShowGraph(const core::AppState& app, platform::graphics::Graphics& graphics,
               platform::console::Console& console, GraphKind kind) {
  DrawGraph(app, graphics, kind);
  graphics.present();
  console.readKey();
  graphics.leaveGraphicsMode();
}

}  // namespace graphs
