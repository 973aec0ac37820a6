// bilan-calcul of two builds (this machine's and the arm64 one, run under
// qemu) on the same generated argument pairs, in the French and the C locale:
// standard output, standard error and exit status must be byte-identical.
//
//   cli_compare REFERENCE_PROGRAM OTHER_PROGRAM PAIRS [SEED]
//
// The pairs come from a fixed seed, so a run is repeatable; they cover
// integers, 16 to 20 significant digits, ties of the 15-digit output and of
// the 64-bit significand, the overflow and denormal boundaries, exponents
// around +-300, negatives and rejected texts. Prints each difference and a
// closing "N passed, N failed" line (one pair in one locale is one case).

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace {

using bilan::testing::ProgramRun;
using bilan::testing::RunProgram;

// 'M' stands for the decimal mark; each locale's run replaces it.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  std::string Next() {
    switch (Below(12)) {
      case 0:
        return Integer();
      case 1:
        return Sign() + LongDecimal();
      case 2:
        return LongDecimal() + "E" + std::to_string(Between(-20, 20));
      case 3:
        return FifteenDigitTie();
      case 4:
        return SignificandTie();
      case 5:
        return Sign() + Pick(kLargest) + Pick(kTails) + "E" + std::to_string(Between(4928, 4933));
      case 6:
        return Sign() + Pick(kSmallest) + Pick(kTails) + "E" +
               std::to_string(Between(-4952, -4927));
      case 7:
        return Sign() + Digits(1 + Below(4)) + "M" + Digits(Below(6)) + "E" +
               std::to_string(Between(-310, 310));
      case 8:
        return Rejected();
      case 9:
        return Sign() + Digits(1 + Below(3)) + "E" + std::to_string(Between(-5000, 5000));
      case 10:
        return Spaces() + Sign() + Digits(1 + Below(8)) + "M" + Digits(Below(8)) + Spaces();
      default:
        return Digits(1 + Below(6)) + "M" + Digits(1 + Below(3));
    }
  }

 private:
  static constexpr const char* kLargest[] = {"1M18973149535723176502",
                                             "1M189731495357231765",
                                             "1M1897314953572317",
                                             "1M18973149535723",
                                             "1",
                                             "9",
                                             "5M9486574767861588"};
  static constexpr const char* kSmallest[] = {
      "3M36210314311209350626", "3M6451995318824746025", "1", "7M2",
      "1M8225997659412373",     "3M3621031431120935"};
  static constexpr const char* kTails[] = {"", "0", "1", "49", "5", "51", "9"};

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  template <std::size_t N>
  std::string Pick(const char* const (&list)[N]) {
    return list[Below(N)];
  }
  std::string Sign() { return Below(4) == 0 ? "-" : Below(8) == 0 ? "+" : ""; }
  std::string Spaces() { return std::string(Below(5) == 0 ? 1 + Below(3) : 0, ' '); }
  std::string Digits(int count) {
    std::string d;
    for (int i = 0; i < count; ++i) d += static_cast<char>('0' + Below(10));
    return d;
  }
  std::string Integer() {
    const int length = 1 + Below(20);
    std::string d(1, static_cast<char>('1' + Below(9)));
    return Sign() + d + Digits(length - 1);
  }
  // 16 to 20 significant digits, the mark anywhere among them.
  std::string LongDecimal() {
    const int count = 16 + Below(5);
    const std::string d = std::string(1, static_cast<char>('1' + Below(9))) + Digits(count - 1);
    const int point = Below(count + 1);
    return d.substr(0, point) + "M" + d.substr(point);
  }
  // 15 digits then a 5: halfway for the 15-digit output, once read.
  std::string FifteenDigitTie() {
    const std::string d = std::string(1, static_cast<char>('1' + Below(9))) + Digits(14) + "5" +
                          std::string(Below(3), '0');
    const int point = 1 + Below(15);
    return Sign() + d.substr(0, point) + "M" + d.substr(point) +
           (Below(2) ? "E" + std::to_string(Between(-30, 30)) : "");
  }
  // 2^64 + odd and 2^65 + odd: halfway or close to it between two 64-bit significands.
  std::string SignificandTie() {
    static const unsigned __int128 kTwo64 = static_cast<unsigned __int128>(1) << 64;
    const unsigned __int128 n = (Below(2) ? kTwo64 : kTwo64 * 2) + (2 * Below(8) + 1);
    std::string d;
    for (unsigned __int128 v = n; v != 0; v /= 10)
      d.insert(d.begin(), static_cast<char>('0' + v % 10));
    return Sign() + d + (Below(2) ? "" : "E" + std::to_string(Between(-40, 40)));
  }
  std::string Rejected() {
    static const char* const kTexts[] = {
        "",          " ",    "M",      "-",         "+M",  "1E",   "1E+",    "E5",
        "--1",       "1 2",  "1M2M3",  "INF",       "NAN", "abc",  "1e5000", "1E-5000",
        "1\xC3\xA9", "0x10", "1E4932", "12M5E4999", "\t1", "1_000"};
    std::string text = kTexts[Below(std::size(kTexts))];
    if (Below(3) == 0) text = Digits(1 + Below(3)) + (Below(2) ? "." : ",") + Digits(1 + Below(3));
    return text;
  }

  std::mt19937_64 random_;
};

