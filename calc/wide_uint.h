#pragma once
// Unsigned 128-bit arithmetic for the double-width products and quotients of
// 64-bit significands. 64-bit compilers have a 128-bit integer type and it is
// used as it is; 32-bit targets (ARM, PCs) have none, and U128 is then
// PortableU128, two 64-bit halves with the same operators and results.
// Defining BILAN_PORTABLE_U128 chooses PortableU128 everywhere, so that a
// 64-bit machine can run the whole suite on it too.

#include <bit>
#include <cstdint>

namespace bilan {

class PortableU128 {
 public:
  constexpr PortableU128() = default;
  // Implicit, as the built-in type converts from smaller integers.
  constexpr PortableU128(std::uint64_t low) : low_(low) {}  // NOLINT
  static constexpr PortableU128 FromHalves(std::uint64_t high, std::uint64_t low) {
    PortableU128 v;
    v.high_ = high;
    v.low_ = low;
    return v;
  }

  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }
  explicit constexpr operator std::uint64_t() const { return low_; }
  explicit constexpr operator bool() const { return (high_ | low_) != 0; }

  // Shift counts from 0 to 127, as for the built-in type.
  friend constexpr PortableU128 operator<<(PortableU128 v, unsigned n) {
    if (n == 0) return v;
    if (n >= 64) return FromHalves(v.low_ << (n - 64), 0);
    return FromHalves((v.high_ << n) | (v.low_ >> (64 - n)), v.low_ << n);
  }
  friend constexpr PortableU128 operator>>(PortableU128 v, unsigned n) {
    if (n == 0) return v;
    if (n >= 64) return FromHalves(0, v.high_ >> (n - 64));
    return FromHalves(v.high_ >> n, (v.low_ >> n) | (v.high_ << (64 - n)));
  }
  friend constexpr PortableU128 operator&(PortableU128 a, PortableU128 b) {
    return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr PortableU128 operator|(PortableU128 a, PortableU128 b) {
    return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
  }
  // Modulo 2^128, as for the built-in type.
  friend constexpr PortableU128 operator+(PortableU128 a, PortableU128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr PortableU128 operator-(PortableU128 a, PortableU128 b) {
    return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
  }
  friend constexpr bool operator==(PortableU128 a, PortableU128 b) = default;
  friend constexpr bool operator<(PortableU128 a, PortableU128 b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(PortableU128 a, PortableU128 b) { return b < a; }
  friend constexpr bool operator<=(PortableU128 a, PortableU128 b) { return !(b < a); }
  friend constexpr bool operator>=(PortableU128 a, PortableU128 b) { return !(a < b); }
  constexpr PortableU128& operator<<=(unsigned n) { return *this = *this << n; }
  constexpr PortableU128& operator>>=(unsigned n) { return *this = *this >> n; }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

// a × b in full, from four products of 32-bit halves.
constexpr PortableU128 PortableMultiplyWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column with the carry out of the low one; below 3 × 2^32.
  const std::uint64_t middle =
      (low_low >> 32) + (high_low & 0xFFFFFFFFu) + (low_high & 0xFFFFFFFFu);
  return PortableU128::FromHalves(high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
                                  (middle << 32) | (low_low & 0xFFFFFFFFu));
}

// n / divisor and its remainder where the quotient fits in 64 bits, that is
// n.High() < divisor: long division in base 2^32 on the normalised divisor,
// each quotient digit estimated from the top two digits and corrected at most
// twice.
constexpr std::uint64_t PortableDivideWide(PortableU128 n, std::uint64_t divisor,
                                           std::uint64_t& remainder) {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int shift = std::countl_zero(divisor);
  divisor <<= shift;
  const std::uint64_t high =
      shift == 0 ? n.High() : (n.High() << shift) | (n.Low() >> (64 - shift));
  const std::uint64_t low = n.Low() << shift;
  const std::uint64_t divisor_high = divisor >> 32, divisor_low = divisor & 0xFFFFFFFFu;
  const std::uint64_t low_high = low >> 32, low_low = low & 0xFFFFFFFFu;

  // One digit of the quotient: (top:next) / divisor, where top < divisor.
  auto digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& rest) {
    std::uint64_t q = top / divisor_high;
    std::uint64_t r = top - q * divisor_high;
    while (q >= kBase || q * divisor_low > ((r << 32) | next)) {
      --q;
      r += divisor_high;
      if (r >= kBase) break;
    }
    rest = ((top << 32) | next) - q * divisor;  // wraps to the exact remainder
    return q;
  };
  std::uint64_t middle = 0;
  const std::uint64_t q_high = digit(high, low_high, middle);
  const std::uint64_t q_low = digit(middle, low_low, remainder);
  remainder >>= shift;
  return (q_high << 32) | q_low;
}

#if defined(__SIZEOF_INT128__) && !defined(BILAN_PORTABLE_U128)
using U128 = unsigned __int128;

inline U128 MultiplyWide(std::uint64_t a, std::uint64_t b) { return U128{a} * b; }

inline std::uint64_t DivideWide(U128 n, std::uint64_t divisor, std::uint64_t& remainder) {
#if defined(__x86_64__)
  // One divq: the compiler's own 128-bit division cannot know the quotient fits.
  std::uint64_t quotient;
  asm("divq %4"
      : "=a"(quotient), "=d"(remainder)
      : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)),
        "rm"(divisor));
  return quotient;
#else
  remainder = static_cast<std::uint64_t>(n % divisor);
  return static_cast<std::uint64_t>(n / divisor);
#endif
}
#else
using U128 = PortableU128;

inline U128 MultiplyWide(std::uint64_t a, std::uint64_t b) { return PortableMultiplyWide(a, b); }

inline std::uint64_t DivideWide(U128 n, std::uint64_t divisor, std::uint64_t& remainder) {
  return PortableDivideWide(n, divisor, remainder);
}
#endif

// The position of the highest set bit counted from the top; v must not be 0.
inline int CountLeadingZeros(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

}  // namespace bilan
