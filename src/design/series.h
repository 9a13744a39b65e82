// The preferred values of IEC 60063 (E6 to E192): the values a resistor or a
// capacitor is bought in, one decade's mantissas per series, and the rounding of
// a computed value to them. Pure.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace design {

enum class Series { kE6, kE12, kE24, kE48, kE96, kE192 };

// The series' names in the order of Series.
inline constexpr std::array<std::string_view, 6> kSeriesNames{"E6", "E12", "E24", "E48", "E96", "E192"};

// The mantissas of one decade, from 1.0 up: E6 to E24 with two significant
// digits, E48 to E192 with three, as the standard lists them (not the rounded
// formula 10^(i/n), from which E24 departs at 2.7 to 4.7 and 8.2 and E192 at 9.20).
std::span<const double> Mantissas(Series series);

std::string_view SeriesName(Series series);                    // "E24"
std::optional<Series> SeriesNamed(std::string_view name);      // any case; nothing for an unknown name

// How far a value rounded to the series can lie from the ideal one: half a step
// of the series on a logarithmic scale, 10^(1/2n) - 1 for En (21.2 % for E6,
// 10.1 % for E12, 4.9 % for E24, 2.4 % for E48, 1.2 % for E96, 0.6 % for E192).
double RoundingBound(Series series);

// The series value nearest to `value` on a logarithmic scale (a positive value;
// 0 or less gives 0).
double Nearest(double value, Series series);

// The smallest series value at or above `value` (within a part in 10^9).
double AtOrAbove(double value, Series series);

// The series value `steps` places from `member` (up for positive steps), across
// decades.
double Neighbour(double member, int steps, Series series);

// True when `value` is a member of the series in some decade.
bool IsMember(double value, Series series);

}  // namespace design
