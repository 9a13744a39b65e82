#include "circuits/working.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace circuits {

struct Term::Node {
  enum class Op {
    kLiteral, kSymbol, kConstant, kNegate, kAdd, kSubtract, kMultiply, kDivide, kSquare, kSqrt, kParallel
  };
  Op op = Op::kLiteral;
  double value = 0;         // of a literal or a symbol
  std::string name;         // a symbol's name, a constant's formula
  std::string substituted;  // a constant's arithmetic
  std::shared_ptr<const Node> left;
  std::shared_ptr<const Node> right;
  std::shared_ptr<const Node> computed;  // the arithmetic behind a || b
};

namespace {

// a followed by b, appended: a literal + a string draws a false -Wrestrict from
// GCC 12 at -O3.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text(a);
  text += b;
  return text;
}

using Op = Term::Node::Op;
using NodePointer = std::shared_ptr<const Term::Node>;

NodePointer MakeNode(Op op, NodePointer left, NodePointer right = nullptr) {
  auto node = std::make_shared<Term::Node>();
  node->op = op;
  node->left = std::move(left);
  node->right = std::move(right);
  return node;
}

// How tightly a written piece holds together, loosest first: a || b, a sum, a
// product or quotient, a negation, a single symbol or number.
enum Binding { kParallel, kSum, kProduct, kNegation, kAtom };

struct Piece {
  std::string text;
  Binding binding;
};

std::string Parenthesized(const Piece& p, bool needed) { return needed ? "(" + p.text + ")" : p.text; }

// Each operand where it stands: products read left to right (a / b c is (a / b) c,
// as the circuit viewer writes gm), so only a loose left operand needs
// parentheses, and on the right of a product anything but a single symbol.
std::string LeftOfSum(const Piece& p) { return Parenthesized(p, p.binding < kSum); }
std::string RightOfSum(const Piece& p) { return Parenthesized(p, p.binding <= kSum || p.binding == kNegation); }
std::string LeftOfProduct(const Piece& p) { return Parenthesized(p, p.binding < kProduct); }
std::string RightOfProduct(const Piece& p) { return Parenthesized(p, p.binding < kAtom); }
std::string Negated(const Piece& p) { return Parenthesized(p, p.binding <= kSum || p.binding == kNegation); }
std::string Single(const Piece& p) { return Parenthesized(p, p.binding < kAtom); }

Piece Write(const Term::Node& n, Writing w) {
  const bool formula = w == Writing::kFormula;
  switch (n.op) {
    case Op::kLiteral:
      return {SubstitutedNumber(n.value, formula ? Writing::kExact : w), kAtom};
    case Op::kSymbol:
      return {formula ? n.name : SubstitutedNumber(n.value, w), kAtom};
    case Op::kConstant:
      return {formula ? n.name : n.substituted, kProduct};
    case Op::kNegate:
      return {Joined("-", Negated(Write(*n.left, w))), kNegation};
    case Op::kAdd:
      // a + (-b) is a - b to the last bit.
      if (n.right->op == Op::kNegate) {
        return {LeftOfSum(Write(*n.left, w)) + " - " + RightOfSum(Write(*n.right->left, w)), kSum};
      }
      return {LeftOfSum(Write(*n.left, w)) + " + " + RightOfSum(Write(*n.right, w)), kSum};
    case Op::kSubtract:
      return {LeftOfSum(Write(*n.left, w)) + " - " + RightOfSum(Write(*n.right, w)), kSum};
    case Op::kMultiply:
      return {LeftOfProduct(Write(*n.left, w)) + (formula ? " " : " * ") + RightOfProduct(Write(*n.right, w)),
              kProduct};
    case Op::kDivide:
      return {LeftOfProduct(Write(*n.left, w)) + " / " + RightOfProduct(Write(*n.right, w)), kProduct};
    case Op::kSquare: {
      const Piece x = Write(*n.left, w);
      if (formula) return {Single(x) + "^2", kAtom};
      return {LeftOfProduct(x) + " * " + RightOfProduct(x), kProduct};
    }
    case Op::kSqrt:
      return {Joined("sqrt(", Write(*n.left, w).text) + ")", kAtom};
    case Op::kParallel:
      if (formula) return {Single(Write(*n.left, w)) + " || " + Single(Write(*n.right, w)), kParallel};
      return Write(*n.computed, w);
  }
  return {};
}

