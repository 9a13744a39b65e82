// The working of a calculation: every named step with its formula in the
// circuit's symbols, the same formula with the numbers put in, and its value.
//
// A circuit's calculation is written once, over a number type: plain doubles
// for the results the screens store, or Term, which carries the same double and
// also how it was made. Term computes each value with the very operation the
// plain calculation uses, so the two agree to the last bit, and the working
// cannot show a step the calculation does not take. Pure.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "circuits/circuit_math.h"
#include "core/quantity.h"

namespace circuits {

// One step of the working, as the calculation takes it.
struct WorkingLine {
  std::string name;     // the quantity's symbol: "IE"
  std::string formula;  // in the circuit's symbols: "(VBB - Vbe) / (RB / Beta + Reb + Rem)"
  // The formula with each symbol's value put in, in plain ASCII arithmetic
  // (numbers, + - * / ( ), sqrt(...), pi): every number with all the digits
  // that read back as exactly it, so that the text evaluates to `value`.
  std::string substituted;
  // The same with the numbers rounded to 7 significant digits, for a person.
  std::string rounded;
  double value = 0;
  core::Quantity quantity = core::Quantity::kNumber;
};

// A number of the calculation that remembers how it was made.
class Term {
 public:
  struct Node;

  // A number written into the calculation as it is: 1, 2, 0.03.
  // Not explicit: literals mix with terms as they do with doubles (2 * a).
  Term(double literal);
  // A number known by its symbol: an input or an earlier step.
  static Term Symbol(std::string_view name, double value);
  // A constant with a written form of its own: 2 pi.
  static Term Constant(double value, std::string_view formula, std::string_view substituted);
  // `computed` written as a || b, "a and b in parallel", in the formula; its
  // arithmetic stays as computed.
  static Term InParallel(const Term& a, const Term& b, const Term& computed);

  double value() const { return value_; }
  const Node& node() const { return *node_; }

  friend Term operator+(const Term& a, const Term& b);
  friend Term operator-(const Term& a, const Term& b);
  friend Term operator*(const Term& a, const Term& b);
  friend Term operator/(const Term& a, const Term& b);
  friend Term operator-(const Term& a);
  friend Term SumOfTerms(std::initializer_list<Term> terms);
  friend Term Quotient(const Term& numerator, const Term& divisor);
  friend Term Square(const Term& x);
  friend Term Sqrt(const Term& x);

 private:
  Term(double value, std::shared_ptr<const Node> node) : value_(value), node_(std::move(node)) {}

  double value_;
  std::shared_ptr<const Node> node_;
};

// The calculations compare a term by its value.
inline bool operator==(const Term& a, double b) { return a.value() == b; }
inline bool operator<(const Term& a, double b) { return a.value() < b; }

inline double ValueOf(const Term& t) { return t.value(); }

Term SumOfTerms(std::initializer_list<Term> terms);
template <std::same_as<Term> T>
T Sum(std::initializer_list<T> terms) {
  return SumOfTerms(terms);
}

template <>
inline Term Constant<Term>(double value, std::string_view formula, std::string_view substituted) {
  return Term::Constant(value, formula, substituted);
}

template <>
inline Term InParallel<Term>(const Term& a, const Term& b, const Term& computed) {
  return Term::InParallel(a, b, computed);
}

// How a term is written: its formula, or its arithmetic with every digit, or
// with 7 significant digits.
enum class Writing { kFormula, kExact, kRounded };
std::string Written(const Term& t, Writing writing);

// The numbers of the substituted arithmetic: "4700", "0.7", "1e-6",
// "0.0034639638629525176"; a negative one in parentheses, "(-4)".
std::string SubstitutedNumber(double value, Writing writing);

// The working's line of a step: its formula and its numbers, written out.
WorkingLine LineOf(std::string_view name, core::Quantity quantity, const Term& value);

}  // namespace circuits
