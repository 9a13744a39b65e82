// Test data: the BJT worked example as a Bode figure gets it from the stage
// analysis, for the figures' tests and benchmarks; no program code includes this
// file.
#pragma once

#include "analysis/stage_analysis.h"
#include "analysis/worked_examples_test_data.h"
#include "circuits/bjt/bjt_amplifier.h"
#include "figures/bode_curves.h"

namespace figures_testing {

struct BjtExample {
  circuits::Evaluation evaluation = circuits::bjt::EvaluateBjt(analysis::kBjtExample);
  figures::StageResponse response;
  BjtExample() {
    const circuits::Evaluation& e = evaluation;
    response.dataSet = {e.F_low1, e.F_low2, e.F_high, e.Avs, "BJT AMPLIFIER"};
    response.network = &evaluation.network;
    response.band = analysis::AnalyseStage(e).exact;
  }
  // The response points into the evaluation: a copy would point into the original.
  BjtExample(const BjtExample&) = delete;
  BjtExample& operator=(const BjtExample&) = delete;
};

}  // namespace figures_testing
