// The table command: sweeps the response and shows, prints or writes the table.
#pragma once

#include "shell/app_state.h"

namespace response {

void DrawResponseTable(shell::Context& ctx, double F_low1, double F_low2, double F_high, double Avs);

}  // namespace response
