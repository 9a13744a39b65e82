// The plot subcommand's graph: drawn by the graph module's own plots into a
// display list, and written as a PNG or an SVG of any size. Pure.
#pragma once

#include <string>

#include "core/app_state.h"
#include "graphs/graph.h"
#include "platform/graphics/display_list.h"

namespace cli {

using graphs::GraphKind;

// The graph screen's mode: 640 x 480 pixels.
inline constexpr int kGraphWidth = 640;
inline constexpr int kGraphHeight = 480;

// The drawing of the graph screen's 640 x 480 mode, as the graph module draws it
// after the range dialog is passed with the values shown: the settings settled from
// the table (app.table must hold a row), then the frequency or phase response plot.
platform::graphics::DisplayList GraphDisplayList(core::AppState app, GraphKind kind);

// The drawing scaled to width x height pixels: a one-bit PNG, white on black as
// on the graph screen.
std::string GraphPng(const platform::graphics::DisplayList& list, int width, int height);

// The drawing scaled to width x height as SVG: lines one pixel wide, texts in a
// monospaced font of the 8 x 8 characters' size, white on black.
std::string GraphSvg(const platform::graphics::DisplayList& list, int width, int height);

}  // namespace cli
