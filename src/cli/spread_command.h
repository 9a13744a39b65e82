// The spread subcommand: a stage's parts varied within their tolerances, the
// whole stage analysis run many times on every core, and what comes of it.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "cli/command_line.h"
#include "cli/spread_options.h"

namespace cli {

inline constexpr std::string_view kSpreadSynopsis =
    "spread (CIRCUIT | STAGEFILE) NAME=VALUE... [--tol NAME=P%]...\n"
    "                [--range NAME=LOW..HIGH]... [--runs N] [--seed S]\n"
    "                [--dist uniform|normal] [--worst-case] [--json]\n"
    "                [--samples FILE.csv] [--histogram OUTPUT=FILE.svg]...\n"
    "                [--threads N] [--vcesat V] [--pmax W] [--tube NAME|LIST]";

inline constexpr std::string_view kSpreadSummary =
    "the stage over its parts' tolerances: runs of the whole stage analysis\n"
    "          with the inputs drawn at random, each output's nominal value, mean,\n"
    "          std, min, 1 %, 50 % and 99 % points and max, the share of runs with\n"
    "          each warning, and each output's sensitivity to each input";

inline constexpr std::array kSpreadOptions{
    Option{"--tol", "NAME=P%",
           "a tolerance for one input, or for every resistor (R) or\n"
           "                    capacitor (C); repeatable",
           {}, {}, true},
    kRangeOption,
    Option{"--runs", "N", "the number of runs (default 10000)"},
    kSeedOption,
    kDistOption,
    Option{"--worst-case", "",
           "also each output's extremes over the corners of the\n"
           "                    tolerances, with the corner that reaches them"},
    Option{"--json", "", "the same as one JSON object"},
    Option{"--samples", "FILE", "every run's inputs, outputs and warnings as CSV"},
    Option{"--histogram", "OUTPUT=FILE.svg",
           "one output's distribution as an SVG, a PNG or a PDF (by the\n"
           "                    ending); repeatable",
           {}, {}, true},
    Option{"--threads", "N", "the threads to run on (default: one for each core)"},
    Option{"--vcesat", "V", "the transistor's saturation voltage (bjt, follower; 0.2 V)"},
    Option{"--pmax", "W", "warn when the device dissipates more than W watts"},
    Option{"--tube", "NAME", "the valve as this triode law, with its headroom (valve)"},
};

// The report on `out`; a progress line on the options' standard error when it is
// a terminal and the runs take more than half a second.
std::optional<Failure> RunSpread(const Parsed& options, std::ostream& out);

}  // namespace cli
