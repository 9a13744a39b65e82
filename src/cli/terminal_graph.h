// The plot subcommand without an output file: the graph on the user's terminal,
// shown as the graph screen shows it, until a key is pressed.
#pragma once

#include <string>

#include "cli/graph_picture.h"
#include "core/app_state.h"

namespace cli {

// False, with a message in `error`, when there is no terminal to show it on.
bool ShowGraphOnTerminal(core::AppState app, GraphKind kind, std::string& error);

}  // namespace cli
