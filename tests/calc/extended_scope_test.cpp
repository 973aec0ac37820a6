// The conversions and the calculation compute with rounding to nearest and a
// 64-bit significand whatever the caller has set, and hand the caller's
// floating-point settings back untouched, with no flag of their own left set.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <string>

#include "calc/decimal_text.h"
#include "calc/energy_balance.h"
#include "extended_test_util.h"
#include "platform/runtime/errors.h"
#include "recording_fields.h"
#include "scoped_decimal_mark.h"

namespace bilan {
namespace {

using testing::BitsText;
using testing::FromLiteral;
using testing::ScopedDecimalMark;

// The caller's settings the calculation must neither use nor disturb, in the
// x87 control and status word layout. On the x87 unit, the control word itself
// (precision, rounding, exception masks) and the status flags. The software
// arithmetic has no precision control or trap masks: there the settings that
// could leak in are the hardware rounding mode (rounding bits 10-11 of the
// words below, which the software must ignore) and the thread's sticky flags
// (same bit positions). Every test below runs on both.
#ifndef BILAN_EXTENDED_IN_SOFTWARE
std::uint16_t ControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

std::uint16_t StatusFlags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status & 0x3F;
}

void LoadControlWord(std::uint16_t control) {
  asm volatile("fldcw %0" : : "m"(control) : "memory");
}

void SaveFlags() {}
void RestoreFlags() {}
// The x87 division by zero raises a flag of the unit, which fetestexcept sees.
constexpr int kUnitDivideByZero = FE_DIVBYZERO;
#else
std::uint16_t ControlWord() {
  const int mode = std::fegetround();
  const int bits = mode == FE_DOWNWARD ? 1 : mode == FE_UPWARD ? 2 : mode == FE_TOWARDZERO ? 3 : 0;
  return static_cast<std::uint16_t>(bits << 10);
}

std::uint16_t StatusFlags() { return SoftFlagsOfThread() & 0x3F; }

void LoadControlWord(std::uint16_t control) {
  constexpr int kModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  std::fesetround(kModes[(control >> 10) & 3]);
}

SoftFlags saved_flags = 0;
void SaveFlags() {
  saved_flags = SoftFlagsOfThread();
  ClearSoftFlags();
}
void RestoreFlags() { SoftFlagsOfThread() = saved_flags; }
// The software division by zero raises only its own flag.
constexpr int kUnitDivideByZero = 0;
#endif
// Bit 2 of the status word.
constexpr std::uint16_t kDivideByZeroStatus = 0x04;

// Installs a control word for one test and restores the process's environment.
class ForeignEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fegetenv(&saved_);
    SaveFlags();
  }
  void TearDown() override {
    std::fesetenv(&saved_);
    RestoreFlags();
  }

 private:
  std::fenv_t saved_;
};

// 53-bit precision (bits 8-9 = 10) and rounding up (bits 10-11 = 10), all
// exceptions masked: every rounded operation would differ if it ran there.
constexpr std::uint16_t kDoubleRoundingUp = 0x0A7F;
// The control word of the original environment: overflow, division by zero
// and invalid operation unmasked, 64-bit, to nearest.
constexpr std::uint16_t kTrapping = 0x1332;

struct Sample {
  const char* text;
  const char* written;
};

// Texts whose reading and writing round at some step.
const Sample kSamples[] = {
    {"0,1", "0,1"},
    {"0,3333333333333333333", "0,333333333333333"},
    {"2,5E-4940", "0"},
    {"1,18973149535723E4932", "1,18973149535723E4932"},
    {"12345678901234567890123", "1,23456789012346E22"},
    {"9,99999999999999E-5", "9,99999999999999E-5"},
};

