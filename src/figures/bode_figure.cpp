#include "figures/bode_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace figures {

namespace {

// The least and the greatest value of the points inside the frequency axis.
struct Extent {
  double lowest = std::numeric_limits<double>::infinity();
  double highest = -std::numeric_limits<double>::infinity();

  void take(const std::vector<CurvePoint>& points, double from, double to) {
    for (const CurvePoint& p : points) {
      if (p.hz < from || p.hz > to || !std::isfinite(p.value)) continue;
      lowest = std::min(lowest, p.value);
      highest = std::max(highest, p.value);
    }
  }
  bool empty() const { return lowest > highest; }
};

Extent ExtentOf(const std::vector<Curve>& curves, const std::vector<Band>& bands, double from, double to) {
  Extent extent;
  for (const Curve& curve : curves) extent.take(curve.points, from, to);
  for (const Band& band : bands) {
    extent.take(band.lower, from, to);
    extent.take(band.upper, from, to);
  }
  return extent;
}

}  // namespace

BodeAxes BodeAxesFor(const BodeFigure& figure, int width, int height) {
  BodeAxes axes;
  axes.geometry = BodeGeometryFor(width, height);
  const BodeGeometry& g = axes.geometry;
  axes.frequency = {figure.from, figure.to, g.gain.left, g.gain.right()};

  Extent gain = ExtentOf(figure.gain, figure.gainBands, figure.from, figure.to);
  if (gain.empty()) gain = {-10, 10};
  const double deepest = std::max(gain.lowest, gain.highest - kGainDepthDb);
  axes.gain = GainAxis(deepest, gain.highest, g.gain.top, g.gain.bottom());

  Extent phase = ExtentOf(figure.phase, figure.phaseBands, figure.from, figure.to);
  if (phase.empty()) phase = {-90, 90};
  axes.phase = PhaseAxis(phase.lowest, phase.highest, g.phase.top, g.phase.bottom());
  return axes;
}

}  // namespace figures
