// The icon tool of the build: the file it writes holds the picture's
// premultiplied pixels in the byte order it is asked for, whichever order the
// machine running it has, and an order it does not know writes nothing.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <string>
#include <vector>

namespace {

// Runs the tool; its exit status, or -1 when it could not start or did not
// end by itself. (posix_spawn rather than QProcess, whose child start-up
// qemu-user does not emulate, so that the test runs in an emulated root too.)
int RunTool(const QStringList& arguments) {
  std::vector<std::string> words{BILAN_ICON_PIXELS_TOOL};
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

class IconPixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void byteOrder_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("big_endian");
    QTest::newRow("little") << "LITTLE_ENDIAN" << false;
    QTest::newRow("big") << "BIG_ENDIAN" << true;
  }

  void byteOrder() {
    QFETCH(QString, order);
    QFETCH(bool, big_endian);
    const QImage picture = QImage(QStringLiteral(BILAN_ICON_PICTURE))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!picture.isNull());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath("icon.argb");
    QCOMPARE(RunTool({QStringLiteral(BILAN_ICON_PICTURE), output, order}), 0);

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const qsizetype pixels = qsizetype{picture.width()} * picture.height();
    QCOMPARE(data.size(), 16 + 4 * pixels);
    QVERIFY(data.startsWith("ARGB32PM"));
    const auto word = [&](qsizetype at) {
      const char* bytes = data.constData() + at;
      return big_endian ? qFromBigEndian<quint32>(bytes) : qFromLittleEndian<quint32>(bytes);
    };
    QCOMPARE(word(8), quint32(picture.width()));
    QCOMPARE(word(12), quint32(picture.height()));
    // Pixels that read the same in both orders (transparent, white) would
    // hide swapped words: the picture must have others.
    int order_dependent = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        if (qbswap(row[x]) != row[x]) ++order_dependent;
        const quint32 written = word(16 + 4 * (qsizetype{y} * picture.width() + x));
        if (written != row[x]) {
          QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 written, %4 in the picture")
                               .arg(x)
                               .arg(y)
                               .arg(written, 8, 16, QLatin1Char('0'))
                               .arg(row[x], 8, 16, QLatin1Char('0'))));
        }
      }
    }
    QVERIFY(order_dependent > 0);
  }

  void unknownOrder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath("icon.argb");
    const QString picture = QStringLiteral(BILAN_ICON_PICTURE);
    QCOMPARE(RunTool({picture, output, "PDP_ENDIAN"}), 2);
    QCOMPARE(RunTool({picture, output}), 2);
    QVERIFY(!QFile::exists(output));
  }
};

QTEST_GUILESS_MAIN(IconPixelsTest)
#include "icon_pixels_test.moc"
