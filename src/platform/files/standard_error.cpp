#include "platform/files/standard_error.h"

#include <unistd.h>

#include "platform/files/system_calls.h"

namespace platform::files {

bool StandardErrorIsTerminal() { return System().isatty(STDERR_FILENO) == 1; }

}  // namespace platform::files
