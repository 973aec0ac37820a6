// Build tool: writes the pixels of a picture file as the program loads its
// icon at start-up, without a picture decoder: the magic "ARGB32PM", width
// and height as 32-bit numbers in the machine's byte order, then the rows top
// to bottom in QImage's premultiplied 32-bit ARGB format, the format a window
// icon is kept in.
//
// Usage: bilan_icon_pixels PICTURE OUTPUT

#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PICTURE OUTPUT\n", argv[0]);
    return 2;
  }
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height())};
  out.write("ARGB32PM", 8);
  out.write(reinterpret_cast<const char*>(size), sizeof size);
  for (int y = 0; y < image.height(); ++y) {
    out.write(reinterpret_cast<const char*>(image.constScanLine(y)), 4 * image.width());
  }
  return out.error() == QFileDevice::NoError ? 0 : 1;
}
