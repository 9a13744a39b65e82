// The circuit menu and the circuit viewer.
#pragma once

#include <cstdint>

#include "core/app_state.h"

namespace shell {

// The circuit menu loop, until ESC; the calculations change the data set.
void RunCircuitMenu(core::Context& ctx);
// The circuit viewer loop, until ESC.
void RunCircuitViewer(core::Context& ctx);

// Draws the circuit menu and returns the key pressed, as pressed. When pause is
// true the "Press Any Key to Continue" pause comes first, so that the user can
// read what the last action left on the screen; pause is true afterwards.
std::uint8_t ShowCircuitMenu(core::Context& ctx, bool& pause);
// Draws the circuit viewer's menu and returns the key pressed, as pressed.
std::uint8_t ShowCircuitViewerMenu(core::Context& ctx);

}  // namespace shell
