// The circuit menu and the circuit viewer.
#pragma once

#include "shell/app_state.h"

namespace shell {

// The circuit menu loop, until ESC; the calculations change the data set.
void RunCircuitMenu(Context& ctx);
// The circuit viewer loop, until ESC.
void RunCircuitViewer(Context& ctx);

}  // namespace shell
