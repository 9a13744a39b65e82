// The file name prompt and the existence probe used by every file command.
#pragma once

#include <string>
#include <string_view>

#include "shell/app_state.h"

namespace files {

// Asks for a name of up to 20 characters, optionally with ".dta" appended, until
// the user confirms it.
void AskFileName(shell::Context& ctx, std::string& name, bool appendExtension);

// True when a file of that name (its first 20 characters) exists and can be
// opened; for "lpt1", when the printer has a destination.
bool FileExists(shell::Context& ctx, std::string_view name);

}  // namespace files
