// Build-time tool: renders the program's icon image as a square PNG of a given size for the
// icon theme, keeping the small 16-colour pixel art crisp: no colour appears that the image
// does not have, and no edge is smoothed.
//
// Enlargements sample the nearest pixel, so a whole factor (64 = 2x the 32 px image) repeats
// every pixel alike, and 48 (1.5x) draws every other pixel twice. Reductions (16, 22, 24) share
// the image's pixels out among the new ones, none dropped: 16 takes 2x2 pixels each, 22 and 24
// one or two along each side. A new pixel has the colour most of its pixels have; on a tie the
// darkest wins, transparency last, so that the 1 px outline and strokes of the picture survive
// rather than the white or the background beside them.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Tie order of colours that cover equal areas: opaque before transparent, then dark before light.
bool Inkier(QRgb a, QRgb b) {
  if (qAlpha(a) != qAlpha(b)) return qAlpha(a) > qAlpha(b);
  return qGray(a) < qGray(b);
}

// Every pixel of the image goes to the new pixel its centre falls in (each new pixel gets one or
// two of them along each side); a new pixel takes the colour most of its pixels have.
QImage Reduce(const QImage& image, int size) {
  const int n = image.width();
  const auto target = [&](int i) { return (2 * i + 1) * size / (2 * n); };
  std::vector<QMap<QRgb, int>> counts(static_cast<std::size_t>(size) * size);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      QRgb c = image.pixel(i, j);
      if (qAlpha(c) == 0) c = 0;  // every transparent pixel is one colour
      ++counts[static_cast<std::size_t>(target(j)) * size + target(i)][c];
    }
  }
  QImage out(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const QMap<QRgb, int>& count = counts[static_cast<std::size_t>(y) * size + x];
      QRgb best = 0;
      int most = -1;
      for (auto it = count.cbegin(); it != count.cend(); ++it) {
        if (it.value() > most || (it.value() == most && Inkier(it.key(), best))) {
          best = it.key();
          most = it.value();
        }
      }
      out.setPixel(x, y, best);
    }
  }
  return out;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // image format plugins are found through it
  const QStringList args = app.arguments();
  bool sizeOk = false;
  const int size = args.size() == 4 ? args[3].toInt(&sizeOk) : 0;
  if (!sizeOk || size <= 0) {
    std::fprintf(stderr, "usage: render_icon <image> <out.png> <size>\n");
    return 2;
  }
  QImageReader reader(args[1]);
  QImage image = reader.read();
  if (image.isNull()) {
    std::fprintf(stderr, "render_icon: %s: %s\n", qPrintable(args[1]),
                 qPrintable(reader.errorString()));
    return 1;
  }
  if (image.width() != image.height()) {
    std::fprintf(stderr, "render_icon: %s is %dx%d, not square\n", qPrintable(args[1]),
                 image.width(), image.height());
    return 1;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  image = size < image.width()
              ? Reduce(image, size)
              : image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!image.save(args[2], "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
