// The yardstick of the start-up benchmark: what a Qt programmer would write
// for a window with the same kinds of controls as bilan's main window, one
// 920 x 420 window with 6 line edits, 2 push buttons, 7 labels and one
// 900 x 115 picture decoded from one of the program's JPEG files.

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Calcul"));
  window.setFixedSize(920, 420);

  auto* picture = new QLabel;
  picture->setFixedSize(900, 115);
  picture->setPixmap(QPixmap(QStringLiteral(":/bench/top_band.jpg")));

  const char* captions[] = {"Production W/H",    "Consommation des pompes W/H",
                            "Production nette",  "Production par jour",
                            "Production par an", "conversion en megawatt"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(captions[i])), (i / 3) * 2, i % 3);
    auto* edit = new QLineEdit(i < 2 ? QString() : QStringLiteral("0,0"));
    grid->addWidget(edit, (i / 3) * 2 + 1, i % 3);
  }
  grid->addWidget(new QLabel(QStringLiteral("Champ à renseigner ")), 4, 0);
  grid->addWidget(new QPushButton(QStringLiteral("=")), 1, 3);
  grid->addWidget(new QPushButton(QStringLiteral("C")), 3, 3);

  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(picture);
  layout->addLayout(grid);

  window.show();
  return app.exec();
}
