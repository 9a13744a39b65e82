// Test data: each circuit's worked example, the stage its screen's figures are
// checked on. The tests and benchmarks of the stage analysis start from these; no
// program code includes this file.
#pragma once

#include "circuits/bjt/bjt_amplifier.h"
#include "circuits/fet/fet_amplifier.h"
#include "circuits/follower/emitter_follower.h"
#include "circuits/valve/valve_amplifier.h"

namespace analysis {

inline constexpr circuits::fet::FetInputs kFetExample{
    .RG1 = 1000000, .RG2 = 100000, .Rso = 600, .RS = 1000, .RD = 4700, .RL = 10000,
    .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9, .Vdd = 20, .Vp = -4, .IDss = 0.01};

inline constexpr circuits::bjt::BjtInputs kBjtExample{
    .Vcc = 12, .Rb1 = 10000, .Rb2 = 47000, .Rs = 600, .Reb = 1000, .Rem = 100, .Rc = 4700,
    .RL = 10000, .Beta = 100, .Vbe = 0.7, .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9};

inline constexpr circuits::follower::EmitterFollowerInputs kFollowerExample{
    .RB1 = 47000, .RB2 = 47000, .Rem = 1000, .Rser = 47, .RS = 600, .Rc = 1000, .RL = 10000,
    .C1 = 1e-6, .C2 = 1e-6, .CL = 1e-9, .Vcc = 12, .BETA = 100, .VBE = 0.7, .Re = 0};

inline constexpr circuits::valve::ValveInputs kValveExample{
    .Vht = 250, .Rg = 1000000, .Rk = 1500, .Rp = 100000, .Rpl = 62500, .u = 100,
    .C1 = 1e-7, .C2 = 1e-7, .Cl = 1e-10, .Rs = 600, .Rl = 1000000};

}  // namespace analysis
