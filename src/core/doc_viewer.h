// Pages the two documentation files on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace core {

inline constexpr std::string_view kGeneralDocument = "Zorvane.doc";
inline constexpr std::string_view kCircuitDocument = "circuit.doc";

// circuitFile selects "circuit.doc" (opened startLine lines in, 25 lines a page),
// otherwise "Zorvane.doc" (from its first line, 20 lines a page). The file is
// looked for in the folders of DocumentFolders().
void ViewDocumentation(Context& ctx, std::int16_t startLine, bool circuitFile);

// The same, looking for the file in these folders in order; an empty folder is
// the current directory.
void ViewDocumentation(Context& ctx, std::int16_t startLine, bool circuitFile,
                       const std::vector<std::string>& folders);

// The folders the documentation is looked for in: the current directory first,
// then the folder of the program, where the build puts the copies shipped with it,
// then where an installation puts them (platform::files::DocumentationFolders).
std::vector<std::string> DocumentFolders();

// The path under which `name` can be opened from the first folder that has it;
// empty when none has.
std::string FindDocument(Context& ctx, std::string_view name, const std::vector<std::string>& folders);

}  // namespace core
