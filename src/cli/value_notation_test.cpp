#include "cli/value_notation.h"

#include <gtest/gtest.h>

namespace cli {
namespace {
TEST(ValueNotation, Placeholder) { EXPECT_EQ(ParseValue("4k7", Quantity::kResistance), 4700.0); }
}  // namespace
}  // namespace cli
