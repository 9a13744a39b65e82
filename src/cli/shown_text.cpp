#include "cli/shown_text.h"

#include <cstddef>

namespace cli {

namespace {

constexpr std::size_t kEchoedCharacters = 80;

// The length of the UTF-8 character at the start of `text` and its code point;
// 0 when it is no well-formed character (a stray continuation byte, a cut or
// overlong sequence, a surrogate).
std::size_t CharacterAt(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) {
    code = first;
    return 1;
  }
  std::size_t length = 0;
  char32_t least = 0;
  if ((first & 0xE0) == 0xC0) {
    length = 2;
    code = first & 0x1F;
    least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    code = first & 0x0F;
    least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    code = first & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t code, bool keepLayout) {
  if (keepLayout && (code == '\n' || code == '\r' || code == '\t')) return false;
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string WithoutControls(std::string_view text, bool keepLayout) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = CharacterAt(text, code);
    if (length == 0 || IsControl(code, keepLayout)) {
      shown += '?';
      text.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    shown.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return shown;
}

std::string Echoed(std::string_view argument) {
  const std::string shown = WithoutControls(argument, false);
  std::size_t at = 0;
  for (std::size_t characters = 0; at < shown.size() && characters < kEchoedCharacters; ++characters) {
    char32_t code = 0;
    const std::size_t length = CharacterAt(std::string_view(shown).substr(at), code);
    at += length == 0 ? 1 : length;
  }
  if (at >= shown.size()) return shown;
  return shown.substr(0, at) + "\xE2\x80\xA6";
}

}  // namespace cli
