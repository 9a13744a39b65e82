// The one list of the circuits the program knows, in the order of the circuit
// menu: the menus, the stage report and the command line read every circuit from
// here.
#pragma once

#include <span>
#include <string_view>

#include "circuits/circuit.h"

namespace circuit_list {

// Every circuit's description; a circuit's digit in the menus is its place here.
std::span<const circuits::Circuit* const> Circuits();

// The circuit of this command-line name (exactly as described); null when there
// is none.
const circuits::Circuit* FindCircuit(std::string_view name);

}  // namespace circuit_list
