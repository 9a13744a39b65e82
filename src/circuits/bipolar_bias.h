// The bias verdict of a bipolar transistor stage (the BJT amplifier and the
// emitter follower): its emitter current and collector-emitter voltage, and
// whether the transistor is active, saturated or cut off; and, for the designs of
// both, the base divider that gives a chosen emitter current. Pure.
#pragma once

#include "circuits/circuit.h"
#include "circuits/stage_limits.h"

namespace circuits {

// From the emitter current and the resistance that current crosses between the
// supply and ground (the collector current taken as IE). The warnings:
// "bjt-cut-off" (IE <= 0) and "bjt-saturated" (VCE < kSaturationVce, 0.2 V).
BiasVerdict BipolarBias(double Vcc, double IE, double resistance);

}  // namespace circuits

namespace circuits {

// The base divider's resistor to ground, for a divider of total resistance
// `sum` across the supply, that gives the emitter current IE through the
// emitter resistance RE by the bipolar stages' own bias formula
// IE = (VB - Vbe) / (RB / Beta + RE): the positive root of a quadratic. NaN
// when there is none below `sum`.
double BaseResistorToGround(double Vcc, double sum, double IE, double Beta, double Vbe, double RE);

}  // namespace circuits
