// Pages the two documentation files on the screen.
#pragma once

#include <cstdint>

#include "shell/app_state.h"

namespace shell {

// circuitFile selects "circuit.doc" (opened startLine lines in, 25 lines a page),
// otherwise "Zorvane.doc" (from its first line, 20 lines a page).
void ViewDocumentation(Context& ctx, std::int16_t startLine, bool circuitFile);

}  // namespace shell
