#include "files/file_name.h"

namespace files {

void AskFileName(shell::Context&, std::string&, bool) {}
bool FileExists(shell::Context&, std::string_view) { return false; }

}  // namespace files
