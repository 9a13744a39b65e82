// A measured or simulated response read from a text file, to be drawn over a
// stage's figure: rows of frequency, gain in dB and optionally phase in degrees,
// as the table command writes them (CSV or TSV with its header), as columns
// apart by spaces, as ngspice's wrdata writes `vdb(out) vp(out)` (each vector
// after its own frequency column, the phase in radians), or as a simulator's text
// export with the pair in parentheses, "(27.1dB,180°)". Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "figures/bode_figure.h"

namespace figures {

struct Overlay {
  std::vector<CurvePoint> gain;
  std::vector<CurvePoint> phase;  // empty when the file has no phase
  std::string error;              // one line for the user; empty when the rows read
};

// Lines that do not begin with a number (headers, comments) are passed over; a
// line that begins with one needs a positive frequency and a gain after it.
Overlay ReadOverlay(std::string_view text);

}  // namespace figures
