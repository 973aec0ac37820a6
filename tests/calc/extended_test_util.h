#pragma once
// Bit-exact comparison of Extended numbers: a one-ulp difference fails, and so
// does +0 against -0. And the bridge between the tests' long double literals
// and Extended, on every machine.

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/extended.h"

namespace bilan::testing {

// "-0x3FFF:8000000000000000": sign, stored exponent, significand.
inline std::string BitsText(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  char text[40];
  std::snprintf(text, sizeof text, "%s0x%04X:%016" PRIX64,
                (bits.sign_and_exponent & 0x8000) ? "-" : "", bits.sign_and_exponent & 0x7FFF,
                bits.significand);
  return text;
}

// The Extended number a long double literal stands for. Where long double is
// the x87 format, its ten bytes. Where it is IEEE binary128 (64-bit ARM), the
// literal holds 113 significant bits with the same exponent range, and this
// rounds them to 64, to nearest with ties to even, as the x87 compiler rounds
// the decimal text: exact for exact literals, and the same for the 21-digit
// literals of the tests, which lie far from any tie.
inline Extended FromLiteral(long double x) {
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  unsigned char bytes[sizeof x];
  std::memcpy(bytes, &x, sizeof bytes);
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_and_exponent, bytes + 8, 2);
  return FromBits(significand, sign_and_exponent);
#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384
  const auto bits = std::bit_cast<unsigned __int128>(x);
  const auto sign = static_cast<std::uint16_t>(bits >> 127 << 15);
  auto exponent = static_cast<std::uint16_t>((bits >> 112) & 0x7FFF);
  const unsigned __int128 fraction = bits & ((static_cast<unsigned __int128>(1) << 112) - 1);
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (exponent == 0x7FFF)  // infinities and NaNs keep their top fraction bits
    return FromBits(kIntegerBit | static_cast<std::uint64_t>(fraction >> 49), sign | exponent);
  // The 113-bit significand (the integer bit is implicit and 0 for denormals,
  // whose exponent 0 means the same scale in both formats).
  const unsigned __int128 full =
      exponent != 0 ? fraction | static_cast<unsigned __int128>(1) << 112 : fraction;
  auto significand = static_cast<std::uint64_t>(full >> 49);
  const auto rest = static_cast<std::uint64_t>(full & ((std::uint64_t{1} << 49) - 1));
  const std::uint64_t half = std::uint64_t{1} << 48;
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // carried out of the top: 1.000... one binade up
      significand = kIntegerBit;
      ++exponent;
      if (exponent == 0x7FFF) return FromBits(kIntegerBit, sign | exponent);
    } else if (exponent == 0 && (significand & kIntegerBit) != 0) {
      exponent = 1;  // a denormal rounded up to the smallest normal
    }
  }
  return FromBits(significand, sign | exponent);
#else
#error "long double is neither the x87 format nor binary128"
#endif
}

// The value of an Extended as a long double: exact for every Extended where
// long double is the x87 format or binary128.
inline long double ToLongDouble(Extended x) {
  const ExtendedBits bits = BitsOf(x);
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &bits.significand, 8);
  std::memcpy(bytes + 8, &bits.sign_and_exponent, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
#else
  const long double magnitude = __builtin_ldexpl(
      static_cast<long double>(bits.significand),
      (bits.sign_and_exponent & 0x7FFF) == 0 ? 1 - 16383 - 63
                                             : (bits.sign_and_exponent & 0x7FFF) - 16383 - 63);
  if ((bits.sign_and_exponent & 0x7FFF) == 0x7FFF)
    return (bits.sign_and_exponent & 0x8000 ? -1 : 1) *
           (bits.significand << 1 == 0 ? __builtin_infl() : __builtin_nanl(""));
  return (bits.sign_and_exponent & 0x8000) ? -magnitude : magnitude;
#endif
}

// The neighbour of a finite non-zero x towards zero, by its bits (what
// std::nextafter does for a long double that is this format).
inline Extended NextTowardZero(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  const auto exponent = static_cast<std::uint16_t>(bits.sign_and_exponent & 0x7FFF);
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.significand == kIntegerBit && exponent > 1)  // the bottom of a binade
    return FromBits(~std::uint64_t{0}, static_cast<std::uint16_t>(bits.sign_and_exponent - 1));
  if (bits.significand == kIntegerBit && exponent == 1)  // the smallest normal
    return FromBits(kIntegerBit - 1, static_cast<std::uint16_t>(bits.sign_and_exponent & 0x8000));
  return FromBits(bits.significand - 1, bits.sign_and_exponent);
}

// The neighbour of a finite x away from zero; the largest finite goes to the
// infinity.
inline Extended NextAwayFromZero(Extended x) {
  const ExtendedBits bits = BitsOf(x);
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  if (bits.significand == ~std::uint64_t{0})  // the top of a binade
    return FromBits(kIntegerBit, static_cast<std::uint16_t>(bits.sign_and_exponent + 1));
  // A denormal reaching the integer bit is the smallest normal.
  const std::uint64_t significand = bits.significand + 1;
  const bool becomes_normal =
      (bits.sign_and_exponent & 0x7FFF) == 0 && (significand & kIntegerBit) != 0;
  return FromBits(significand,
                  static_cast<std::uint16_t>(bits.sign_and_exponent + (becomes_normal ? 1 : 0)));
}

// Every 64-bit integer is exact in the format.
inline Extended FromUnsigned(std::uint64_t n) {
#ifdef BILAN_EXTENDED_IN_SOFTWARE
  return SoftExtended::FromUnsigned(n);
#else
  return static_cast<Extended>(n);
#endif
}

inline bool IsNegativeBits(Extended x) { return (BitsOf(x).sign_and_exponent & 0x8000) != 0; }

}  // namespace bilan::testing
