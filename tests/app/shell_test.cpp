// The application shell on Qt's offscreen platform: the title rule, the error
// boxes, the following of locale changes, and the program frame with its
// exit statuses, start show commands and session end.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "app/display_probe.h"
#include "app/program_entry.h"
#include "box_watch.h"
#include "calc/energy_balance.h"
#include "calc/fields.h"
#include "platform/gui/application.h"
#include "platform/gui/error_display.h"
#include "platform/gui/message_box.h"
#include "platform/runtime/decimal_mark.h"
#include "platform/runtime/errors.h"

namespace {

using bilan::TApplication;

// Sets an environment variable for one scope; nullptr unsets it.
class ScopedEnv {
 public:
  // Reads the old value before changing the variable, so the destructor can put it back. name_
  // keeps the caller's pointer; every use here passes a literal or a string that outlives the
  // scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // An empty old_ means the variable was unset, which is not the same as set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the previous value or removes the variable when it had none; scopes close in reverse
  // order, so each variable gets back what it had before the test.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before every test slot; LC_ALL must be set before the locale is installed, and the
  // decimal mark check confirms the locale took effect.
  void initTestCase() {
    // The process starts in the French locale, as the program would.
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    bilan::InstallUserDefaultLocale();
    bilan::LoadDecimalMark();
    QCOMPARE(bilan::DecimalMark, ',');
  }

