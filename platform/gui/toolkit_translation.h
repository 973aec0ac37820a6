#pragma once
// Qt's own texts (a field's context menu, the names of keys, standard dialog
// texts) in the user's language: Qt ships them in its "qtbase" catalogue,
// which is not loaded unless a program asks. The program's own texts are
// French, fixed and never translated; only the toolkit's follow the locale.

class QCoreApplication;

namespace bilan {

// Loads the qtbase catalogue for the user's locale (QLocale(), from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG) from Qt's translation folder and
// installs it on `application`, which owns it. Returns false when there is
// no catalogue for that language (English needs none): Qt's English texts
// stay.
bool InstallToolkitTranslation(QCoreApplication& application);

}  // namespace bilan
