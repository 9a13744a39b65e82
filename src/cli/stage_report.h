// The stage report: what a person reads at a glance, and the same content as one
// JSON object for scripts. Pure.
#pragma once

#include <string>

#include "cli/stage.h"

namespace cli {

// Avs in dB: 20 log10 |Avs|.
double GainDb(double Avs);

// The quantity of a bias figure by its unit ("A", "V", "ohm", "S"); a plain
// number for any other.
Quantity QuantityOfUnit(std::string_view unit);

// The circuit and its inputs, the four stored results (Avs also in dB), every
// intermediate, the bias point and its region, the model's and the exact network's
// -3 dB points, the largest differences between the two over the band, and the
// warnings; the impedances at mid-band, the headroom at the load and the power;
// for a stage with bypass or device capacitances, the capacitor that sets each
// -3 dB point, the Miller estimate and the bypass capacitor for a corner a decade
// below; the valve's triode law when the stage is given one; then the working,
// when the stage holds it: each step on a line of its own, "IE = (VBB - Vbe) /
// (...) = (2.105263 - 0.7) / (...) = 1.188427 mA", the numbers to 7 digits. Lines
// end in LF.
std::string StageReportText(const Stage& stage, std::string_view title);

// The same as one JSON object on one line, numbers in their shortest exact form;
// a -3 dB point that does not exist is null. The working, when the stage holds
// it, is "working": [{"name", "formula", "substituted", "value", "unit"}], the
// substituted arithmetic with every digit, so that it evaluates to the value.
std::string StageReportJson(const Stage& stage);

}  // namespace cli
