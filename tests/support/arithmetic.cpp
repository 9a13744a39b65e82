#include "support/arithmetic.h"

#include <charconv>
#include <cmath>

namespace support_testing {

namespace {

constexpr double kPi = 3.141592653589793;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<double> whole() {
    std::optional<double> value = sum();
    skipBlanks();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }

  bool take(std::string_view token) {
    skipBlanks();
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  std::optional<double> sum() {
    std::optional<double> value = product();
    while (value) {
      if (take("+")) {
        const std::optional<double> right = product();
        if (!right) return std::nullopt;
        *value = *value + *right;
      } else if (take("-")) {
        const std::optional<double> right = product();
        if (!right) return std::nullopt;
        *value = *value - *right;
      } else {
        break;
      }
    }
    return value;
  }

  std::optional<double> product() {
    std::optional<double> value = unary();
    while (value) {
      if (take("*")) {
        const std::optional<double> right = unary();
        if (!right) return std::nullopt;
        *value = *value * *right;
      } else if (take("/")) {
        const std::optional<double> right = unary();
        if (!right) return std::nullopt;
        *value = *value / *right;
      } else {
        break;
      }
    }
    return value;
  }

  std::optional<double> unary() {
    if (take("-")) {
      const std::optional<double> value = unary();
      if (!value) return std::nullopt;
      return -*value;
    }
    return primary();
  }

  std::optional<double> primary() {
    if (take("(")) {
      const std::optional<double> value = sum();
      if (!value || !take(")")) return std::nullopt;
      return value;
    }
    if (take("sqrt(")) {
      const std::optional<double> value = sum();
      if (!value || !take(")")) return std::nullopt;
      return std::sqrt(*value);
    }
    if (take("pi")) return kPi;
    skipBlanks();
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
    double value = 0;
    const char* begin = text_.data() + pos_;
    const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
    if (error != std::errc()) return std::nullopt;
    pos_ += static_cast<std::size_t>(end - begin);
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<double> EvaluateArithmetic(std::string_view text) { return Reader(text).whole(); }

}  // namespace support_testing
