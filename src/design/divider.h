// A voltage divider rounded to a series as a pair: the two standard values that
// best keep the divider's ratio (the bias voltage it sets) and its parallel
// resistance (what the signal source sees). Pure.
#pragma once

#include "design/series.h"

namespace design {

struct Divider {
  double toGround = 0;
  double toSupply = 0;
};

// Of the pairs within a few series steps of each ideal value, the one with the
// smallest sum of the squared relative errors of the ratio
// toGround / (toGround + toSupply) and of the parallel resistance.
Divider RoundDivider(const Divider& ideal, Series series);

}  // namespace design
