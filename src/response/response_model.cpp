#include "response/response_model.h"

#include <cmath>
#include <numbers>

namespace response {

namespace {

double Magnitude(double re, double im) { return std::sqrt(re * re + im * im); }

// Step 5 below: the ratio of -Avs to the factors' magnitudes, left to right.
double Ratio(double Avs, double m1, double m2, double m3) { return -Avs * (1 / m1) * (1 / m2) * (1 / m3); }

}  // namespace

void RectToPolar(double re, double im, double& magnitude, double& angle) {
  constexpr double pi = std::numbers::pi;
  magnitude = Magnitude(re, im);
  if (re == 0) {
    angle = im > 0 ? pi / 2 : (im < 0 ? -pi / 2 : 0);
  } else if (im == 0) {
    angle = re > 0 ? 0 : pi;
  } else {
    angle = std::atan(im / re);
    if (re < 0) angle += im > 0 ? pi : -pi;
  }
}

double RadToDeg(double radians) { return radians * 180 / std::numbers::pi; }

double Log10(double x) { return std::log(x) / std::log(10.0); }

Response ResponseAt(double F_low1, double F_low2, double F_high, double Avs, double f) {
  // 1. The imaginary parts of the three factors.
  const double u1 = -(F_low1 / f);
  const double u2 = -(F_low2 / f);
  const double u3 = f / F_high;
  // 2. Each factor in polar form.
  double m1, theta1, m2, theta2, m3, theta3;
  RectToPolar(1, u1, m1, theta1);
  RectToPolar(1, u2, m2, theta2);
  RectToPolar(1, u3, m3, theta3);
  // 3. and 4. The phase of -Avs over the factors, left to right; a non-inverting
  // stage starts a full turn lower so that its middle band lies near 0 degrees.
  double phase = -RadToDeg(theta1) - RadToDeg(theta2) - RadToDeg(theta3) + 180;
  if (Avs > 0) phase -= 360;
  // 5. The ratio, multiplied left to right.
  double ratio = Ratio(Avs, m1, m2, m3);
  // 6. A negative ratio is half a turn of phase: added or taken away so that the
  // phase is never folded into a fixed range.
  if (ratio < 0) {
    phase = phase < 180 ? phase + 180 : phase - 180;
    ratio = std::fabs(ratio);
  }
  // 7. The gain in decibels with its phase.
  return {20 * Log10(ratio), phase};
}

double GainDbAt(double F_low1, double F_low2, double F_high, double Avs, double f) {
  const double ratio = Ratio(Avs, Magnitude(1, -(F_low1 / f)), Magnitude(1, -(F_low2 / f)), Magnitude(1, f / F_high));
  return 20 * Log10(std::fabs(ratio));
}

core::ResponseRow RowAt(double F_low1, double F_low2, double F_high, double Avs, const SweepPoint& point) {
  const Response r = ResponseAt(F_low1, F_low2, F_high, Avs, point.evaluateAt);
  return {point.frequency, r.gainDb, r.phaseDeg};
}

bool HasResponse(double F_high, double Avs) { return F_high != 0 && Avs != 0; }

}  // namespace response
