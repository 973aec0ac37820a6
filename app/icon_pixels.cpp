// Build tool: writes the pixels of a picture file as the program loads its
// icon at start-up, without a picture decoder: the magic "ARGB32PM", width
// and height as 32-bit numbers, then the rows top to bottom in QImage's
// premultiplied 32-bit ARGB format, the format a window icon is kept in. The
// numbers and pixels are in the byte order of the machine the program runs
// on, which the build names: in a cross build this tool may run on a machine
// of the other order, and the program then reads the file as it is.
//
// Usage: bilan_icon_pixels PICTURE OUTPUT LITTLE_ENDIAN|BIG_ENDIAN

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const bool known_order = argc == 4 && (std::strcmp(argv[3], "LITTLE_ENDIAN") == 0 ||
                                         std::strcmp(argv[3], "BIG_ENDIAN") == 0);
  if (!known_order) {
    std::fprintf(stderr, "usage: %s PICTURE OUTPUT LITTLE_ENDIAN|BIG_ENDIAN\n", argv[0]);
    return 2;
  }
  const bool big_endian = std::strcmp(argv[3], "BIG_ENDIAN") == 0;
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
  // Every number of the file, pixels included, is one 32-bit word; a row or
  // the two sizes at a time.
  std::vector<std::uint32_t> words(std::max(2, image.width()));
  const auto write_words = [&](const void* from, int count) {
    if (big_endian) {
      qToBigEndian<std::uint32_t>(from, count, words.data());
    } else {
      qToLittleEndian<std::uint32_t>(from, count, words.data());
    }
    out.write(reinterpret_cast<const char*>(words.data()), qint64{4} * count);
  };
  const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width()),
                                 static_cast<std::uint32_t>(image.height())};
  out.write("ARGB32PM", 8);
  write_words(size, 2);
  for (int y = 0; y < image.height(); ++y) write_words(image.constScanLine(y), image.width());
  return out.error() == QFileDevice::NoError ? 0 : 1;
}
