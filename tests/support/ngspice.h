// ngspice as the outside judge of the tests and benchmarks that check figures
// against it: whether it is there, a batch run of a deck, and the figures that its
// log prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace support_testing {

// Whether the shell finds `program` on the PATH.
bool Installed(std::string_view program);

// `ngspice -b` on the deck file, its standard output and error together in the log
// file; the files the deck writes go to the current directory. The exit status as
// std::system gives it, -1 when no shell started.
int RunNgspiceFile(const std::string& deckFile, const std::string& logFile);

// What `ngspice -b` writes for the deck, standard output and error together, run
// in a fresh folder of its own.
std::string RunNgspice(std::string_view deck);

// The value of the last line "name = value" of the log, the name as it stands
// (a vector such as "v(out)" or "@q1[ie]" too); nothing when there is none.
std::optional<double> LastMeasure(std::string_view log, std::string_view name);

}  // namespace support_testing
