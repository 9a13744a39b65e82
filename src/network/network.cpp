#include "network/network.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

#include "network/elimination.h"

namespace network {

namespace {

using Complex = std::complex<double>;

// The nodal equations' real parts and the parts that grow with j omega, row by
// row. Rows and columns count the unknowns from 1, as nodes are numbered; ground
// (0) has neither, so whatever touches it drops out.
struct Equations {
  int unknowns = 0;
  std::vector<double> conductance;
  std::vector<double> capacitance;
  std::vector<double> sources;

  void add(std::vector<double>& matrix, int row, int column, double value) {
    if (row > 0 && column > 0)
      matrix[static_cast<std::size_t>((row - 1) * unknowns + column - 1)] += value;
  }
  void admittance(std::vector<double>& matrix, int p, int n, double y) {
    add(matrix, p, p, y);
    add(matrix, n, n, y);
    add(matrix, p, n, -y);
    add(matrix, n, p, -y);
  }
  // The unknown `branch` is the current through a voltage source from `p` to `n`;
  // its row sets V(p) - V(n).
  void voltageBranch(int p, int n, int branch) {
    add(conductance, p, branch, 1);
    add(conductance, n, branch, -1);
    add(conductance, branch, p, 1);
    add(conductance, branch, n, -1);
  }
};

bool HasBranch(ElementKind kind) {
  return kind == ElementKind::kVoltageSource || kind == ElementKind::kVoltageGain;
}

bool IsNegativeZero(double x) { return x == 0 && std::signbit(x); }

// The zero-volt source that stands for a shorted element is named after it.
// Appended rather than "V" + name: GCC 12 at -O3 warns falsely (-Wrestrict) about
// the overlapping copy that operator+ on a literal inlines to.
std::string SourceName(std::string_view element) {
  std::string name = "V";
  name += element;
  return name;
}
}  // namespace

Builder::Builder() { network_.nodeNames.emplace_back("0"); }

int Builder::node(std::string_view name) {
  network_.nodeNames.emplace_back(name);
  return static_cast<int>(network_.nodeNames.size()) - 1;
}

void Builder::resistor(std::string_view name, int a, int b, double ohms) {
  if (ohms == 0) {
    element({ElementKind::kVoltageSource, SourceName(name), a, b, 0});
  } else {
    element({ElementKind::kResistor, std::string(name), a, b, ohms});
  }
}

void Builder::capacitor(std::string_view name, int a, int b, double farads, CapacitorState state) {
  switch (state) {
    case CapacitorState::kInPlace:
      element({ElementKind::kCapacitor, std::string(name), a, b, farads});
      break;
    case CapacitorState::kShorted:
      element({ElementKind::kVoltageSource, SourceName(name), a, b, 0});
      break;
    case CapacitorState::kOpen:
      break;
  }
}

void Builder::element(Element e) { network_.elements.push_back(std::move(e)); }

Network Builder::finish(int output) {
  network_.output = output;
  return std::move(network_);
}

NetworkSolver::NetworkSolver(const Network& network) {
  const int nodes = static_cast<int>(network.nodeNames.size()) - 1;
  Equations eq;
  eq.unknowns = nodes;
  for (const Element& e : network.elements) {
    if (HasBranch(e.kind)) ++eq.unknowns;
  }
  const auto size = static_cast<std::size_t>(eq.unknowns);
  eq.conductance.assign(size * size, 0);
  eq.capacitance.assign(size * size, 0);
  eq.sources.assign(size, 0);
  // Branch unknowns are numbered like nodes, after the last node.
  int branch = nodes;
  for (const Element& e : network.elements) {
    switch (e.kind) {
      case ElementKind::kResistor:
        eq.admittance(eq.conductance, e.plus, e.minus, 1 / e.value);
        break;
      case ElementKind::kCapacitor:
        eq.admittance(eq.capacitance, e.plus, e.minus, e.value);
        break;
      case ElementKind::kTransconductance:
        eq.add(eq.conductance, e.plus, e.controlPlus, e.value);
        eq.add(eq.conductance, e.plus, e.controlMinus, -e.value);
        eq.add(eq.conductance, e.minus, e.controlPlus, -e.value);
        eq.add(eq.conductance, e.minus, e.controlMinus, e.value);
        break;
      case ElementKind::kVoltageSource:
        eq.voltageBranch(e.plus, e.minus, ++branch);
        eq.sources[static_cast<std::size_t>(branch - 1)] = e.value;
        break;
      case ElementKind::kVoltageGain:
        eq.voltageBranch(e.plus, e.minus, ++branch);
        eq.add(eq.conductance, branch, e.controlPlus, -e.value);
        eq.add(eq.conductance, branch, e.controlMinus, e.value);
        break;
    }
  }
  output_ = network.output > 0 && network.output <= nodes ? network.output - 1 : -1;
  conductance_ = std::move(eq.conductance);
  capacitance_ = std::move(eq.capacitance);
  sources_ = std::move(eq.sources);
  admittance_.assign(conductance_.begin(), conductance_.end());
  for (std::size_t i = 0; i < capacitance_.size(); ++i) {
    if (capacitance_[i] != 0 || std::signbit(capacitance_[i])) reactive_.push_back(i);
  }
  // A plan of the elimination needs to know where the entries may hold a value,
  // and that none of them is a negative zero.
  const bool planned = size <= kPlannedUnknowns &&
                       std::none_of(conductance_.begin(), conductance_.end(), IsNegativeZero) &&
                       std::none_of(sources_.begin(), sources_.end(), IsNegativeZero);
  if (planned) {
    static std::atomic<std::uint64_t> solvers = 0;
    id_ = ++solvers;
    for (std::size_t r = 0; r < size; ++r) {
      for (std::size_t c = 0; c < size; ++c) {
        const std::size_t i = r * size + c;
        if (conductance_[i] != 0 || capacitance_[i] != 0 || std::signbit(capacitance_[i]))
          pattern_[r] |= std::uint64_t{1} << c;
      }
    }
  }
}

namespace {

// The plans of the elimination this thread has made for the solver it used last,
// the one that served last first: a sweep over the frequencies takes one order of
// pivots over a range, and a few in all.
struct Plans {
  static constexpr std::size_t kAtMost = 8;
  std::uint64_t solver = 0;
  std::vector<EliminationPlan> plans;
  std::size_t last = 0;
};

}  // namespace

void NetworkSolver::fill(double omega, std::span<std::complex<double>> a, std::span<std::complex<double>> b) const {
  // Most entries hold no capacitance: their imaginary part is omega * 0, which is 0.
  std::copy(admittance_.begin(), admittance_.end(), a.begin());
  for (const std::size_t i : reactive_) a[i] = {conductance_[i], omega * capacitance_[i]};
  std::copy(sources_.begin(), sources_.end(), b.begin());
}

bool NetworkSolver::solve(double omega, std::span<std::complex<double>> a, std::span<std::complex<double>> b,
                          std::size_t& result) const {
  fill(omega, a, b);
  const auto first = static_cast<std::size_t>(output_);
  result = first;
  bool planned = id_ != 0;
  for (const std::size_t i : reactive_) planned = planned && !IsNegativeZero(a[i].imag());
  if (!planned) return Solve(a, b, first);
  thread_local Plans known;
  if (known.solver != id_) {
    known.solver = id_;
    known.plans.clear();
    known.last = 0;
  }
  for (std::size_t tried = 0; tried < known.plans.size(); ++tried) {
    const std::size_t p = (known.last + tried) % known.plans.size();
    const EliminationPlan& plan = known.plans[p];
    switch (plan.replay(a, b, first)) {
      case EliminationPlan::Outcome::kSolved:
        known.last = p;
        result = plan.row(first);
        return true;
      case EliminationPlan::Outcome::kSingular:
        return false;
      case EliminationPlan::Outcome::kOtherWay:
        fill(omega, a, b);
        break;
    }
  }
  PivotOrder pivots{};
  if (!Solve(a, b, first, &pivots)) return false;
  if (known.plans.size() == Plans::kAtMost) known.plans.erase(known.plans.begin());
  known.plans.emplace_back(pattern_, sources_.size(), pivots);
  known.last = known.plans.size() - 1;
  return true;
}

std::complex<double> NetworkSolver::at(double f) const {
  const double omega = 2 * std::numbers::pi * f;
  // A search for the -3 dB points solves the equations some hundred times: each
  // thread keeps its room for them from one solution to the next.
  thread_local std::vector<Complex> work;
  const std::size_t size = conductance_.size() + sources_.size();
  if (work.size() < size) work.resize(size);
  const std::span<Complex> a = std::span(work).first(conductance_.size());
  const std::span<Complex> b = std::span(work).subspan(conductance_.size(), sources_.size());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The unknowns before the output's take no part in it: they are left unsolved.
  std::size_t result = 0;
  if (output_ < 0 || !solve(omega, a, b, result)) return {nan, nan};
  return b[result];
}

std::complex<double> NetworkSolver::impedanceAt(int node, double f) const {
  const double omega = 2 * std::numbers::pi * f;
  std::vector<Complex> work(conductance_.size() + sources_.size());
  const std::span<Complex> a = std::span(work).first(conductance_.size());
  const std::span<Complex> b = std::span(work).last(sources_.size());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (node < 1 || static_cast<std::size_t>(node) > b.size()) return {nan, nan};
  // The equations with every source at zero and the current in their place.
  fill(omega, a, b);
  std::fill(b.begin(), b.end(), Complex{});
  b[static_cast<std::size_t>(node - 1)] = 1;
  if (!Solve(a, b, 0)) return {nan, nan};
  return b[static_cast<std::size_t>(node - 1)];
}

namespace {

int NodeNamed(const Network& network, std::string_view name) {
  for (std::size_t i = 1; i < network.nodeNames.size(); ++i) {
    if (network.nodeNames[i] == name) return static_cast<int>(i);
  }
  return 0;
}

// The network without the element `name`, the node `node` to be driven.
DrivingPoint Without(const Network& midband, std::string_view name, std::string_view node) {
  DrivingPoint point{midband, NodeNamed(midband, node)};
  std::vector<Element>& elements = point.network.elements;
  // A resistor of 0 ohms went in as a short named after it.
  const auto found = std::find_if(elements.begin(), elements.end(), [&](const Element& e) {
    return e.name == name || (e.kind == ElementKind::kVoltageSource && e.name == SourceName(name));
  });
  if (found == elements.end()) {
    point.node = 0;
    return point;
  }
  elements.erase(found);
  for (Element& e : elements) {
    if (e.kind == ElementKind::kVoltageSource) e.value = 0;
  }
  return point;
}

}  // namespace

DrivingPoint InputDrivingPoint(const Network& midband) { return Without(midband, "Rsource", "src"); }

DrivingPoint OutputDrivingPoint(const Network& midband) { return Without(midband, "RL", "out"); }

Impedances MidBandImpedances(const Network& midband) {
  const auto seen = [](const DrivingPoint& p) {
    if (p.node == 0) return std::numeric_limits<double>::quiet_NaN();
    return NetworkSolver(p.network).impedanceAt(p.node, 1).real();
  };
  return {seen(InputDrivingPoint(midband)), seen(OutputDrivingPoint(midband))};
}

std::complex<double> TransferAt(const Network& network, double f) {
  return NetworkSolver(network).at(f);
}

}  // namespace network
