// One graph of the response table, drawn from the program's state: the face that
// the graph module and the command line share, onto any graphics screen.
#pragma once

#include "core/app_state.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"

namespace graphs {

enum class GraphKind { kGain, kPhase };

// The settings a graph is drawn with, before the user may change them: the table's
// own frequency span and, unless they stand from a file or were typed in, the gain
// range and mark spacing derived from the table (its smallest and largest gain, and
// the values per decade). The table must hold at least one row.
void SettleGraphSettings(core::AppState& app);

// The graph of the kind from the table and the settings as they stand, drawn on a
// screen that enters graphics mode afresh and is left in it. The table must hold a
// row.
void DrawGraph(const core::AppState& app, platform::graphics::Graphics& graphics, GraphKind kind);

// The graph drawn and shown until a key is pressed on the console; then the text
// screen comes back.
void ShowGraph(const core::AppState& app, platform::graphics::Graphics& graphics,
               platform::console::Console& console, GraphKind kind);

}  // namespace graphs
