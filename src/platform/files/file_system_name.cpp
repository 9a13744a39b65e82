#include "platform/files/file_system_name.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <algorithm>

#include "platform/console/cp437.h"

namespace platform::files {

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The character set of the environment's locale, without touching the locale
// the program runs in.
std::string LocaleCodeset() {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  return codeset;
}

bool IsUtf8(const std::string& codeset) {
  return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "UTF8") == 0;
}

// Character by character, so that one the codeset lacks keeps its byte and the
// rest is still converted.
std::string Converted(std::string_view typed, const std::string& codeset) {
  const iconv_t conversion = ::iconv_open(codeset.c_str(), "CP437");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::string(typed);
  std::string name;
  for (const char c : typed) {
    char in[1] = {c};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    if (::iconv(conversion, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      name += c;
    } else {
      name.append(out, static_cast<std::size_t>(outPtr - out));
    }
  }
  ::iconv_close(conversion);
  return name;
}

}  // namespace

std::string FileSystemName(std::string_view typed) {
  if (IsAscii(typed)) return std::string(typed);
  const std::string codeset = LocaleCodeset();
  if (IsUtf8(codeset)) return console::Cp437ToUtf8(typed);
  return Converted(typed, codeset);
}

}  // namespace platform::files
