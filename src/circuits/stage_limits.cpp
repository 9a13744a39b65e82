#include "circuits/stage_limits.h"

#include <algorithm>
#include <cmath>

namespace circuits {

Headroom HeadroomOf(double up, std::string_view upLimit, double down, std::string_view downLimit, double Avs) {
  Headroom h;
  if (!(up >= 0) || !(down >= 0) || !std::isfinite(up) || !std::isfinite(down)) return h;
  h.assessed = true;
  h.up = up;
  h.down = down;
  h.upLimit = upLimit;
  h.downLimit = downLimit;
  h.sourcePeak = Avs == 0 ? 0 : std::min(up, down) / std::fabs(Avs);
  return h;
}

Power PowerOf(double supplyVolts, double supplyA, double deviceW) {
  Power p;
  if (!std::isfinite(supplyA) || !std::isfinite(deviceW)) return p;
  p.assessed = true;
  p.supplyA = supplyA;
  p.supplyW = supplyVolts * supplyA;
  p.deviceW = deviceW;
  return p;
}

}  // namespace circuits
