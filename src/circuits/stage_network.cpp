#include "circuits/stage_network.h"

#include <cmath>

#include "circuits/circuit_math.h"

namespace circuits {

using network::ElementKind;

int InputSide(network::Builder& b, double sourceOhms, double C1, std::string_view inputName, double inputOhms,
              network::CapacitorState c1) {
  const int in = b.node("in");
  const int source = b.node("src");
  const int input = b.node("input");
  b.element({ElementKind::kVoltageSource, "Vs", in, 0, 1});
  b.resistor("Rsource", in, source, sourceOhms);
  b.capacitor("C1", source, input, C1, c1);
  b.resistor(inputName, input, 0, inputOhms);
  return input;
}

network::Network OutputSide(network::Builder& b, int stageOutput, double C2, double loadOhms, double CL,
                            const network::Capacitors& caps) {
  const int out = b.node("out");
  b.capacitor("C2", stageOutput, out, C2, caps.C2);
  b.resistor("RL", out, 0, loadOhms);
  b.capacitor("CL", out, 0, CL, caps.CL);
  return b.finish(out);
}

network::Network TransconductanceStage(double sourceOhms, double C1, double inputOhms, double gm,
                                       double outputOhms, double C2, double loadOhms, double CL,
                                       const network::Capacitors& caps) {
  network::Builder b;
  const int input = InputSide(b, sourceOhms, C1, "Rin", inputOhms, caps.C1);
  const int stage = b.node("stage");
  b.element({ElementKind::kTransconductance, "Gm", stage, 0, gm, input, 0});
  b.resistor("Rout", stage, 0, outputOhms);
  return OutputSide(b, stage, C2, loadOhms, CL, caps);
}

void OptionalCapacitor(network::Builder& b, std::string_view name, int a, int c, double farads) {
  if (farads > 0) b.element({ElementKind::kCapacitor, std::string(name), a, c, farads});
}

CapacitanceFigures MillerFigures(double inputOhms, double toGround, double toOutput, double gain, double outputOhms,
                                 double outputFarads) {
  CapacitanceFigures f;
  if (!(toGround > 0) && !(toOutput > 0)) return f;
  const double g = std::fabs(gain);
  const double tauIn = inputOhms * (toGround + toOutput * (1 + g));
  const double tauOut = outputOhms * (outputFarads + (g > 0 ? toOutput * (1 + 1 / g) : toOutput));
  f.hasMiller = true;
  f.millerInputHz = tauIn > 0 ? 1 / (kTwoPi * tauIn) : 0;
  f.millerOutputHz = tauOut > 0 ? 1 / (kTwoPi * tauOut) : 0;
  f.millerUpperHz = 1 / (kTwoPi * (tauIn + tauOut));
  return f;
}

}  // namespace circuits
