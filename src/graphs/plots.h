// The two graphs of the response table: gain in dB and phase in degrees against the
// table's frequencies. Each enters graphics mode afresh and returns with the
// finished graph on the screen, still in graphics mode.
#pragma once

#include "core/response_records.h"
#include "graphs/graph_layout.h"
#include "platform/graphics/graphics.h"

namespace graphs {

// The gain scale from graph.minGainDb at the frequency axis to graph.maxGainDb at the
// top in tenths of the range, "Gain in dB", the frequency axis, the title and the
// curve. A range of no width (equal settings from a file, or a flat table) is drawn
// as 1 dB either side of that gain, so nothing divides by zero.
void PlotFrequencyResponse(platform::graphics::Graphics& graphics, GraphLayout& layout,
                           const core::ResponseTable& table, const core::SweepSettings& sweep,
                           const core::GraphSettings& graph);

// A scale of one full turn in steps of 30 degrees, from -180 for a positive Avs and
// from 0 otherwise, "Angle in Degrees", the frequency axis, the title and the curve.
void PlotPhaseResponse(platform::graphics::Graphics& graphics, GraphLayout& layout,
                       const core::ResponseTable& table, const core::SweepSettings& sweep, double Avs);

}  // namespace graphs
