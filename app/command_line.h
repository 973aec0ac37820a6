#pragma once
// The two questions every Linux program answers without starting: "--help"
// and "--version". Everything else on the command line is left to the start
// show command (ShowCommandFromArguments) or ignored.

#include <QStringList>
#include <optional>
#include <string>

namespace bilan {

// The French text to print on standard output instead of starting, for the
// first "--help" or "--version" among `arguments` (the program's own, without
// its name); nothing otherwise. `program` is the program file's name.
std::optional<std::string> InformationRequested(const QStringList& arguments,
                                                const std::string& program);

}  // namespace bilan
