// Qt's own texts follow the user's language through the program's real start:
// the standard context menu of a field, in French under a French locale and in
// English under an English one, while the program's own texts (the error box's
// OK button included) stay as they are.
//
// Usage: app_toolkit_language_test fr|en, run under LC_ALL of that language.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/program_entry.h"

namespace {

// The menu texts without their accelerator marks and shortcuts.
QStringList MenuTexts(QLineEdit& edit) {
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  }
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  const QString language = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const QStringList expected =
      language == QLatin1String("fr")
          ? QStringList{"Annuler",   "R\u00e9tablir",         "Couper", "Copier", "Coller",
                        "Supprimer", "Tout s\u00e9lectionner"}
          : QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
  QStringList menu;
  QString ok;
  char* program[] = {argv[0], nullptr};
  const int status = bilan::RunApplication(1, program, [&] {
    QLineEdit edit;
    edit.setText(QStringLiteral("12,5"));
    menu = MenuTexts(edit);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("bilan"), QStringLiteral("x"),
                    QMessageBox::Ok);
    ok = box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&'));
  });
  std::printf("menu: %s\nOK button: %s\n", qPrintable(menu.join(QStringLiteral(", "))),
              qPrintable(ok));
  if (status != 0 || menu != expected || ok != QLatin1String("OK")) {
    std::printf("FAIL: expected menu %s, OK button OK, status 0 (got %d)\n",
                qPrintable(expected.join(QStringLiteral(", "))), status);
    return 1;
  }
  std::printf("PASS\n");
  return 0;
}
