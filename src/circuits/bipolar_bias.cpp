#include "circuits/bipolar_bias.h"

namespace circuits {

BiasVerdict BipolarBias(double Vcc, double IE, double resistance) {
  BiasVerdict bias;
  const double VCE = Vcc - IE * resistance;
  bias.point.quantities = {{"IE", IE, "A"}, {"VCE", VCE, "V"}};
  if (!(IE > 0)) {
    bias.point.region = "cut off";
    bias.warnings.push_back({"bjt-cut-off",
                             "IE is not positive, so the transistor is cut off and passes no signal, "
                             "whatever gain the formulas give."});
  } else if (VCE < kSaturationVce) {
    bias.point.region = "saturated";
    bias.warnings.push_back(
        {"bjt-saturated",
         "VCE is below 0.2 V, so the transistor is saturated and the formulas' gain does not hold."});
  } else {
    bias.point.region = "active";
  }
  bias.point.isBiasPoint = bias.point.region == "active";
  return bias;
}

}  // namespace circuits
