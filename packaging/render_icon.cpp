// Build-time tool: renders the program's icon image as a square PNG of a given size for the
// icon theme, enlarged pixel for pixel so that the small 16-colour image stays sharp.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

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
  // Whole-pixel enlargement keeps the edges hard; a size that is no multiple of the image's
  // still gets nearest-neighbour sampling rather than blur.
  image = image.convertToFormat(QImage::Format_ARGB32)
              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!image.save(args[2], "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
