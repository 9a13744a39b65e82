// Direct entry of a data set and the data-set summary window.
#pragma once

#include "core/app_state.h"

namespace dataset {

// Asks for the four numbers (stored through the references) and the comment.
void EnterDataSet(core::Context& ctx, double& F_low1, double& F_low2, double& F_high, double& Avs);

// The summary window near the bottom of the screen; draws nothing when all three
// frequencies are zero.
void ShowDataSetSummary(core::Context& ctx, double F_low1, double F_low2, double F_high, double Avs);

}  // namespace dataset
