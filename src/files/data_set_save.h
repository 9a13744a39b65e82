// Saving the data set as a data-set file.
#pragma once

#include "core/app_state.h"

namespace files {

void SaveDataSet(core::Context& ctx, double F_low1, double F_low2, double F_high, double Avs);

}  // namespace files
