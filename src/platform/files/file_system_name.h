// The names the user types are CP437, as every text of the program; the file
// system holds its names in the locale's encoding (UTF-8 nearly everywhere).
#pragma once

#include <string>
#include <string_view>

namespace platform::files {

// The name on the disk for a typed name, in the encoding of the locale the
// environment names (LC_ALL, LC_CTYPE, LANG) at the moment of the call. A name of
// plain ASCII is the same; a character the locale cannot write keeps its CP437
// byte.
std::string FileSystemName(std::string_view typed);

}  // namespace platform::files
