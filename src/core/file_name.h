// The file name prompt and the existence probe used by every file command.
#pragma once

#include <string>
#include <string_view>

#include "core/app_state.h"

namespace core {

inline constexpr std::string_view kExtension = ".dta";

// "lpt1" in any case: the printer, wherever a file name is opened.
bool IsPrinterName(std::string_view name);

// The typed name as it is kept: its first 20 characters, then, when asked for,
// ".dta" appended and the result cut to 20 characters.
std::string FileNameFromLine(std::string_view typed, bool appendExtension);

// Asks for a name of up to 20 characters, optionally with ".dta" appended, until
// the user confirms it.
void AskFileName(core::Context& ctx, std::string& name, bool appendExtension);

// The name as the file system knows it: its first 20 characters, typed in CP437,
// in the locale's encoding.
std::string NameOnDisk(std::string_view name);

// True when a file of that name (its first 20 characters) exists and can be
// opened; for "lpt1", when the printer has a destination.
bool FileExists(core::Context& ctx, std::string_view name);

}  // namespace core
