// Where the files shipped with the program are: beside the running executable in
// a build, under the installation's share folder once installed, so that the
// program finds its documentation wherever it is started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The folder that holds the running executable, without a trailing "/"; empty
// when the system cannot tell.
std::string ProgramFolder();

// The folder the installation puts the shared files in, fixed when the program
// was built (for example "/usr/share/zorvane").
std::string_view InstalledDataFolder();

// The folders the documentation files are looked for in, in this order: the
// current directory (an empty folder), the program's folder, "../share/zorvane"
// from the program's folder (an installation moved to another prefix), then the
// installed data folder. The two folders of the program are left out when its
// folder is unknown.
std::vector<std::string> DocumentationFolders(std::string_view programFolder, std::string_view dataFolder);

// The same for the running program and the data folder of this build.
std::vector<std::string> DocumentationFolders();

}  // namespace platform::files
