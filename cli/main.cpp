// bilan-calcul PRODUCTION CONSOMMATION: the energy balance of the window, for
// scripts. Takes the two texts exactly as given, the decimal mark from the
// user's locale, prints each result text on its own line as soon as it is
// written, and reports a failure on standard error like the window's error box.
//
// Exit status: 0 after the four results, 1 after an error, 2 for a wrong
// number of arguments. "--help" and "--version" alone answer on standard
// output with status 0.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "calc/energy_balance.h"
#include "calc/fields.h"
#include "platform/runtime/decimal_mark.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/float_env.h"

namespace {

constexpr char kUsage[] =
    "Usage : bilan-calcul PRODUCTION CONSOMMATION\n"
    "Calcule la production nette, la production par jour, par an et en "
    "m\u00e9gawatts\n"
    "\u00e0 partir de la production et de la consommation des pompes en W/H, "
    "\u00e9crites\n"
    "avec le s\u00e9parateur d\u00e9cimal de la langue de l'utilisateur.\n";

constexpr char kOptions[] =
    "\n"
    "Options :\n"
    "  --help     affiche cette aide et quitte\n"
    "  --version  affiche la version et quitte\n";

constexpr char kVersion[] = "bilan-calcul " BILAN_VERSION "\n";

// Thrown when standard output cannot take a result line.
class OutputError : public bilan::Exception {
 public:
  OutputError() : Exception("Impossible d'\u00e9crire le r\u00e9sultat sur la sortie standard") {}
};

// A result field: every text written into it goes out at once as one line.
class ResultLine : public bilan::TextInMemory {
 public:
  void SetText(const std::string& text) override {
    TextInMemory::SetText(text);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw OutputError();
  }
};

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, surrogates or code points past U+10FFFF), 0 if there is none.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// The text as a terminal may show it: control characters (C0, DEL, and the
// C1 range U+0080 to U+009F, which some terminals obey too) and bytes that
// are not well-formed UTF-8 become \xHH, so that a quoted argument cannot
// drive the terminal. The program's own texts are printable UTF-8 and pass
// unchanged, so only what the message quotes is touched.
std::string ForTerminal(std::string_view text) {
  std::string shown;
  const auto escape = [&shown](unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    shown += "\\x";
    shown += kDigits[byte >> 4];
    shown += kDigits[byte & 0xF];
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(text.substr(i));
    const auto lead = static_cast<unsigned char>(text[i]);
    const bool control =
        (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
        (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
    if (length == 0) {
      escape(lead);
      ++i;
    } else if (control) {
      for (size_t k = 0; k < length; ++k) escape(static_cast<unsigned char>(text[i + k]));
      i += length;
    } else {
      shown.append(text.substr(i, length));
      i += length;
    }
  }
  return shown;
}

void PrintError(std::string_view message) {
  std::string shown = bilan::WithClosingPeriod(message);
  // A file or a pipe gets the bytes exactly, for scripts to compare.
  if (isatty(STDERR_FILENO) == 1) shown = ForTerminal(shown);
  shown += '\n';
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 &&
      (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version")) {
    if (std::string_view(argv[1]) == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kOptions, stdout);
    } else {
      std::fputs(kVersion, stdout);
    }
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
  }
  if (argc != 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  bilan::InitFloatingPointEnvironment();
  bilan::InstallUserDefaultLocale();
  bilan::LoadDecimalMark();

  try {
    bilan::TextInMemory production(argv[1]);
    bilan::TextInMemory consumption(argv[2]);
    ResultLine net, daily, yearly, megawatts;
    bilan::EnergyBalance({production, consumption, net, daily, yearly, megawatts});
  } catch (const bilan::Exception& error) {
    PrintError(error.Message());
    return 1;
  } catch (const std::bad_alloc&) {
    PrintError("M\u00e9moire insuffisante");
    return 1;
  } catch (const std::exception& error) {
    PrintError(std::string("Erreur inattendue : ") + error.what());
    return 1;
  }
  return 0;
}
