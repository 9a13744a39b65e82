// The bode subcommand: a Bode figure of a stage or a data-set file, written as an
// SVG, a PNG or a PDF, for a report.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "cli/command_line.h"
#include "cli/spread_options.h"

namespace cli {

// The largest width or height of a figure, in pixels.
inline constexpr int kLargestFigureSide = 10000;

inline constexpr std::string_view kBodeSynopsis =
    "bode  (FILE | CIRCUIT NAME=VALUE...) -o OUT.svg|OUT.png|OUT.pdf\n"
    "                [--size WxH] [--from HZ] [--to HZ] [--dark]\n"
    "                [--overlay FILE]... [--title TEXT] [--tol NAME=P%]...\n"
    "                [--range NAME=LOW..HIGH]... [--runs N] [--seed S]\n"
    "                [--dist uniform|normal]";

inline constexpr std::string_view kBodeSummary =
    "a Bode figure for a report: gain and phase of the exact network\n"
    "          (solid) and the three-corner model (dashed), -3 dB points marked";

inline constexpr std::array kBodeOptions{
    Option{"-o", "OUT", "write an SVG, a PNG or a PDF (by the ending)"},
    Option{"--size", "WxH", "the figure's size in pixels (default 1200x900, at most\n"
                            "                    10000x10000)"},
    Option{"--from", "HZ", "lowest frequency (default: the decade at or below both\n"
                           "                    10 Hz and a tenth of the lower -3 dB point)"},
    Option{"--to", "HZ", "highest frequency (default: the decade at or above both\n"
                         "                    10 MHz and ten times the upper -3 dB point)"},
    Option{"--dark", "", "a dark background instead of white"},
    Option{"--overlay", "FILE", "one more curve: frequency, gain in dB, optional phase\n"
                                "                    (table CSV or TSV, ngspice wrdata, a simulator's export)",
           {}, {}, true},
    Option{"--title", "TEXT", "the title instead of the circuit and its values"},
    Option{"--tol", "NAME=P%",
           "a tolerance as the spread takes it: the band between the 1 %\n"
           "                    and 99 % points of the runs' gain and phase; repeatable",
           {}, {}, true},
    kRangeOption,
    Option{"--runs", "N", "the runs of the band (default 1000, at most 16384)"},
    kSeedOption,
    kDistOption,
};

// Draws the figure and writes it; the failure, if any. Nothing is written then.
std::optional<Failure> RunBode(const Parsed& options, std::ostream& out);

}  // namespace cli
