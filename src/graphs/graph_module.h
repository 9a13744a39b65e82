// The graph module: its menus, the range dialog and the two graphs.
#pragma once

#include "shell/app_state.h"

namespace graphs {

void RunGraphModule(shell::Context& ctx);

}  // namespace graphs
