// The process's floating-point environment after start-up.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>

#include "platform/runtime/float_env.h"

namespace bilan {
namespace {

// What every machine has: the rounding mode, the exception flags and the trap
// enables of the hardware unit that computes double (SSE on x86-64, the FPU on
// ARM). The software extended arithmetic ignores all three, but Qt and the C
// library do not.
TEST(FloatingPointEnvironment, MaskedRoundToNearest) {
  std::fenv_t saved;
  std::fegetenv(&saved);
  // Start from something else: rounding down, a flag raised, and traps
  // enabled where the unit has them (ARM cores often have none: then
  // feenableexcept fails and there is nothing to undo).
  std::fesetround(FE_DOWNWARD);
  volatile double one = 1;
  volatile double third = one / 3;  // raises inexact
  (void)third;
  // Where the unit has no trap enables at all (RISC-V), the C library says so
  // at compile time and its trap functions are stubs that always fail.
#ifndef __stub_feenableexcept
  const bool traps_enabled = feenableexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) != -1;
#endif

  InitFloatingPointEnvironment();

  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
#ifndef __stub_feenableexcept
  EXPECT_EQ(fegetexcept(), 0) << "traps were enabled: " << traps_enabled;
#endif
  // 1/3 in double, rounded to nearest: the folded constant is.
  // Stored first: on 32-bit x86 double arithmetic runs on the x87 unit, whose
  // registers keep 64 bits until the value is stored as a double.
  volatile double x = one / 3;
  EXPECT_EQ(x, 1.0 / 3);
  volatile double negative = -one / 3;
  EXPECT_EQ(negative, -(1.0 / 3));
  std::fesetenv(&saved);
}

// Only the x87 unit has a precision control and its own control word; it is
// there on every x86 build, whichever backend computes Extended, and long
// double arithmetic uses it. The test above is its counterpart elsewhere.
#if defined(__x86_64__) || defined(__i386__)
TEST(FloatingPointEnvironment, X87ControlWordMaskedRoundToNearestSixtyFourBits) {
  std::fenv_t saved;
  std::fegetenv(&saved);
  // Start from something else: 53-bit precision, rounding down, and a flag
  // raised; then overflow, division by zero and invalid operation unmasked.
  const std::uint16_t foreign = 0x067F;
  asm volatile("fldcw %0" : : "m"(foreign) : "memory");
  volatile long double one = 1;
  volatile long double third = one / 3;  // raises inexact
  (void)third;
  const std::uint16_t trapping = 0x0672;
  asm volatile("fldcw %0" : : "m"(trapping) : "memory");

  InitFloatingPointEnvironment();

  std::uint16_t control, status;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  EXPECT_EQ(control & 0x0F3F, 0x033F) << std::hex << control;
  EXPECT_EQ(status & 0x3F, 0) << std::hex << status;
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  // 1/3 rounded to 64 bits, to nearest.
  volatile long double x = one / 3;
  constexpr long double kThird = 1.0L / 3;  // folded by the compiler: 64 bits, to nearest
  EXPECT_EQ(x, kThird);
  EXPECT_EQ(-one / 3, -kThird);
  std::fesetenv(&saved);
}
#endif

}  // namespace
}  // namespace bilan
