// What a figure of a stage measures: an input, an intermediate, a bias quantity.
// It decides the unit a report writes after the figure and the unit a value typed
// for it may carry.
#pragma once

namespace core {

enum class Quantity { kNumber, kResistance, kCapacitance, kVoltage, kCurrent, kConductance, kFrequency, kPower };

}  // namespace core
