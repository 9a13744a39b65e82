// Loading a data-set file or a table file.
#pragma once

#include "shell/app_state.h"

namespace files {

void LoadDataFile(shell::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

}  // namespace files
