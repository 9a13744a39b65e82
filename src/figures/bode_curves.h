// The curves of a stage for its Bode figure, from the program's own analysis: the
// three-corner response model of the data set and, where the stage is known by
// its components, the exact small-signal network, with the -3 dB points and the
// mid-band gain marked. The one place where the figures meet the network and
// the response model.
#pragma once

#include <string>

#include "network/frequency_search.h"
#include "network/network.h"
#include "core/data_set.h"
#include "figures/bode_figure.h"
#include "figures/overlay.h"

namespace figures {

// Each curve is sampled this densely, evenly in the logarithm of frequency.
inline constexpr int kPointsPerDecade = 200;

struct StageResponse {
  core::DataSet dataSet;
  // The exact network of the stage; null for a data set without components (a
  // data-set file), which is drawn by its model alone.
  const network::Network* network = nullptr;
  // The -3 dB points to mark: the exact network's, or the model's without one.
  network::Band band;
};

// Whole decades from 10 Hz to 10 MHz, widened to a decade beyond each -3 dB point
// (or corner, where a point does not exist).
DecadeRange DefaultRange(const StageResponse& stage);

// `from` and `to` times `perDecade` points per decade, both ends included.
std::vector<double> SampleFrequencies(double from, double to, int perDecade = kPointsPerDecade);

// The figure of the stage from `from` to `to` Hz: exact network (solid) and model
// (dashed) in gain and phase, the exact network's phase brought next to the
// model's, the markers at the band's -3 dB points, the mid-band gain; `title` as
// given.
BodeFigure StageBode(const StageResponse& stage, double from, double to, const std::string& title);

// Overlays of at most this many rows are drawn with a dot at each row.
inline constexpr std::size_t kFewOverlayPoints = 100;

// The overlay as the figure's curves `overlay-N` (gain) and `overlay-N-phase`,
// its phases turned by whole turns next to the stage's model, so that a
// simulator's -180 degrees and the model's 180 fall together.
void AddOverlay(BodeFigure& figure, const Overlay& overlay, int number, const std::string& legend,
                const core::DataSet& dataSet);

}  // namespace figures
