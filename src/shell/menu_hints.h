// The hint both menus show when a key chooses nothing.
#pragma once

#include "core/app_state.h"

namespace shell {

// "Press the Key Corresponding to the Desired type of Circuit" in a window over
// the lower half of the screen.
void ShowWrongKeyHint(core::Context& ctx);

}  // namespace shell
