// Text from outside the program (arguments, file names, a stranger's data file)
// as the command line shows it, so that it is read and never obeyed: a terminal
// takes control characters as commands (a window title, a reply typed into the
// shell). Pure.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// Every control character shown as '?': C0 and DEL, C1 written in UTF-8 (U+0080
// to U+009F), and each byte that is no part of a UTF-8 character (a lone 0x9B is
// a CSI to some terminals). Line feeds, carriage returns and tabs are kept where
// `keepLayout`, for output whose lines and columns they make.
std::string WithoutControls(std::string_view text, bool keepLayout);

// An argument or name echoed in a message: its control characters (a newline
// among them) as '?' and no more than its first 80 characters, followed by "…"
// where it was longer.
std::string Echoed(std::string_view argument);

}  // namespace cli
