// The plot subcommand without an output file: the graph on the user's terminal,
// shown as the graph screen shows it, until a key is pressed.
#pragma once

#include <string>

#include "cli/graph_picture.h"
#include "core/app_state.h"

namespace cli {

// Empty when the graph was shown; otherwise the message for the user: there is no
// terminal to show it on.
std::string ShowGraphOnTerminal(core::AppState app, GraphKind kind);

}  // namespace cli
