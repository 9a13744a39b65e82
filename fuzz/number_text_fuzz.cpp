// Any text read as a number (typed or from a data file), and any real written in
// the two number forms: what reads as a number is a finite real inside the range,
// its width-17 form reads back to the same value to 11 digits, and the forms
// never crash or lose their width.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = core::ParseNumber(text);
  const core::NumberResult result = core::NumberFromText(text);
  if (parsed.has_value() != result.ok) std::abort();
  if (!result.ok && result.value != 0) std::abort();
  if (result.ok) {
    const double v = result.value;
    if (!std::isfinite(v) || std::fabs(v) > 1.7014118346046923e38) std::abort();
    const std::string sci = core::ScientificText(v, 17);
    if (sci.size() != 17) std::abort();
    const core::NumberResult back = core::NumberFromText(sci);
    if (!back.ok) std::abort();
    if (std::fabs(back.value - v) > std::fabs(v) * 1e-10) std::abort();
  }
  // The raw bytes as a real, a width and a number of decimals.
  if (size >= 10) {
    double x;
    std::memcpy(&x, data, sizeof x);
    const int width = data[8] % 40;
    const int decimals = data[9] % 12;
    const std::string fixed = core::FixedText(x, width, decimals);
    if (fixed.size() < static_cast<std::size_t>(width)) std::abort();
    const std::string sci = core::ScientificText(x, width);
    if (sci.size() < static_cast<std::size_t>(width)) std::abort();
    if (core::FixedText(x, width, decimals, 6).size() > 6) std::abort();
  }
  return 0;
}
