// Each circuit's worked example as command-line assignments, for the tests and
// benchmarks that run whole commands on the four stages.
#pragma once

#include <string>
#include <vector>

namespace support_testing {

struct StageExample {
  std::string circuit;
  std::vector<std::string> inputs;
};

// FET, BJT, emitter follower and valve, in the order of the circuit list.
inline const std::vector<StageExample>& StageExamples() {
  static const std::vector<StageExample> examples = {
      {"fet", {"RG1=1M", "RG2=100k", "Rso=600", "RS=1k", "RD=4k7", "RL=10k", "C1=1u", "C2=1u", "CL=1n", "Vdd=20",
               "Vp=-4", "IDss=10m"}},
      {"bjt", {"Vcc=12", "Rb1=10k", "Rb2=47k", "Rs=600", "Reb=1k", "Rem=100", "Rc=4k7", "RL=10k", "Beta=100",
               "Vbe=0.7", "C1=1u", "C2=1u", "CL=1n"}},
      {"follower", {"RB1=47k", "RB2=47k", "Rem=1k", "Rser=47", "RS=600", "RL=10k", "C1=1u", "C2=1u", "CL=1n",
                    "Vcc=12", "BETA=100", "VBE=0.7"}},
      {"valve", {"Vht=250", "Rg=1meg", "Rk=1k5", "Rp=100k", "Rpl=62k5", "u=100", "C1=100n", "C2=100n", "Cl=100p",
                 "Rs=600", "Rl=1meg"}},
  };
  return examples;
}

// The command `command` on an example's circuit and inputs, then `options`.
inline std::vector<std::string> CommandOn(const std::string& command, const StageExample& example,
                                          const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments = {command, example.circuit};
  arguments.insert(arguments.end(), example.inputs.begin(), example.inputs.end());
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

}  // namespace support_testing
