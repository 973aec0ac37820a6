/*
 * Builds the French text that "--help" or "--version" prints instead of starting the program; the
 * first of these two options in the arguments wins, and every other argument is passed over.
 */
#include "app/command_line.h"

namespace bilan {

std::optional<std::string> InformationRequested(const QStringList& arguments,
                                                const std::string& program) {
  for (const QString& argument : arguments) {
    // BILAN_VERSION must expand to a string literal, because the compiler joins it to " " before
    // it is added to `program`.
    if (argument == QLatin1String("--version")) return program + " " BILAN_VERSION "\n";
    if (argument == QLatin1String("--help")) {
      return "Usage : " + program +
             " [--maximized | --minimized]\n"
             "Calcule le bilan \u00e9nerg\u00e9tique d'une installation de production "
             "\u00e9lectrique avec pompes :\n"
             "la production nette, la production par jour, par an et en m\u00e9gawatts.\n"
             "\n"
             "Options :\n"
             "  --maximized  ouvre la fen\u00eatre agrandie\n"
             "  --minimized  ouvre le programme r\u00e9duit dans la barre des t\u00e2ches\n"
             "  --help       affiche cette aide et quitte\n"
             "  --version    affiche la version et quitte\n";
    }
  }
  // Neither option was given, so the caller goes on to start normally.
  return std::nullopt;
}

}  // namespace bilan