// The significant digits of |value| and the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal DecimalOf(double magnitude, Writing w) {
  std::array<char, 64> buffer{};
  const auto result = w == Writing::kRounded
                          ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, 6)
                          : std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific);
  const std::string text(buffer.data(), result.ptr);
  const std::size_t e = text.find('e');
  Decimal d;
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] != '.') d.digits += text[i];
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

}  // namespace

std::string SubstitutedNumber(double value, Writing w) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "(-Inf)" : "Inf";
  if (value == 0) return "0";
  const Decimal d = DecimalOf(std::fabs(value), w);
  const int n = static_cast<int>(d.digits.size());
  // Plain digits where they stay short; otherwise 1.5e-9.
  const int widest = w == Writing::kRounded ? 7 : 15;
  std::string text;
  if (d.exponent < -4 || d.exponent >= widest) {
    text = d.digits.substr(0, 1);
    if (n > 1) text += Joined(".", d.digits.substr(1));
    text += Joined("e", std::to_string(d.exponent));
  } else if (d.exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (n <= d.exponent + 1) {
    text = d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - n), '0');
  } else {
    const std::size_t point = static_cast<std::size_t>(d.exponent + 1);
    text = d.digits.substr(0, point) + "." + d.digits.substr(point);
  }
  return value < 0 ? "(-" + text + ")" : text;
}

Term::Term(double literal) : value_(literal) {
  auto node = std::make_shared<Node>();
  node->value = literal;
  node_ = std::move(node);
}

Term Term::Symbol(std::string_view name, double value) {
  auto node = std::make_shared<Node>();
  node->op = Op::kSymbol;
  node->value = value;
  node->name = std::string(name);
  return {value, std::move(node)};
}

Term Term::Constant(double value, std::string_view formula, std::string_view substituted) {
  auto node = std::make_shared<Node>();
  node->op = Op::kConstant;
  node->name = std::string(formula);
  node->substituted = std::string(substituted);
  return {value, std::move(node)};
}

Term Term::InParallel(const Term& a, const Term& b, const Term& computed) {
  auto node = std::make_shared<Node>();
  node->op = Op::kParallel;
  node->left = a.node_;
  node->right = b.node_;
  node->computed = computed.node_;
  return {computed.value_, std::move(node)};
}

Term operator+(const Term& a, const Term& b) { return {a.value_ + b.value_, MakeNode(Op::kAdd, a.node_, b.node_)}; }
Term operator-(const Term& a, const Term& b) {
  return {a.value_ - b.value_, MakeNode(Op::kSubtract, a.node_, b.node_)};
}
Term operator*(const Term& a, const Term& b) {
  return {a.value_ * b.value_, MakeNode(Op::kMultiply, a.node_, b.node_)};
}
Term operator/(const Term& a, const Term& b) { return {a.value_ / b.value_, MakeNode(Op::kDivide, a.node_, b.node_)}; }
Term operator-(const Term& a) { return {-a.value_, MakeNode(Op::kNegate, a.node_)}; }

Term SumOfTerms(std::initializer_list<Term> terms) {
  std::vector<double> values;
  NodePointer node;
  for (const Term& t : terms) {
    values.push_back(t.value_);
    node = node ? MakeNode(Op::kAdd, node, t.node_) : t.node_;
  }
  // The value as the plain sum gives it, a cancellation to nothing included.
  return {SumOf(values), node ? node : Term(0).node_};
}

Term Quotient(const Term& numerator, const Term& divisor) {
  return {Quotient(numerator.value_, divisor.value_), MakeNode(Op::kDivide, numerator.node_, divisor.node_)};
}

Term Square(const Term& x) { return {Square(x.value_), MakeNode(Op::kSquare, x.node_)}; }
Term Sqrt(const Term& x) { return {Sqrt(x.value_), MakeNode(Op::kSqrt, x.node_)}; }

std::string Written(const Term& t, Writing writing) { return Write(t.node(), writing).text; }

WorkingLine LineOf(std::string_view name, core::Quantity quantity, const Term& value) {
  return {std::string(name), Written(value, Writing::kFormula), Written(value, Writing::kExact),
          Written(value, Writing::kRounded), value.value(), quantity};
}

}  // namespace circuits
