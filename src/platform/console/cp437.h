// Code page 437, the PC's character set, and the Unicode the terminal speaks.
// The screen model holds code-page-437 bytes; they become UTF-8 only at the
// output edge, and characters typed on a UTF-8 keyboard come back to code page 437.
// Pure: no I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::console {

// The glyph the PC shows for a code-page-437 byte. Bytes 1-31 and 127 are the
// PC's picture characters (smileys, card suits, arrows, the house); 0 shows blank;
// 248 is the degree sign U+00B0.
char32_t Cp437ToUnicode(std::uint8_t ch);

// The code-page-437 byte that shows this character, if there is one (also the
// picture characters 1-31 and 127, and a few look-alike letters such as the Greek
// small beta for the German sharp s).
std::optional<std::uint8_t> UnicodeToCp437(char32_t code);

// The byte that a character typed on the keyboard becomes in a typed line: ASCII
// stays itself, other characters become their code-page-437 character of 128-255;
// anything else (and every picture character, which would read as a control key)
// has none.
std::optional<std::uint8_t> TypedCharacterToCp437(char32_t code);

// Appends the UTF-8 form of a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t code);

// The UTF-8 bytes that show a code-page-437 byte (precomputed, no allocation).
std::string_view Cp437Utf8(std::uint8_t ch);

// A plain ASCII stand-in for a code-page-437 byte, for terminals whose locale is
// not UTF-8: line drawing becomes + - |, shades become #, other non-ASCII ?.
char Cp437Ascii(std::uint8_t ch);

// A code-page-437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace platform::console
