#include "support/ngspice.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "support/temp_folder.h"

namespace support_testing {

bool Installed(std::string_view program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

int RunNgspiceFile(const std::string& deckFile, const std::string& logFile) {
  return std::system(("ngspice -b '" + deckFile + "' > '" + logFile + "' 2>&1").c_str());
}

std::string RunNgspice(std::string_view deck) {
  const TempFolder folder;
  std::ofstream(folder / "deck.cir") << deck;
  RunNgspiceFile(folder / "deck.cir", folder / "deck.log");
  return ReadWholeFile(folder / "deck.log");
}

std::optional<double> LastMeasure(std::string_view log, std::string_view name) {
  std::optional<double> value;
  for (std::size_t at = log.find(name); at != std::string_view::npos; at = log.find(name, at + 1)) {
    if (at > 0 && log[at - 1] != '\n') continue;
    std::size_t i = at + name.size();
    const auto blanks = [&] {
      while (i < log.size() && std::isspace(static_cast<unsigned char>(log[i]))) ++i;
    };
    blanks();
    if (i == log.size() || log[i] != '=') continue;
    ++i;
    blanks();
    const std::string number(log.substr(i, log.find_first_not_of("-+0123456789.eE", i) - i));
    if (!number.empty()) value = std::stod(number);
  }
  return value;
}

}  // namespace support_testing
