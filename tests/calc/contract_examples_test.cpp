// The input -> output examples written in calc/decimal_text.h hold.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/decimal_text.h"
#include "extended_test_util.h"
#include "scoped_decimal_mark.h"

namespace bilan {
namespace {

using testing::BitsText;
using testing::FromLiteral;
using testing::ToLongDouble;

// Each accepted text is compared with its literal as BitsText, not with ==, so "-," has to give
// negative zero and not merely a value equal to zero. The last case is 0, then 121 zeros and a 1,
// times 1E-4999, about 1E-5121, and it must come out as zero. Blanks around the number, a leading
// plus, leading zeros, a fraction with no integer digits and an exponent letter with no digits are
// all accepted.
TEST(ContractExamples, Reading) {
  testing::ScopedDecimalMark mark(',');
  const struct {
    std::string text;
    long double value;
  } accepted[] = {
      {"12", 12},        {" 12 ", 12}, {"+12", 12},
      {"0012", 12},      {",5", 0.5L}, {"-,", -0.0L},
      {"1E+0003", 1000}, {"5E", 5},    {"0," + std::string(121, '0') + "1E-4999", 0.0L},
  };
  for (const auto& a : accepted)
    EXPECT_EQ(BitsText(ReadDecimal(a.text)), BitsText(FromLiteral(a.value))) << a.text;
  // 1E500 and 1E1000 only have to land within a relative 2e-19 of the literal, not bit for bit.
  Extended value{};
  ASSERT_TRUE(TryReadDecimal("1E500", value));
  EXPECT_LE(std::fabs(ToLongDouble(value / FromLiteral(1e500L)) - 1), 2e-19L);
  ASSERT_TRUE(TryReadDecimal("1E1000", value));
  EXPECT_LE(std::fabs(ToLongDouble(value / FromLiteral(1e1000L)) - 1), 2e-19L);
  // "1E+0003" is accepted, so "1E05000" fails on its size and not on its leading zero. The full
  // stop fails under a comma mark, and so do an inner space and a leading tab. "INF" is written
  // but cannot be read.
  for (const char* rejected : {"1E05000", "", "1.5", "1 000", "\t12", "1E 5", "INF"})
    EXPECT_FALSE(TryReadDecimal(rejected, value)) << rejected;
}

// 999999999999999.5 rounds up to 15 digits and carries to "1E15". 0.0001 is still written with its
// zeros, while 0.00001 switches to exponent form. 1e-4940 is written as "0".
TEST(ContractExamples, Writing) {
  testing::ScopedDecimalMark mark(',');
  const long double inf = ToLongDouble(std::numeric_limits<Extended>::infinity());
  const struct {
    long double value;  // stands for FromLiteral(value)
    const char* text;
  } written[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {1e-4940L, "0"},
      {1.0L / 3, "0,333333333333333"},
      {123.45L, "123,45"},
      {1e15L, "1E15"},
      {0.0001L, "0,0001"},
      {0.00001L, "1E-5"},
      {999999999999999.5L, "1E15"},
      {100000000000000.5L, "100000000000001"},
      {0.12345678901234549999L, "0,123456789012346"},
      {inf, "INF"},
      {-inf, "-INF"},
      {ToLongDouble(std::numeric_limits<Extended>::quiet_NaN()), "NAN"},
  };
  for (const auto& w : written)
    EXPECT_EQ(WriteDecimal(FromLiteral(w.value)), w.text) << BitsText(FromLiteral(w.value));
}

}  // namespace
}  // namespace bilan
