// What a Bode figure shows, before anything is drawn: the curves of gain and
// phase over frequency, the marked frequencies, the labels and the title, and the
// axes that all of it is drawn on. Pure.
#pragma once

#include <string>
#include <vector>

#include "figures/bode_layout.h"

namespace figures {

// One point of a response: the frequency in Hz with the gain in dB or the phase
// in degrees there.
struct CurvePoint {
  double hz = 0;
  double value = 0;
};

enum class LineStyle { kSolid, kDashed, kDotted };

// A curve on the gain or the phase panel. `id` names its element in an SVG
// ("gain-exact"), `legend` its entry in the legend (empty for none); the curves
// of one panel share the colours of the palette in the order `colour` gives.
struct Curve {
  std::string id;
  std::string legend;
  LineStyle style = LineStyle::kSolid;
  int colour = 0;
  std::vector<CurvePoint> points;
  // Each point also drawn as a dot: the rows of a measurement, too few to make
  // a curve of their own.
  bool dotted = false;
};

// A region between two curves of one panel, shaded: a spread of the gain or of
// the phase between two of its percentiles. Drawn under the curves.
struct Band {
  std::string id;
  std::string legend;
  int colour = 0;
  std::vector<CurvePoint> lower;
  std::vector<CurvePoint> upper;  // at the same frequencies as `lower`
};

// A frequency marked through both panels with its label, and a point on the gain
// curve at `gainDb`: a -3 dB point.
struct Marker {
  std::string id;
  double hz = 0;
  double gainDb = 0;
  std::string label;
};

struct BodeFigure {
  std::string title;
  double from = 10;  // Hz, the frequency axis
  double to = 1e7;
  std::vector<Curve> gain;
  std::vector<Curve> phase;
  std::vector<Band> gainBands;
  std::vector<Band> phaseBands;
  std::vector<Marker> markers;
  // The mid-band gain, labelled in the gain panel at `midbandHz`.
  bool hasMidband = false;
  double midbandDb = 0;
  double midbandHz = 0;
  std::string midbandLabel;
  bool dark = false;
};

// The figure's axes on a picture of width x height pixels: the frequency axis
// across both panels, the gain axis from the peak of the gain curves and bands
// down to at most kGainDepthDb below it, the phase axis over every phase shown.
struct BodeAxes {
  BodeGeometry geometry;
  FrequencyAxis frequency;
  ValueAxis gain;
  ValueAxis phase;
};
BodeAxes BodeAxesFor(const BodeFigure& figure, int width, int height);

}  // namespace figures
