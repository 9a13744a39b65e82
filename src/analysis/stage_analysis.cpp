#include "analysis/stage_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "analysis/exact_network.h"
#include "analysis/frequency_search.h"
#include "circuits/bjt/bjt_limits.h"
#include "circuits/fet/fet_limits.h"
#include "circuits/follower/follower_limits.h"
#include "circuits/valve/valve_limits.h"
#include "response/response_model.h"

namespace analysis {

namespace {

// Below this collector-emitter voltage a small-signal transistor is taken as
// saturated: its collector no longer follows the base.
constexpr double kSaturationVce = 0.2;
// The model is said to differ from the exact network beyond this gain error.
constexpr double kModelDiffersDb = 1;
// How far beyond the exact network's -3 dB points the model is compared: a decade.
constexpr double kComparisonMargin = 10;

Warning CutOff() {
  return {"bjt-cut-off",
          "IE is not positive, so the transistor is cut off and passes no signal, "
          "whatever gain the formulas give."};
}

Warning Saturated() {
  return {
      "bjt-saturated",
      "VCE is below 0.2 V, so the transistor is saturated and the formulas' gain does not hold."};
}

// A BJT's bias from its emitter current and the resistance that current crosses
// between the supply and ground (the collector current taken as IE).
void BipolarBias(StageAnalysis& a, double Vcc, double IE, double resistance) {
  const double VCE = Vcc - IE * resistance;
  a.bias.quantities = {{"IE", IE, "A"}, {"VCE", VCE, "V"}};
  if (!(IE > 0)) {
    a.bias.region = "cut off";
    a.warnings.push_back(CutOff());
  } else if (VCE < kSaturationVce) {
    a.bias.region = "saturated";
    a.warnings.push_back(Saturated());
  } else {
    a.bias.region = "active";
  }
  a.bias.isBiasPoint = a.bias.region == "active";
}

// A figure in a warning's sentence: four significant digits.
std::string Short(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// The parts every circuit has beyond its bias: the mid-band impedances of the exact
// network, the limits, and the dissipation held against the user's limit.
void AddLimits(StageAnalysis& a, const Network& midband, const circuits::StageLimits& limits,
               const AnalysisOptions& options) {
  a.impedances = MidBandImpedances(midband);
  a.limits = limits;
  if (options.pmax > 0 && limits.power.assessed && limits.power.deviceW > options.pmax) {
    a.warnings.push_back(
        {"pmax-exceeded", "The device dissipates " + Short(limits.power.deviceW) +
                              " W, more than the " + Short(options.pmax) + " W it may."});
  }
}

GainPhase ExactGainPhase(const NetworkSolver& network, double f) {
  const std::complex<double> h = network.at(f);
  return {20 * std::log10(std::abs(h)), response::RadToDeg(std::arg(h))};
}

// The bands of the model and of the exact network, and how far the two are apart
// over the exact network's band widened by a decade on each side.
void CompareWithExactNetwork(StageAnalysis& a, double F_low1, double F_low2, double F_high,
                             double Avs, const Network& exactNetwork) {
  if (!response::HasResponse(F_high, Avs)) return;
  double lowest = 0;
  double highest = 0;
  for (const double corner : {F_low1, F_low2, F_high}) {
    const double f = std::fabs(corner);
    if (!(f > 0) || !std::isfinite(f)) continue;
    lowest = lowest == 0 ? f : std::min(lowest, f);
    highest = std::max(highest, f);
  }
  if (lowest == 0) return;
  const auto model = [&](double f) {
    const response::Response r = response::ResponseAt(F_low1, F_low2, F_high, Avs, f);
    return GainPhase{r.gainDb, r.phaseDeg};
  };
  const NetworkSolver network(exactNetwork);
  const auto exact = [&](double f) { return ExactGainPhase(network, f); };
  a.model = HalfPowerBand([&](double f) { return std::pow(10.0, model(f).gainDb / 20); }, Avs,
                          lowest, highest);
  a.exact = HalfPowerBand([&](double f) { return std::abs(network.at(f)); }, Avs, lowest, highest);
  const double from = (a.exact.lower > 0 ? a.exact.lower : lowest) / kComparisonMargin;
  const double to = (a.exact.upper > 0 ? a.exact.upper : highest) * kComparisonMargin;
  const Difference d = LargestDifference(model, exact, from, to);
  a.maxGainDifferenceDb = d.gainDb;
  a.maxPhaseDifferenceDeg = d.phaseDeg;
  if (d.gainDb > kModelDiffersDb) {
    a.warnings.push_back(
        {"model-differs",
         "The three-corner response model is more than 1 dB away from the exact network "
         "within the band, because the capacitors' corners interact."});
  }
}

StageAnalysis NotAssessed() {
  StageAnalysis a;
  a.bias.region = "not assessed";
  return a;
}

}  // namespace

StageAnalysis AnalyseFet(const circuits::FetInputs& in, const circuits::FetResults& out,
                         const AnalysisOptions& options) {
  if (!out.valid) return NotAssessed();
  StageAnalysis a;
  const circuits::FetFormulaBias bias = circuits::FetFormulaBiasOf(in, out);
  a.bias.quantities = {{"ID", bias.ID, "A"}, {"VGS", bias.VGS, "V"}, {"VDS", bias.VDS, "V"}};
  const bool impossible = circuits::FetSaturationSolutionImpossible(in, bias);
  const circuits::FetDevicePoint device = circuits::SolveFetDevice(in);
  const bool deviceForward = impossible && device.valid && device.region == circuits::FetRegion::kGateForward;
  const bool forward = bias.VGS > 0 || deviceForward;
  const bool ohmic = !impossible && bias.VDS < bias.VGS - in.Vp;
  if (impossible && device.valid) {
    a.bias.region = circuits::FetRegionName(device.region);
  } else {
    a.bias.region = forward ? "gate forward-biased" : ohmic ? "ohmic" : "saturation";
  }
  a.bias.isBiasPoint = a.bias.region == "saturation";
  if (forward) {
    a.warnings.push_back(
        {"fet-gate-forward-biased",
         "VGS is above 0 V, so the gate junction conducts and the input resistance is "
         "not RG1 in parallel with RG2."});
  }
  if (ohmic) {
    a.warnings.push_back(
        {"fet-ohmic",
         "VDS is below VGS - Vp, so the FET works in its ohmic region, not in saturation "
         "where its gm holds."});
  }
  if (impossible) {
    const std::string where = !device.valid ? std::string("elsewhere")
                              : deviceForward
                                  ? std::string("with its gate conducting")
                                  : "in its " + std::string(circuits::FetRegionName(device.region)) + " region";
    a.warnings.push_back(
        {"fet-no-saturation-solution",
         "The square law's bias puts VGS below Vp or VDS below 0 V, which no JFET in this circuit "
         "can take: there is no solution in saturation, and a JFET with this Vp and IDss sits " +
             where + "."});
  }
  if (out.gm < 0) {
    a.warnings.push_back(
        {"fet-negative-gm",
         "The formula's gm is negative, so the stored gain is positive although the stage "
         "inverts."});
  }
  AddLimits(a, FetNetwork(in, out, kMidBand), circuits::FetLimits(in, out), options);
  CompareWithExactNetwork(a, out.F_low1, out.F_low2, out.F_high, out.Avs, FetNetwork(in, out));
  return a;
}

StageAnalysis AnalyseBjt(const circuits::BjtInputs& in, const circuits::BjtResults& out,
                         const AnalysisOptions& options) {
  if (!out.valid) return NotAssessed();
  StageAnalysis a;
  BipolarBias(a, in.Vcc, out.IE, in.Rc + in.Reb + in.Rem);
  AddLimits(a, BjtNetwork(in, out, kMidBand), circuits::BjtLimits(in, out, options.limits), options);
  CompareWithExactNetwork(a, out.F_low1, out.F_low2, out.F_high, out.Avs, BjtNetwork(in, out));
  return a;
}

StageAnalysis AnalyseEmitterFollower(const circuits::EmitterFollowerInputs& in,
                                     const circuits::EmitterFollowerResults& out,
                                     const AnalysisOptions& options) {
  if (!out.valid) return NotAssessed();
  StageAnalysis a;
  BipolarBias(a, in.Vcc, out.IE, in.Rc + in.Rser + in.Rem);
  AddLimits(a, EmitterFollowerNetwork(in, out, kMidBand),
            circuits::EmitterFollowerLimits(in, out, options.limits), options);
  CompareWithExactNetwork(a, out.F_low1, out.F_low2, out.F_high, out.Avs,
                          EmitterFollowerNetwork(in, out));
  return a;
}

StageAnalysis AnalyseValve(const circuits::ValveInputs& in, const circuits::ValveResults& out,
                           const AnalysisOptions& options) {
  StageAnalysis a = NotAssessed();
  if (!out.valid) return a;
  circuits::StageLimits limits;
  if (const std::optional<circuits::TriodeParameters>& tube = options.limits.tube) {
    a.tube = tube;
    const circuits::TriodeBias bias = circuits::ValveBias(in, *tube);
    if (bias.valid) {
      a.bias.region = "active";
      a.bias.quantities = {{"Ia", bias.Ia, "A"},          {"Va", bias.Va, "V"},
                           {"Vk", bias.Vk, "V"},          {"mu", bias.slopes.mu, ""},
                           {"ra", bias.slopes.ra, "ohm"}, {"gm", bias.slopes.gm, "S"}};
      limits = circuits::ValveLimits(in, out, bias, *tube);
      const auto differs = [](double typed, double law) { return std::fabs(typed - law) > 0.2 * std::fabs(law); };
      if (differs(in.u, bias.slopes.mu) || differs(in.Rpl, bias.slopes.ra)) {
        a.warnings.push_back(
            {"valve-parameters-differ",
             "The typed u or Rpl is more than 20 % from the valve's own mu = " + Short(bias.slopes.mu) +
                 " or ra = " + Short(bias.slopes.ra) +
                 " ohms at its bias point, so the formulas' gain is not this valve's."});
      }
    }
  }
  AddLimits(a, ValveNetwork(in, out, kMidBand), limits, options);
  CompareWithExactNetwork(a, out.F_low1, out.F_low2, out.F_high, out.Avs, ValveNetwork(in, out));
  return a;
}

}  // namespace analysis
