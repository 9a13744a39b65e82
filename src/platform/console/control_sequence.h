// Control sequences as terminals send them after ESC [ : parameter bytes, then
// intermediate bytes, then one final byte. The key decoder reads keys in this form
// and the graphics detection reads the terminal's answers.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform::console {

constexpr bool IsParameterByte(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool IsIntermediateByte(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool IsFinalByte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

struct ControlSequence {
  std::string_view params;         // the parameter bytes
  std::string_view intermediates;  // the intermediate bytes
  char final = 0;
  // Just past the final byte; npos when the text ends first or another byte
  // breaks the sequence off.
  std::size_t end = std::string_view::npos;
};

// The sequence whose parameters start at `from` (just after ESC [).
constexpr ControlSequence ReadControlSequence(std::string_view s, std::size_t from) {
  ControlSequence sequence;
  std::size_t i = from;
  while (i < s.size() && IsParameterByte(static_cast<unsigned char>(s[i]))) ++i;
  const std::size_t intermediatesFrom = i;
  while (i < s.size() && IsIntermediateByte(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && IsFinalByte(static_cast<unsigned char>(s[i]))) {
    sequence.params = s.substr(from, intermediatesFrom - from);
    sequence.intermediates = s.substr(intermediatesFrom, i - intermediatesFrom);
    sequence.final = s[i];
    sequence.end = i + 1;
  }
  return sequence;
}

}  // namespace platform::console
