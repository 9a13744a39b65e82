// The line that tells a person at a terminal how far a long run has come:
// "zorvane: spread: 32768 of 100000 runs", rewritten in place and wiped at the
// end. A run that ends within the quiet time shows nothing, and neither does a
// standard error that is no terminal. Pure: the clock is passed in.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

namespace cli {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  ProgressLine(std::ostream& err, std::uint64_t runs, bool terminal, std::chrono::milliseconds quiet,
               Clock clock = std::chrono::steady_clock::now)
      : err_(err), runs_(runs), terminal_(terminal), quiet_(quiet), clock_(std::move(clock)), start_(clock_()) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void update(std::uint64_t done) {
    if (!terminal_ || clock_() - start_ <= quiet_) return;
    err_ << "\rzorvane: spread: " << done << " of " << runs_ << " runs" << std::flush;
    drawn_ = true;
  }

  ~ProgressLine() {
    if (drawn_) err_ << "\r\x1b[K" << std::flush;
  }

 private:
  std::ostream& err_;
  std::uint64_t runs_;
  bool terminal_;
  std::chrono::milliseconds quiet_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  bool drawn_ = false;
};

}  // namespace cli
