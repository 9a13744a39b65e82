#include "files/file_name.h"

#include <algorithm>
#include <cctype>

#include "platform/text_file.h"

namespace files {

namespace {
// The printer is reached by this name wherever a file name is opened, in any case.
bool IsPrinterName(std::string_view name) {
  constexpr std::string_view kPrinter = "lpt1";
  return name.size() == kPrinter.size() &&
         std::equal(name.begin(), name.end(), kPrinter.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}
}  // namespace

void AskFileName(shell::Context&, std::string&, bool) {}

bool FileExists(shell::Context& ctx, std::string_view name) {
  const std::string_view used = name.substr(0, std::min(name.size(), shell::AppState::kFileNameCapacity));
  if (IsPrinterName(used)) return ctx.printer.ready();
  return platform::CanOpenForReading(std::string(used));
}

}  // namespace files
