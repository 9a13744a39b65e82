// Any numbers a stage's values can put in its nodal equations, infinities and
// NaNs among them: a plan of the elimination replayed on them either gives the
// very bits of the full elimination, finds them singular where it does, or gives
// way. The bytes give the size, the pattern of entries and their values.
#include <bit>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "network/elimination.h"

namespace {

using Complex = std::complex<double>;

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  double number() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    const double x = std::bit_cast<double>(bits);
    // The plan takes equations without negative zeros, as the solver gives it.
    return x == 0 ? 0.0 : x;
  }
};

bool SameBits(Complex a, Complex b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}

// Values for every entry the pattern holds, a small number or a raw double.
std::vector<Complex> Values(Bytes& bytes, const network::Pattern& pattern, std::size_t n) {
  std::vector<Complex> a(n * n);
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < n; ++c) {
      if ((pattern[r] >> c & 1) == 0) continue;
      const std::uint8_t kind = bytes.byte();
      if (kind < 200) {
        a[r * n + c] = {static_cast<double>(static_cast<int>(kind % 9) - 4), static_cast<double>(kind / 9 % 3) - 1};
      } else {
        a[r * n + c] = {bytes.number(), kind % 2 == 0 ? 0.0 : bytes.number()};
      }
    }
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes{data, size};
  const std::size_t n = 1 + bytes.byte() % 12;
  const std::size_t first = bytes.byte() % n;
  network::Pattern pattern{};
  for (std::size_t r = 0; r < n; ++r) {
    pattern[r] = (std::uint64_t{bytes.byte()} << 8 | bytes.byte()) & ((std::uint64_t{1} << n) - 1);
  }
  std::vector<Complex> sources(n);
  sources[n - 1] = 1;
  const std::vector<Complex> planned = Values(bytes, pattern, n);
  std::vector<Complex> a = planned;
  std::vector<Complex> b = sources;
  network::PivotOrder pivots{};
  if (!network::Solve(a, b, first, &pivots)) return 0;
  const network::EliminationPlan plan(pattern, n, pivots);
  // The equations the plan was made on, then others of the same pattern.
  for (const std::vector<Complex>& equations : {planned, Values(bytes, pattern, n)}) {
    std::vector<Complex> fullA = equations;
    std::vector<Complex> full = sources;
    const bool regular = network::Solve(fullA, full, first);
    std::vector<Complex> planA = equations;
    std::vector<Complex> replayed = sources;
    switch (plan.replay(planA, replayed, first)) {
      case network::EliminationPlan::Outcome::kSolved:
        if (!regular) std::abort();
        for (std::size_t c = first; c < n; ++c) {
          if (!SameBits(replayed[plan.row(c)], full[c])) std::abort();
        }
        break;
      case network::EliminationPlan::Outcome::kSingular:
        if (regular) std::abort();
        break;
      case network::EliminationPlan::Outcome::kOtherWay:
        break;
    }
  }
  return 0;
}
