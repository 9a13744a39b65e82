// The graph module: its menus, the range dialog and the two graphs.
#pragma once

#include "core/app_state.h"
#include "graphs/graph_layout.h"

namespace graphs {

void RunGraphModule(core::Context& ctx);

// The settings a graph is drawn with, before the user may change them: the table's
// own frequency span and, unless they stand from a file or were typed in, the gain
// range and mark spacing derived from the table (its smallest and largest gain, and
// the values per decade). The table must hold at least one row.
void SettleGraphSettings(core::AppState& app);

// The layout's share of the graph settings: the mark step and the gain step.
GraphLayout LayoutFor(const core::GraphSettings& graph);

}  // namespace graphs
