// The table command: sweeps the response and shows, prints or writes the table.
#pragma once

#include <string>

#include "core/app_state.h"
#include "core/response_records.h"

namespace response {

// One row as the screen shows it (code page 437): frequency, gain and phase in
// fixed form of widths 20, 17 and 18 with 2 decimals, " Hz", " dB" and the degree
// sign (character 248). No line end.
std::string ScreenRowText(const core::ResponseRow& row);

// In ordinary mode asks for the destination (S, P, F or T) and offers to change
// the sweep limits; in graph mode (tableForGraph) asks only for the file name and
// sweeps with the stored settings. Every row goes to the screen and into the
// ResponseTable.
void DrawResponseTable(core::Context& ctx, double F_low1, double F_low2, double F_high,
                       double Avs);

}  // namespace response
