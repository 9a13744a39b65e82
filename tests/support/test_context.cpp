#include "support/test_context.h"

namespace support_testing {

std::string RecordingGraphics::registerDriver(std::string_view name) {
  if (name == failDriver) return "Graphics hardware not detected";
  registered.emplace_back(name);
  return {};
}

void RecordingGraphics::enterGraphicsMode() {
  inGraphics = true;
  ++entered;
  lines.clear();
  texts.clear();
}

bool RecordingPrinter::print(std::string_view text) {
  if (!failure.empty()) {
    error_ = {0, failure};
    return false;
  }
  jobs.emplace_back(text);
  return true;
}

TestContext::TestContext(std::uint16_t mode)
    : console(mode), ctx{app, console, graphics, printer} {
  app.startupTextMode = mode;
}

std::string TestContext::row(int number) const {
  std::string text = screen().rowText(number);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace support_testing
