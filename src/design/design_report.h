// The design report: for a person, every target with its ideal and rounded
// values and met or missed, the defaults chosen, the parts, and the stage line
// of the rounded design; for scripts, the same as one JSON object. Pure.
#pragma once

#include <string>
#include <string_view>

#include "circuits/circuit.h"
#include "design/design.h"

namespace design {

// `design` holds a design (its `infeasible` is empty); `stageLine` is the
// command that analyses the rounded design; lines end in LF.
std::string DesignReportText(const circuits::Circuit& circuit, const Design& design, std::string_view stageLine);

// One line of JSON; `stageJson` is the stage report's object of the rounded
// design, `values` under the circuit's input names is what that stage was given.
std::string DesignReportJson(const circuits::Circuit& circuit, const Design& design, std::string_view stageJson);

}  // namespace design
