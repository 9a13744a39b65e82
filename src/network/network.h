// A small-signal network of resistors, capacitors, sources and controlled sources
// (each circuit builds its own exact network from its formulas' figures), solved by
// complex nodal analysis at one frequency, and written as a circuit-simulator
// netlist so that an outside simulator can check the same network. Pure.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/elimination.h"


namespace network {

enum class ElementKind {
  kResistor,          // value in ohms
  kCapacitor,         // value in farads
  kVoltageSource,     // value in volts: 1 for the signal source, 0 for a short
  kTransconductance,  // current value * V(control) flowing from `plus` to `minus` through it
  kVoltageGain,       // V(plus) - V(minus) = value * V(control)
};

struct Element {
  ElementKind kind = ElementKind::kResistor;
  std::string name;  // as a netlist names it: R..., C..., V..., G..., E...
  int plus = 0;      // node numbers; 0 is ground
  int minus = 0;
  double value = 0;
  int controlPlus = 0;  // the controlling voltage of the two controlled sources
  int controlMinus = 0;
};

// The signal source holds node 1 at 1 V above ground, so the voltage at `output`
// is the stage's complex gain from the source to the load.
struct Network {
  std::vector<std::string> nodeNames;  // nodeNames[0] is ground, "0"
  std::vector<Element> elements;
  int output = 0;
};

// What becomes of one capacitor: in place, a short (a coupling capacitor taken as
// infinite) or open (a load capacitance of 0).
enum class CapacitorState { kInPlace, kShorted, kOpen };

struct Capacitors {
  CapacitorState C1 = CapacitorState::kInPlace;
  CapacitorState C2 = CapacitorState::kInPlace;
  CapacitorState CL = CapacitorState::kInPlace;
};

// Builds a network node by node. A resistor of 0 ohms joins its two nodes: it goes
// in as a short, which nodal analysis takes as a 0 V source.
class Builder {
 public:
  Builder();
  // A new node of this name, its number.
  int node(std::string_view name);
  void resistor(std::string_view name, int a, int b, double ohms);
  void capacitor(std::string_view name, int a, int b, double farads, CapacitorState state);
  void element(Element e);
  Network finish(int output);

 private:
  Network network_;
};

// The network's nodal equations, set up once and solved at any frequency: the
// voltage at the output node, NaN when the network has no unique solution there.
class NetworkSolver {
 public:
  explicit NetworkSolver(const Network& network);
  std::complex<double> at(double f) const;
  // The voltage at `node` when every source of the network is at zero and a
  // current of 1 A flows into the node from ground: the impedance it presents.
  std::complex<double> impedanceAt(int node, double f) const;

 private:
  int output_ = 0;                   // the output node's unknown, -1 for none
  std::vector<double> conductance_;  // a square matrix, row by row
  std::vector<double> capacitance_;
  std::vector<double> sources_;
  std::vector<std::complex<double>> admittance_;  // the conductances, at no frequency
  std::vector<std::size_t> reactive_;              // the entries that hold a capacitance
  // Equations of a few unknowns with no negative zero among the conductances and
  // sources are solved by a plan of their elimination: a number of its own for
  // the solver (0 for none), and the columns where each row may hold a value.
  std::uint64_t id_ = 0;
  Pattern pattern_{};
  // The equations at the angular frequency omega, into a and b.
  void fill(double omega, std::span<std::complex<double>> a, std::span<std::complex<double>> b) const;
  // Solves them for the output, which it leaves at b[result]; false when they
  // are singular.
  bool solve(double omega, std::span<std::complex<double>> a, std::span<std::complex<double>> b,
             std::size_t& result) const;
};

// Where the source and the load meet the stage at mid-band (the coupling
// capacitors shorted, the load capacitance open): the network without the source's
// resistance, seen at the node after it, and without the load resistance, seen at
// the output node. Node 0 when the network has no such element.
struct DrivingPoint {
  Network network;
  int node = 0;
};
DrivingPoint InputDrivingPoint(const Network& midband);
DrivingPoint OutputDrivingPoint(const Network& midband);

// The capacitor states of the mid-band network.
inline constexpr Capacitors kMidBand{CapacitorState::kShorted, CapacitorState::kShorted, CapacitorState::kOpen};

// Zin and Zout of a mid-band network (their real parts: the network holds no
// reactance then); NaN where there is none.
struct Impedances {
  double zin = 0;
  double zout = 0;
};
Impedances MidBandImpedances(const Network& midband);

// The network's complex gain at one frequency, its equations set up for that one
// alone (NetworkSolver::at).
std::complex<double> TransferAt(const Network& network, double f);

// The network's element lines, one a line with LF ends, values in full precision,
// the signal source with "AC 1".
std::string NetlistElements(const Network& network);

}  // namespace network
