// The built-in display drivers that the program registers with the graphics layer
// before its first graph, in the order of their registration.
#pragma once

#include <array>
#include <string_view>

namespace core {

inline constexpr std::array<std::string_view, 5> kDisplayDrivers = {"CGA", "EGA/VGA", "Herc", "AT&T",
                                                                     "PC 3270"};

}  // namespace core