  // By these rows, the title is the last path component cut at its first dot; a name that is all
  // capitals keeps its first letter and lowers the rest, and a name whose first letter is small is
  // lowered entirely ("bILAN" gives "bilan"). A leading dot or a trailing slash leaves nothing.
  void titleFromProgramFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower-case name") << "/usr/bin/bilan"
                                     << "bilan";
    QTest::newRow("upper-case copy") << "/home/u/BILAN"
                                     << "Bilan";
    QTest::newRow("cut at first dot") << "/tmp/x/Mon.Calcul"
                                      << "Mon";
    QTest::newRow("extension removed") << "/opt/bilan.bin"
                                       << "bilan";
    QTest::newRow("no directory") << "ABC"
                                  << "Abc";
    QTest::newRow("dot in a directory only") << "/a.b/c.d/BILAN"
                                             << "Bilan";
    QTest::newRow("first keeps lower case") << "/x/bILAN"
                                            << "bilan";
    // Case is changed per character, so accented capitals become accented small letters.
    QTest::newRow("accented, by character") << "/x/\u00c9T\u00c9.exe"
                                            << "\u00c9t\u00e9";
    QTest::newRow("leading dot") << "/x/.bilan"
                                 << "";
    QTest::newRow("directory path") << "/x/"
                                    << "";
  }
  void titleFromProgramFile() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(bilan::TitleFromProgramFile(path), title);
  }

  // Only the exact words count and the last one wins: "--max" is no abbreviation, and "-reverse"
  // or "x" change nothing.
  void showCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("show");
    QTest::newRow("none") << QStringList{} << int(bilan::ShowCommand::Normal);
    QTest::newRow("maximised") << QStringList{"--maximized"} << int(bilan::ShowCommand::Maximized);
    QTest::newRow("minimised") << QStringList{"--minimized"} << int(bilan::ShowCommand::Minimized);
    QTest::newRow("others ignored") << QStringList{"-reverse", "x", "--minimized", "--max"}
                                    << int(bilan::ShowCommand::Minimized);
    QTest::newRow("last one counts")
        << QStringList{"--minimized", "--maximized"} << int(bilan::ShowCommand::Maximized);
  }
  void showCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(int, show);
    QCOMPARE(int(bilan::ShowCommandFromArguments(arguments)), show);
  }

  // The resource icon offers only a 128 by 128 size; its pixels, compared premultiplied, equal
  // those Qt reads from the picture file.
  void iconFromResource() {
    const QIcon icon = bilan::LoadApplicationIcon(QString::fromUtf8(bilan::kMainIconResource));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(128, 128)});
    const QImage image = icon.pixmap(128, 128).toImage();
    QVERIFY(image.hasAlphaChannel() || image.depth() == 32);
    // The ready pixels are those of the icon's picture file, as Qt reads it,
    // and loading that file itself gives the same icon.
    const QImage drawn = QImage(QStringLiteral(BILAN_ICON_PICTURE))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!drawn.isNull());
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn);
    const QImage from_file = bilan::LoadApplicationIcon(QStringLiteral(BILAN_ICON_PICTURE))
                                 .pixmap(128, 128)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(from_file, drawn);
    // A missing picture gives the desktop's standard application icon: the
    // theme's, or none at all so that the desktop draws its own.
    const QIcon fallback = bilan::LoadApplicationIcon(":/bilan/no-such-icon.png");
    QVERIFY2(fallback.isNull() || fallback.name() == "application-x-executable",
             qPrintable(fallback.name()));
  }

  // Every error that leaves an operation: the message gets its period by the
  // rule on its last character, in a box captioned with the title.
  void errorBox_data() {
    // By these rows, a period follows a letter, a digit, a question mark, a colon or a closing
    // angle bracket, but not a period, a parenthesis, an exclamation mark or a space; an empty
    // message stays empty.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Erreur"
                            << "Erreur.";
    QTest::newRow("period") << "Fin."
                            << "Fin.";
    QTest::newRow("parenthesis") << "Erreur (x)"
                                 << "Erreur (x)";
    QTest::newRow("question mark") << "Vraiment ?"
                                   << "Vraiment ?.";
    QTest::newRow("digit") << "Code 42"
                           << "Code 42.";
    QTest::newRow("space") << "Erreur "
                           << "Erreur ";
    QTest::newRow("accented letter") << "D\u00e9bordement \u00e9"
                                     << "D\u00e9bordement \u00e9.";
    QTest::newRow("colon") << "Valeur :"
                           << "Valeur :.";
    QTest::newRow("exclamation") << "Non !"
                                 << "Non !";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("markup is text") << "<b>x</b>"
                                    << "<b>x</b>.";
  }
  void errorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // Each row builds its own application, whose title "bilan" becomes the box's caption; BoxWatch
    // records the box that ShowError opens.
    TApplication application("bilan", QIcon());
    BoxWatch watch;
    bilan::ShowError(bilan::Exception(message.toStdString()));
    const SeenBox& box = watch.Seen();
    QVERIFY(box.opened);
    QCOMPARE(box.caption, QString("bilan"));
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    // On failure the message lists the buttons the box had.
    QVERIFY2(box.only_ok, qPrintable(box.buttons.join(',')));
    QCOMPARE(box.modality, Qt::ApplicationModal);
    // Plain text format is why the markup row shows its tags literally.
    QCOMPARE(box.format, Qt::PlainText);
  }

  void errorDisplayEndsWithApplication() {
    std::optional<std::string> captured;
    // SetErrorDisplay returns the display it replaces; that value is put back at the end so later
    // tests see the original.
    const bilan::ErrorDisplay before =
        bilan::SetErrorDisplay([&captured](const bilan::Exception& e) { captured = e.Message(); });
    {
      TApplication application("bilan", QIcon());
      BoxWatch watch;
      bilan::ShowError(bilan::EOverflow());
      QVERIFY(watch.Seen().opened);
      // While the application exists its box display is used, not the lambda.
      QVERIFY(!captured);
    }
    // The display that was there before the application object is back.
    bilan::ShowError(bilan::EOverflow());
    // Once the application is destroyed, the lambda set before it receives the error again.
    QCOMPARE(captured.value_or(""), std::string("D\u00e9bordement en virgule flottante"));
    bilan::SetErrorDisplay(before);
  }

  void applicationErrorText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<qulonglong>("address");
    QTest::addColumn<QString>("text");
    // The address follows the head as eight hexadecimal digits with leading zeros: 0x10 gives
    // 00000010.
    const QString head = "Exception EConvertError dans le module bilan \u00e0 ";
    QTest::newRow("letter") << "Erreur" << 0x4A1B2Cull << head + "004A1B2C.\nErreur.";
    QTest::newRow("period kept") << "Fin." << 0x10ull << head + "00000010.\nFin.";
    // Unlike the error box rule, here a parenthesis and a space also get a period; an empty
    // message stays empty after the newline.
    QTest::newRow("parenthesis gets one") << "(x)" << 0x10ull << head + "00000010.\n(x).";
    QTest::newRow("space gets one") << "x " << 0x10ull << head + "00000010.\nx .";
    QTest::newRow("empty stays") << "" << 0xABCDEFull << head + "00ABCDEF.\n";
    // Only the low 32 bits are shown: 0x7FFF12345678 gives 12345678.
    QTest::newRow("wide address") << "x" << 0x7FFF12345678ull << head + "12345678.\nx.";
  }
  void applicationErrorText() {
    QFETCH(QString, message);
    QFETCH(qulonglong, address);
    QFETCH(QString, text);
    QCOMPARE(bilan::ApplicationErrorText("EConvertError", "bilan", address, message.toStdString()),
             text);
  }

  // Every row names the platforms Qt itself would try, in its order.
  void missingDisplay_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("reason");
    // The "<unset>" marker stands for a variable removed from the environment, as opposed to one
    // set to an empty string.
    const QString unset = "<unset>";
    // No server listens on this path, so a Wayland attempt there always fails.
    const QString nobody = "/nonexistent/bilan-test-socket";
    const QString no_x = "X11 : la variable DISPLAY n'est pas d\u00e9finie";
    const QString no_wayland =
        "Wayland : aucun serveur n'\u00e9coute sur \u00ab /nonexistent/bilan-test-socket \u00bb";
    // By these rows, an offscreen platform needs no display and gives no reason; a list separated
    // by ';' is tried in order, arguments after ':' are ignored, and the reasons of every failing
    // platform are joined by " ; ".
    QTest::newRow("nothing set") << unset << unset << unset << unset << no_x;
    QTest::newRow("xcb, empty DISPLAY") << "xcb"
                                        << "" << nobody << unset << no_x;
    QTest::newRow("xcb with arguments") << "xcb:nograb" << unset << unset << unset << no_x;
    QTest::newRow("nobody on the display")
        << unset << ":987" << unset << unset
        << "X11 : impossible d'ouvrir l'affichage \u00ab :987 \u00bb";
    QTest::newRow("offscreen") << "offscreen" << unset << unset << unset << "";
    QTest::newRow("fallback to offscreen") << "xcb;offscreen" << unset << unset << unset << "";
    QTest::newRow("wayland asked, no server")
        << "wayland" << unset << nobody << unset << no_wayland;
    QTest::newRow("wayland-egl asked, no server")
        << "wayland-egl:arg" << unset << nobody << unset << no_wayland;
    // Without QT_QPA_PLATFORM, WAYLAND_DISPLAY makes Wayland be tried before X11, even in an X11
    // session.
    QTest::newRow("WAYLAND_DISPLAY alone is tried first")
        << unset << unset << nobody << unset << no_wayland + " ; " + no_x;
    QTest::newRow("WAYLAND_DISPLAY wins over an X11 session")
        << unset << unset << nobody << "x11" << no_wayland + " ; " + no_x;
    // A Wayland session without WAYLAND_DISPLAY looks for wayland-0 in XDG_RUNTIME_DIR, fixed
    // below to a missing folder.
    QTest::newRow("wayland session without WAYLAND_DISPLAY")
        << unset << unset << unset << "wayland"
        << "Wayland : aucun serveur n'\u00e9coute sur \u00ab /nonexistent/bilan-runtime/wayland-0 "
           "\u00bb ; " +
               no_x;
    QTest::newRow("only separators") << ";" << unset << unset << unset
                                     << "la variable QT_QPA_PLATFORM ne nomme aucune plateforme";
  }
  void missingDisplay() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, session);
    QFETCH(QString, reason);
    const auto value = [](const QString& v) -> std::optional<std::string> {
      if (v == "<unset>") return std::nullopt;
      return v.toStdString();
    };
    const auto p = value(platform), d = value(display), w = value(wayland), s = value(session);
    ScopedEnv qpa("QT_QPA_PLATFORM", p ? p->c_str() : nullptr);
    ScopedEnv x("DISPLAY", d ? d->c_str() : nullptr);
    ScopedEnv wl("WAYLAND_DISPLAY", w ? w->c_str() : nullptr);
    // WAYLAND_SOCKET is unset in every row, so no inherited value changes the outcome.
    ScopedEnv socket("WAYLAND_SOCKET", nullptr);
    // A fixed runtime folder makes the default socket path in the reasons known in advance.
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent/bilan-runtime");
    ScopedEnv t("XDG_SESSION_TYPE", s ? s->c_str() : nullptr);
    // Read after every ScopedEnv is in place; they restore the environment when the slot returns.
    const std::optional<std::string> missing = bilan::MissingDisplayReason();
    QCOMPARE(QString::fromStdString(missing.value_or("")), reason);
  }

  // A socket file whose compositor has ended is not a display: Qt would fail
  // to connect there and abort.
  void staleWaylandSocket() {
    // A listening Unix socket counts as a display; once its listener closes, the same path must be
    // reported although the file is still there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.filePath("wayland-test"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is copied with its terminating zero.
    std::memcpy(address.sun_path, path.constData(), path.size() + 1);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::listen(fd, 4), 0);
    ScopedEnv qpa("QT_QPA_PLATFORM", "wayland");
    ScopedEnv wl("WAYLAND_DISPLAY", path.constData());
    ScopedEnv socket("WAYLAND_SOCKET", nullptr);
    QVERIFY(!bilan::MissingDisplayReason().has_value());
    ::close(fd);
    // The file still exists, so the second check shows that a dead listener, not a missing file,
    // is detected.
    QVERIFY(QFileInfo::exists(QFile::decodeName(path)));
    QCOMPARE(
        QString::fromStdString(bilan::MissingDisplayReason().value_or("")),
        "Wayland : aucun serveur n'\u00e9coute sur \u00ab " + QFile::decodeName(path) + " \u00bb");
  }
};

// Supplies main; it runs every private slot in declaration order, each _data slot before its test,
// after initTestCase.
QTEST_MAIN(ShellTest)
#include "shell_test.moc"
