// The response model: gain in dB and phase in degrees of the amplifier stage that a
// data set describes, at one frequency. Pure.
#pragma once

#include "core/response_records.h"
#include "response/sweep.h"

namespace response {

// Magnitude and angle (radians, -pi < angle <= pi) of the complex number re + j im.
void RectToPolar(double re, double im, double& magnitude, double& angle);

// The angle multiplied by 180, then divided by pi.
double RadToDeg(double radians);

// ln x divided by ln 10, for x > 0.
double Log10(double x);

struct Response {
  double gainDb = 0;
  double phaseDeg = 0;  // not folded into any range
};

// The stage as -Avs divided by (1 - j F_low1/f), (1 - j F_low2/f) and
// (1 + j f/F_high). Needs f > 0, F_high != 0 and Avs != 0.
Response ResponseAt(double F_low1, double F_low2, double F_high, double Avs, double f);

// Its gain alone, to the same bits, without the phase's arctangents.
double GainDbAt(double F_low1, double F_low2, double F_high, double Avs, double f);

// The table row of a sweep point: its frequency with the gain and phase there.
core::ResponseRow RowAt(double F_low1, double F_low2, double F_high, double Avs, const SweepPoint& point);

// False for a data set that has no response: a gain of 0 has no logarithm and an
// upper cut-off of 0 divides by zero.
bool HasResponse(double F_high, double Avs);

}  // namespace response
