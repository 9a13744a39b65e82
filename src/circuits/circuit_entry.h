// What the four circuit screens share: asking for the values of an inputs record
// in a fixed order of prompts, and storing a calculation's four numbers and its
// comment in the data set.
#pragma once

#include <span>
#include <string_view>

#include "circuits/circuit.h"
#include "core/app_state.h"
#include "core/console_routines.h"

namespace circuits {

// Writes each prompt without a line end and reads its value with the number
// entry, which retries until a number is typed and then ends the line.
template <class Inputs>
Inputs ReadInputs(core::Context& ctx, std::span<const Input<Inputs>> prompts) {
  Inputs inputs{};
  for (const Input<Inputs>& prompt : prompts) {
    ctx.console.write(prompt.info.prompt);
    inputs.*prompt.stored = core::ReadNumber(ctx);
  }
  return inputs;
}

// The four numbers through the caller's references, and the circuit's name as the
// data set's comment (the previous comment is lost).
template <class Results>
void StoreResults(core::Context& ctx, const Results& results, std::string_view comment, double& F_low1,
                  double& F_low2, double& F_high, double& Avs) {
  F_low1 = results.F_low1;
  F_low2 = results.F_low2;
  F_high = results.F_high;
  Avs = results.Avs;
  ctx.app.dataSet.setComments(comment);
}

}  // namespace circuits
