// The graph module: its menus, the range dialog and the two graphs.
#pragma once

#include "core/app_state.h"

namespace graphs {

void RunGraphModule(core::Context& ctx);

}  // namespace graphs
