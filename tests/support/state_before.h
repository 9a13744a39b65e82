// A known state for the tests of commands that must leave memory untouched.
#pragma once

#include "core/app_state.h"

namespace support_testing {

// What memory holds before a file command in the fault tests: values no command
// would produce, so that any field the command touched shows.
void FillStateBefore(core::AppState& app, bool tableFromFile);
// The data set, the settings, the table and the table flags as FillStateBefore
// left them (the file name and dataValid may change on every way out).
void ExpectStateAsBefore(const core::AppState& app, bool tableFromFile);

}  // namespace support_testing
