// Build-time tool: renders the program's icon for the icon theme as a square PNG of a given
// size, keeping the small 16-colour pixel art crisp: no colour appears that the picture does
// not have, and no edge is smoothed. Enlargements sample the nearest pixel, so a whole factor
// (64 = 2x the 32 px picture) repeats every pixel alike, and 48 (1.5x) draws every other pixel
// twice. A picture is never reduced: each size below the picture's own has a picture drawn for
// it (app/icon/MAINICON-16.xpm, ...), which is written as it is.
//
// With --sheet it lays icons out for the documentation instead: each at its own size in a row,
// and below them, those of at most 32 px enlarged, so that their pixels can be told apart.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Enlarged copies of the icons in the sheet's second row: this many times their size.
constexpr int kSheetScale = 6;
constexpr int kSheetGap = 12;

int Sheet(const QStringList& args) { // --sheet out.png icon.png...
  std::vector<QImage> icons;
  for (int i = 3; i < args.size(); ++i) {
    QImage icon(args[i]);
    if (icon.isNull()) {
      std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args[i]));
      return 1;
    }
    icons.push_back(icon.convertToFormat(QImage::Format_ARGB32));
  }
  int width = kSheetGap, tallest = 0, enlargedWidth = kSheetGap, enlargedTallest = 0;
  for (const QImage& icon : icons) {
    width += icon.width() + kSheetGap;
    tallest = std::max(tallest, icon.height());
    if (icon.width() <= 32) {
      enlargedWidth += icon.width() * kSheetScale + kSheetGap;
      enlargedTallest = std::max(enlargedTallest, icon.height() * kSheetScale);
    }
  }
  QImage sheet(std::max(width, enlargedWidth), tallest + enlargedTallest + 3 * kSheetGap,
               QImage::Format_ARGB32);
  sheet.fill(QColor(0xE0, 0xE0, 0xE0)); // light grey: the icons' white and outline both show
  QPainter painter(&sheet);
  int x = kSheetGap, enlargedX = kSheetGap;
  for (const QImage& icon : icons) {
    painter.drawImage(x, kSheetGap + tallest - icon.height(), icon);
    x += icon.width() + kSheetGap;
    if (icon.width() <= 32) {
      const QImage enlarged =
          icon.scaled(icon.size() * kSheetScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      painter.drawImage(enlargedX, 2 * kSheetGap + tallest, enlarged);
      enlargedX += enlarged.width() + kSheetGap;
    }
  }
  painter.end();
  if (!sheet.save(args[2], "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv); // image format plugins are found through it
  const QStringList args = app.arguments();
  if (args.size() >= 4 && args[1] == QLatin1String("--sheet"))
    return Sheet(args);
  bool sizeOk = false;
  const int size = args.size() == 4 ? args[3].toInt(&sizeOk) : 0;
  if (!sizeOk || size <= 0) {
    std::fprintf(stderr, "usage: render_icon <image> <out.png> <size>\n"
                         "       render_icon --sheet <out.png> <icon.png>...\n");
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
  if (size < image.width()) {
    std::fprintf(stderr, "render_icon: %s is %d px, more than %d: draw a picture of that size\n",
                 qPrintable(args[1]), image.width(), size);
    return 1;
  }
  image = image.convertToFormat(QImage::Format_ARGB32)
              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!image.save(args[2], "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
