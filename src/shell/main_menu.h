// Start-up, the main menu and the exit.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/app_state.h"

namespace shell {

// The whole program on the given devices: start-up, the main menu loop, the exit.
// Returns the exit code: 0 after the confirmed exit, 1 when a display driver
// cannot be registered.
int MainProgram(core::Context& ctx);

// Draws the main menu and returns the key pressed, upper-cased.
std::uint8_t ShowMainMenu(core::Context& ctx);
void ShowNeedData(core::Context& ctx);
// Writes "<name>: <message>" at the cursor; the caller then ends with exit code 1.
void ReportDriverFailure(core::Context& ctx, std::string_view name, std::string_view message);

}  // namespace shell
