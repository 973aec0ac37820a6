// The 128-bit arithmetic of 32-bit targets (PortableU128) against known
// values, against the compiler's own 128-bit integer where there is one, and
// everywhere against its own identities: quotient × divisor + remainder gives
// the dividend back, and a product divided by a factor gives the other.

#include "calc/wide_uint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace bilan {
namespace {

// Prints the high half, then a colon, then the low half, each as 16 hex digits (33 characters with
// the NUL, inside the 40-byte buffer), so a failing comparison shows both halves.
std::string Hex(PortableU128 v) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(v.High()),
                static_cast<unsigned long long>(v.Low()));
  return text;
}

PortableU128 Halves(std::uint64_t high, std::uint64_t low) {
  return PortableU128::FromHalves(high, low);
}

// Values whose 32-bit digits sit at the edges, where the digit estimate of the
// division is off and the carries of the product and the sum run furthest.
std::uint64_t EdgyValue(std::mt19937_64& random) {
  static constexpr std::uint32_t kDigits[] = {0,          1,          2,          0x7FFFFFFF,
                                              0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
  // One draw in three is an arbitrary 32-bit digit; the rest pick from the edge table, so most
  // values mix edge digits with random ones.
  const auto digit = [&] {
    return random() % 3 == 0 ? static_cast<std::uint32_t>(random()) : kDigits[random() % 8];
  };
  return (std::uint64_t{digit()} << 32) | digit();
}

TEST(PortableU128, KnownProductsAndQuotients) {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1, whose high half is 2^64 - 2 and whose low half is 1.
  EXPECT_EQ(Hex(PortableMultiplyWide(kMax, kMax)), Hex(Halves(kMax - 1, 1)));
  EXPECT_EQ(Hex(PortableMultiplyWide(0x8000000000000001u, 0xFFFFFFFF00000001u)),
            Hex(Halves(0x7FFFFFFF80000001u, 0x7FFFFFFF00000001u)));
  EXPECT_EQ(Hex(PortableMultiplyWide(0, kMax)), Hex(0));

  struct Division {
    std::uint64_t high, low, divisor, quotient, remainder;
  };
  // Every case keeps the high half below the divisor, so each quotient fits in 64 bits; for the
  // first, kMax × kMax + (kMax - 1) = 2^128 - 2^64 - 1, which is the dividend with high half kMax
  // - 1 and low half kMax.
  const Division cases[] = {
      {kMax - 1, kMax, kMax, kMax, kMax - 1},  // the largest quotient, divisor not shifted
      {0x7FFFFFFFFFFFFFFFu, 0, 0x8000000000000001u, 0xFFFFFFFFFFFFFFFCu, 4},
      {3, kMax, 4, kMax, 3},  // a small divisor, shifted by 61
      {0x7FFF800000000000u, 0, 0x8000000000000001u, 0xFFFEFFFFFFFFFFFEu, 0x1000000000002u},
      {0, 12345, 1, 12345, 0},
  };
  for (const Division& c : cases) {
    std::uint64_t remainder = 0;
    EXPECT_EQ(PortableDivideWide(Halves(c.high, c.low), c.divisor, remainder), c.quotient)
        << Hex(Halves(c.high, c.low)) << " / " << c.divisor;
    EXPECT_EQ(remainder, c.remainder) << Hex(Halves(c.high, c.low)) << " % " << c.divisor;
  }
}

TEST(PortableU128, ShiftsAddsAndCompares) {
  const PortableU128 v = Halves(0x0123456789ABCDEFu, 0xFEDCBA9876543210u);
  EXPECT_EQ(Hex(v << 0), Hex(v));
  EXPECT_EQ(Hex(v << 4), Hex(Halves(0x123456789ABCDEFFu, 0xEDCBA98765432100u)));
  EXPECT_EQ(Hex(v << 64), Hex(Halves(0xFEDCBA9876543210u, 0)));
  // The lowest bit of v is 0 (the low half ends in hex 0), and a shift by 127 keeps only that bit,
  // so nothing is left.
  EXPECT_EQ(Hex(v << 127), Hex(Halves(0, 0)));
  EXPECT_EQ(Hex(v >> 4), Hex(Halves(0x00123456789ABCDEu, 0xFFEDCBA987654321u)));
  EXPECT_EQ(Hex(v >> 64), Hex(Halves(0, 0x0123456789ABCDEFu)));
  // A shift by 120 keeps only the top byte of the high half, 0x01.
  EXPECT_EQ(Hex(v >> 120), Hex(Halves(0, 0x01)));
  EXPECT_EQ(Hex(Halves(0, ~std::uint64_t{0}) + 1), Hex(Halves(1, 0)));
  EXPECT_EQ(Hex(Halves(1, 0) - 1), Hex(Halves(0, ~std::uint64_t{0})));
  // Subtraction wraps modulo 2^128, so 0 - 1 sets all 128 bits.
  EXPECT_EQ(Hex(PortableU128(0) - 1), Hex(Halves(~std::uint64_t{0}, ~std::uint64_t{0})));
  EXPECT_TRUE(Halves(1, 0) > Halves(0, ~std::uint64_t{0}));
  EXPECT_TRUE(Halves(1, 2) < Halves(1, 3));
  EXPECT_TRUE(Halves(1, 2) != 2);
  EXPECT_FALSE(static_cast<bool>(PortableU128(0)));
  EXPECT_TRUE(static_cast<bool>(Halves(1, 0)));
}

TEST(PortableU128, IdentitiesOnRandomAndEdgyValues) {
  std::mt19937_64 random(128);
  for (int i = 0; i < 300000; ++i) {
    // Or-ing in 1 makes b odd and so never zero, which keeps every division defined.
    const std::uint64_t a = EdgyValue(random), b = EdgyValue(random) | 1;
    const PortableU128 product = PortableMultiplyWide(a, b);
    // Starts at 1, so the zero check below passes only if the division stores a remainder.
    std::uint64_t remainder = 1;
    ASSERT_EQ(PortableDivideWide(product, b, remainder), a) << a << " * " << b;
    ASSERT_EQ(remainder, 0u) << a << " * " << b;

    // A dividend whose top half is below the divisor: its quotient fits.
    const std::uint64_t divisor = EdgyValue(random) | 1;
    // Reducing the high half modulo the divisor keeps it below the divisor, so the quotient fits
    // in 64 bits.
    const PortableU128 n = Halves(EdgyValue(random) % divisor, EdgyValue(random));
    const std::uint64_t quotient = PortableDivideWide(n, divisor, remainder);
    ASSERT_LT(remainder, divisor) << Hex(n) << " / " << divisor;
    // quotient × divisor + remainder must give back n exactly, together with the
    // remainder-below-divisor check above.
    ASSERT_EQ(Hex(PortableMultiplyWide(quotient, divisor) + remainder), Hex(n))
        << Hex(n) << " / " << divisor;
  }
}

#if defined(__SIZEOF_INT128__)
TEST(PortableU128, AgreesWithTheCompilersType) {
  using Native = unsigned __int128;
  // True only when both 64-bit halves match the native value's upper and lower 64 bits.
  const auto same = [](PortableU128 p, Native n) {
    return p.High() == static_cast<std::uint64_t>(n >> 64) &&
           p.Low() == static_cast<std::uint64_t>(n);
  };
  std::mt19937_64 random(64);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t a = EdgyValue(random), b = EdgyValue(random);
    ASSERT_TRUE(same(PortableMultiplyWide(a, b), Native{a} * b)) << a << " * " << b;

    const std::uint64_t high = EdgyValue(random), low = EdgyValue(random);
    const PortableU128 p = Halves(high, low);
    const Native n = (Native{high} << 64) | low;
    // Draws every shift count from 0 to 127, including 0 and 64, where the halves exchange whole
    // words.
    const unsigned shift = static_cast<unsigned>(random() % 128);
    ASSERT_TRUE(same(p << shift, n << shift)) << Hex(p) << " << " << shift;
    ASSERT_TRUE(same(p >> shift, n >> shift)) << Hex(p) << " >> " << shift;
    const PortableU128 q = Halves(b, a);
    const Native m = (Native{b} << 64) | a;
    // Both types wrap modulo 2^128, so sums and differences that overflow must still agree.
    ASSERT_TRUE(same(p + q, n + m));
    ASSERT_TRUE(same(p - q, n - m));
    ASSERT_EQ(p < q, n < m);
    ASSERT_EQ(p == q, n == m);

    const std::uint64_t divisor = b | 1;
    // The native dividend is built from the same reduced high half, so both sides divide the same
    // number and the quotient fits in 64 bits.
    const Native dividend = (Native{high % divisor} << 64) | low;
    std::uint64_t remainder = 0;
    ASSERT_EQ(PortableDivideWide(Halves(high % divisor, low), divisor, remainder),
              static_cast<std::uint64_t>(dividend / divisor));
    ASSERT_EQ(remainder, static_cast<std::uint64_t>(dividend % divisor));
  }
}
#endif

}  // namespace
}  // namespace bilan