std::string WithMark(std::string text, char mark) {
  for (char& c : text)
    if (c == 'M') c = mark;
  return text;
}

std::string Quoted(const std::string& text) {
  std::string q = "\"";
  for (const unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    } else {
      q += static_cast<char>(c);
    }
  }
  return q + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: cli_compare REFERENCE_PROGRAM OTHER_PROGRAM PAIRS [SEED]\n");
    return 2;
  }
  const std::string reference = argv[1], other = argv[2];
  const int pairs = std::atoi(argv[3]);
  const std::uint64_t seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 20261213;

  struct Case {
    std::string production, consumption;
  };
  std::vector<Case> cases;
  Generator generator(seed);
  for (int i = 0; i < pairs; ++i) {
    std::string production = generator.Next();
    cases.push_back({production, generator.Next()});
  }
  struct Locale {
    const char* environment;
    char mark;
  };
  const Locale locales[] = {{"LC_ALL=fr_FR.UTF-8", ','}, {"LC_ALL=C", '.'}};

  std::atomic<std::size_t> next{0};
  std::atomic<int> passed{0}, failed{0}, succeeded_runs{0};
  std::mutex print;
  auto work = [&] {
    for (std::size_t i; (i = next++) < cases.size();) {
      for (const Locale& locale : locales) {
        const std::vector<std::string> arguments = {WithMark(cases[i].production, locale.mark),
                                                    WithMark(cases[i].consumption, locale.mark)};
        const std::vector<std::string> environment = {locale.environment, "PATH=/usr/bin:/bin"};
        const ProgramRun a = RunProgram(reference, arguments, environment);
        const ProgramRun b = RunProgram(other, arguments, environment);
        if (a.exit_status == b.exit_status && a.out == b.out && a.err == b.err) {
          ++passed;
          if (a.exit_status == 0) ++succeeded_runs;
          continue;
        }
        ++failed;
        const std::lock_guard<std::mutex> lock(print);
        std::printf("DIFFERS %s %s %s\n  reference: %d %s %s\n  other:     %d %s %s\n",
                    locale.environment, Quoted(arguments[0]).c_str(), Quoted(arguments[1]).c_str(),
                    a.exit_status, Quoted(a.out).c_str(), Quoted(a.err).c_str(), b.exit_status,
                    Quoted(b.out).c_str(), Quoted(b.err).c_str());
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < 2; ++t) workers.emplace_back(work);
  for (auto& w : workers) w.join();
  // A generator that only made rejected texts would compare error messages alone.
  std::printf("%d pairs x 2 locales, seed %llu; %d of the runs computed the four results\n", pairs,
              static_cast<unsigned long long>(seed), succeeded_runs.load());
  std::printf("%d passed, %d failed\n", passed.load(), failed.load());
  return failed == 0 && pairs > 0 ? 0 : 1;
}