TEST_F(ForeignEnvironment, ConversionsIgnoreTheCallersPrecisionAndRounding) {
  ScopedDecimalMark mark(',');
  // Values read in the process's own environment, as references.
  Extended expected[std::size(kSamples)];
  for (std::size_t i = 0; i < std::size(kSamples); ++i) expected[i] = ReadDecimal(kSamples[i].text);
  const Extended third = FromLiteral(1.0L / 3);
  std::feclearexcept(FE_ALL_EXCEPT);

  for (const std::uint16_t control : {kDoubleRoundingUp, kTrapping}) {
    LoadControlWord(control);
    const std::uint16_t installed = ControlWord();  // bit 6 always reads as 1
    for (std::size_t i = 0; i < std::size(kSamples); ++i) {
      const Extended value = ReadDecimal(kSamples[i].text);
      const std::string written = WriteDecimal(value);
      const DecimalForm form = MakeDecimalForm(third, 18);
      const Extended scaled = ScaleByPowerOfTen(FromInteger(3), -1);
      EXPECT_EQ(ControlWord(), installed);
      EXPECT_EQ(StatusFlags(), 0) << kSamples[i].text;
      EXPECT_EQ(BitsText(value), BitsText(expected[i])) << kSamples[i].text;
      EXPECT_EQ(written, kSamples[i].written);
      EXPECT_STREQ(form.DigitString, "333333333333333333");
      EXPECT_EQ(BitsText(scaled), BitsText(FromLiteral(0.3L)));  // 3 / 10, rounded once to nearest
    }
    // A rejected overflow raises nothing either, and never traps.
    Extended untouched = FromInteger(5);
    EXPECT_FALSE(TryReadDecimal("9E4932", untouched));
    EXPECT_FALSE(TryReadDecimal("1" + std::string(5000, '0'), untouched));
    EXPECT_EQ(ControlWord(), installed);
    EXPECT_EQ(StatusFlags(), 0);
    LoadControlWord(0x037F);
  }
}

// Flags raised before the call, by Extended arithmetic or by the double
// raised after it, and the conversions add none.
TEST_F(ForeignEnvironment, FlagsTheCallerHadSurvive) {
  ScopedDecimalMark mark(',');
  const Extended two_thirds = FromLiteral(2.0L / 3);
  std::feclearexcept(FE_ALL_EXCEPT);
  const Extended zero = ReadDecimal("0");                 // not a constant the compiler could fold
  EXPECT_TRUE(IsInfinite(Divide(FromInteger(1), zero)));  // an Extended division: its own flag
  ASSERT_EQ(StatusFlags(), kDivideByZeroStatus);
  volatile double tiny = 1e-300;
  volatile double underflowed = tiny * tiny;  // a double multiplication: underflow, inexact
  (void)underflowed;
  // On 32-bit x86 without SSE arithmetic the double multiplication ran on the
  // x87 unit too, and its flags are in the same status word.
#if defined(__i386__) && !defined(__SSE2_MATH__) && !defined(BILAN_EXTENDED_IN_SOFTWARE)
  const std::uint16_t before = kDivideByZeroStatus | 0x10 | 0x20;  // underflow, inexact
#else
  const std::uint16_t before = kDivideByZeroStatus;
#endif
  LoadControlWord(kDoubleRoundingUp);
  const std::uint16_t installed = ControlWord();
  EXPECT_EQ(BitsText(ReadDecimal("0,1")), BitsText(FromLiteral(0.1L)));
  EXPECT_EQ(WriteDecimal(two_thirds), "0,666666666666667");
  Extended untouched = FromInteger(5);
  EXPECT_FALSE(TryReadDecimal("9E4932", untouched));
  EXPECT_EQ(ControlWord(), installed);
  EXPECT_EQ(StatusFlags(), before);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), kUnitDivideByZero | FE_UNDERFLOW | FE_INEXACT);
}

TEST_F(ForeignEnvironment, CalculationIgnoresTheCallersSettings) {
  ScopedDecimalMark mark(',');
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const std::uint16_t control : {kDoubleRoundingUp, kTrapping}) {
    LoadControlWord(control);
    const std::uint16_t installed = ControlWord();
    testing::RecordingFields fields;
    fields.edit[0].Preset("10");
    fields.edit[1].Preset("1E-14");
    EnergyBalance(fields.Set());
    EXPECT_EQ(fields.Written(),
              (std::vector<std::string>{"9,99999999999999", "240", "87600", "0,0876"}));
    // The overflow of a stage is an error, not a trap, and leaves no flag.
    testing::RecordingFields huge;
    huge.edit[0].Preset("1E4931");
    huge.edit[1].Preset("0");
    EXPECT_THROW(EnergyBalance(huge.Set()), EOverflow);
    EXPECT_EQ(ControlWord(), installed);
    EXPECT_EQ(StatusFlags(), 0);
    LoadControlWord(0x037F);
  }
}

}  // namespace
}  // namespace bilan
