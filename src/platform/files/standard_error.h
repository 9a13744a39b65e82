// Whether standard error is a terminal, where a person watches a long run's
// progress; a pipe or a file gets no progress lines.
#pragma once

namespace platform::files {

// Asked through the file layer's system calls, so that a test can stand in a
// terminal.
bool StandardErrorIsTerminal();

}  // namespace platform::files
