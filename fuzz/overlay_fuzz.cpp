// Any file given to bode as an overlay: it reads as rows or is refused in one
// line, every row it keeps has a frequency above 0 and finite numbers, a phase
// only beside a gain, and the rows put on a figure's axes never crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "figures/bode_figure.h"
#include "figures/overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const figures::Overlay overlay = figures::ReadOverlay(text);
  if (!overlay.error.empty()) {
    if (overlay.error.find('\n') != std::string_view::npos) std::abort();
    return 0;
  }
  if (overlay.gain.empty() || overlay.phase.size() > overlay.gain.size()) std::abort();
  for (const auto* points : {&overlay.gain, &overlay.phase}) {
    for (const figures::CurvePoint& p : *points) {
      if (!(p.hz > 0) || !std::isfinite(p.hz) || !std::isfinite(p.value)) std::abort();
    }
  }
  figures::BodeFigure figure;
  figure.from = 1;
  figure.to = 1e7;
  figure.gain.push_back({"overlay-1", "", figures::LineStyle::kSolid, 0, overlay.gain, true});
  figure.phase.push_back({"overlay-1-phase", "", figures::LineStyle::kSolid, 0, overlay.phase, true});
  const figures::BodeAxes axes = figures::BodeAxesFor(figure, 640, 480);
  if (!(axes.gain.high > axes.gain.low) || !(axes.phase.high > axes.phase.low)) std::abort();
  if (axes.gain.ticks().size() > figures::kMostTicks + 1 || axes.phase.ticks().size() > figures::kMostTicks + 1) {
    std::abort();
  }
  return 0;
}
