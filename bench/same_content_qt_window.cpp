// The second yardstick of the start-up benchmark: what a Qt programmer would
// write to show the same content as bilan's main window, by hand and with
// Qt's ordinary widgets. A fixed 914 x 449 window titled "Calcul" at (244, 172)
// with the application icon, filled with the palette's highlight colour; 10
// captions as QLabels sized to their text, 12 outlined rectangles painted by
// the window, the four JPEG pictures as QLabels, 6 line edits and 2 push
// buttons, at the places and sizes of bilan's window definition (in creation
// order, which is also the tab order). The fonts are requested exactly as
// bilan requests them (face name, pixel size and weight), the caption face
// registered from the resources when the build embedded it.
//
// The pictures go through Qt's own image reader (QPixmap from a resource),
// not libjpeg directly: that is how a Qt program shows a picture, and the
// reader decodes the whole picture at its full size, as bilan does.

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace {

QFont PixelFont(const char* face, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(face));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The colour the window gives bilan's desktop-coloured text.
const QColor kFieldText(58, 110, 165);

struct Rectangle {
  QRect bounds;
  bool black;  // a black fill; the others are filled with the desktop colour
};

class Window : public QWidget {
 public:
  Window() {
    setWindowTitle(QStringLiteral("Calcul"));
    setFixedSize(914, 449);
    move(244, 172);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    static const Rectangle rectangles[] = {
        {{64, 128, 1, 41}, false},  {{576, 128, 1, 49}, false}, {{64, 264, 729, 16}, true},
        {{64, 168, 729, 9}, true},  {{256, 128, 1, 41}, false}, {{792, 128, 1, 41}, false},
        {{64, 128, 729, 16}, true}, {{64, 304, 729, 9}, true},  {{64, 272, 1, 41}, false},
        {{264, 272, 1, 41}, false}, {{560, 264, 1, 41}, false}, {{792, 272, 1, 41}, false},
    };
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    painter.setPen(Qt::black);
    for (const Rectangle& r : rectangles) {
      painter.setBrush(r.black ? QColor(Qt::black) : kFieldText);
      painter.drawRect(r.bounds.adjusted(0, 0, -1, -1));
    }
  }
};

void AddPicture(QWidget* window, const QRect& bounds, const char* file) {
  auto* picture = new QLabel(window);
  picture->setGeometry(bounds);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture->setPixmap(QPixmap(QStringLiteral(":/pictures/") + QString::fromLatin1(file)));
}

// A caption takes the size of its text, as bilan's captions do.
void AddCaption(QWidget* window, const QPoint& place, const QString& text, const QFont& font,
                const QColor& color) {
  auto* caption = new QLabel(text, window);
  caption->setFont(font);
  caption->move(place);
  caption->adjustSize();
  QPalette colors = caption->palette();
  colors.setColor(QPalette::WindowText, color);
  caption->setPalette(colors);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.png")));
  // Present only when the build found the caption face; font matching
  // substitutes another face otherwise.
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Orbitron_700Bold.ttf"));

  Window window;
  const QPalette& palette = window.palette();
  const QColor light = palette.color(QPalette::HighlightedText);

  AddPicture(&window, {0, 0, 921, 89}, "top_band.jpg");
  AddPicture(&window, {8, 376, 905, 73}, "bottom_band.jpg");

  const QFont caption = PixelFont("Orbitron", 16, true);
  const struct {
    QPoint place;
    const char* text;
  } captions[] = {
      {{80, 144}, "Production W/H"},
      {{608, 144}, "Production nette"},
      {{272, 144}, "Consommation des pompes W/H"},
      {{80, 280}, "Production par jour"},
      {{336, 280}, "Production par an"},
      {{568, 280}, "conversion en megawatt"},
  };
  for (const auto& c : captions) {
    AddCaption(&window, c.place, QString::fromUtf8(c.text), caption, light);
  }
  const QFont note = PixelFont("MS Sans Serif", 11);
  const QColor note_color = palette.color(QPalette::WindowText);
  AddCaption(&window, {120, 184}, QStringLiteral("Champ à renseigner "), note, note_color);
  AddCaption(&window, {352, 184}, QStringLiteral("Champ à renseigner "), note, note_color);
  const QFont star = PixelFont("MS Sans Serif", 19);
  AddCaption(&window, {104, 184}, QStringLiteral("*"), star, Qt::red);
  AddCaption(&window, {336, 184}, QStringLiteral("*"), star, Qt::red);

  AddPicture(&window, {128, 80, 601, 33}, "title_banner.jpg");
  AddPicture(&window, {856, 0, 57, 89}, "tank.jpg");

  const QFont field = PixelFont("MS Sans Serif", 32);
  const struct {
    QRect bounds;
    bool input;
  } fields[] = {
      {{104, 200, 98, 44}, true},  {{336, 200, 121, 44}, true},  {{608, 200, 121, 44}, false},
      {{96, 328, 121, 44}, false}, {{320, 328, 185, 44}, false}, {{584, 328, 185, 44}, false},
  };
  for (int i = 0; i < 6; ++i) {
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(fields[i].bounds);
    edit->setFont(field);
    if (i < 3) edit->setMaxLength(10);
    if (!fields[i].input) edit->setText(QStringLiteral("0,0"));
    QPalette colors = edit->palette();
    colors.setColor(QPalette::Base, fields[i].input ? QColor(Qt::yellow) : light);
    colors.setColor(QPalette::Text, i < 3 ? kFieldText : palette.color(QPalette::Text));
    edit->setPalette(colors);
  }

  auto* equals = new QPushButton(QStringLiteral("="), &window);
  equals->setGeometry(808, 200, 73, 49);
  equals->setFont(PixelFont("MS Sans Serif", 43));
  auto* clear = new QPushButton(QStringLiteral("C"), &window);
  clear->setGeometry(832, 368, 73, 49);
  clear->setFont(field);

  window.show();
  return app.exec();
}
