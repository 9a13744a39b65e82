/*
 * Turns a typed line into a file name, has the user confirm it, and finds out whether that name
 * can be opened. Names are cut to kCapacity characters both when kept and when probed, so a long
 * name leads to the same file either way. The printer's name is recognised before the disk is
 * asked.
 */
#include "core/file_name.h"

#include <algorithm>
#include <cctype>

#include "core/console_routines.h"
#include "platform/files/file_system_name.h"
#include "platform/files/text_file.h"

namespace core {

namespace {
constexpr std::size_t kCapacity = core::AppState::kFileNameCapacity;

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  return text.substr(0, std::min(text.size(), count));
}
}  // namespace

bool IsPrinterName(std::string_view name) {
  constexpr std::string_view kPrinter = "lpt1";
  // The lengths are compared first, so "lpt1.dta" fails here. The cast below keeps tolower defined
  // for characters above 127.
  return name.size() == kPrinter.size() &&
         std::equal(name.begin(), name.end(), kPrinter.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string FileNameFromLine(std::string_view typed, bool appendExtension) {
  std::string name(FirstCharacters(typed, kCapacity));
  // No test whether the name has an extension already: data.dta becomes data.dta.dta.
  if (appendExtension)
    name = std::string(FirstCharacters(name + std::string(kExtension), kCapacity));
  return name;
}

void AskFileName(core::Context& ctx, std::string& name, bool appendExtension) {
  platform::console::Console& con = ctx.console;
  core::OpenWindow(ctx, 1, 1, 79, 4, 4, 3);
  for (;;) {
    std::string typed;
    do {
      con.write("   FILENAME?       >");
      typed = con.readLine();
    } while (typed.empty());
    // The caller's string is overwritten before the question, so a refused name stays in it until
    // the next line is typed.
    name = FileNameFromLine(typed, appendExtension);
    con.write("   Is ");
    con.write(name);
    con.writeLine(" the correct filename? (Y/N)  >");
    if (IsYes(con.readKey())) {
      con.lineEnd();
      return;
    }
  }
}

std::string NameOnDisk(std::string_view name) {
  return platform::files::FileSystemName(FirstCharacters(name, kCapacity));
}

bool FileExists(core::Context& ctx, std::string_view name) {
  const std::string_view used = FirstCharacters(name, kCapacity);
  if (IsPrinterName(used)) return ctx.printer.ready();
  return platform::files::CanOpenForReading(NameOnDisk(used));
}

}  // namespace core
