// Where the files shipped with the program are: the folder of the running
// executable, so that the program finds its documentation wherever it is started.
#pragma once

#include <string>

namespace platform::terminal {

// The folder that holds the running executable, without a trailing "/"; empty
// when the system cannot tell.
std::string ProgramFolder();

}  // namespace platform::terminal
