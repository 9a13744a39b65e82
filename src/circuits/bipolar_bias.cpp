#include "circuits/bipolar_bias.h"

#include <cmath>
#include <limits>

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

namespace circuits {

double BaseResistorToGround(double Vcc, double sum, double IE, double Beta, double Vbe, double RE) {
  // IE (R1 (sum - R1) / (sum Beta) + RE) = Vcc R1 / sum - Vbe, as a R1^2 + b R1 + c = 0.
  const double a = IE / (sum * Beta);
  const double b = Vcc / sum - IE / Beta;
  const double c = -(Vbe + IE * RE);
  const double root = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return root > 0 && root < sum ? root : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace circuits
