#include "circuit_list/circuit_list.h"

#include <array>

#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/fet/fet_amplifier.h"
#include "circuits/follower/emitter_follower.h"
#include "circuits/valve/valve_amplifier.h"

namespace circuit_list {

std::span<const circuits::Circuit* const> Circuits() {
  static const std::array all{
      &circuits::fet::FetCircuit(),
      &circuits::bjt::BjtCircuit(),
      &circuits::follower::EmitterFollowerCircuit(),
      &circuits::valve::ValveCircuit(),
  };
  return all;
}

const circuits::Circuit* FindCircuit(std::string_view name) {
  for (const circuits::Circuit* circuit : Circuits()) {
    if (circuit->name == name) return circuit;
  }
  return nullptr;
}

}  // namespace circuit_list
