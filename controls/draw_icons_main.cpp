// netvora-draw-icons: draws the window's SVG icons while the program is built, so that the
// window shows ready images and renders no SVG when it starts. It runs on the build machine.
//   netvora-draw-icons OUT_DIR SVG...
// Writes OUT_DIR/NAME.rgba for each NAME.svg: the image drawn at ICON_IMAGE_SIZE square,
// as the window shows it (transparent ground, antialiased), one row after the other, four
// bytes a pixel: red, green, blue, alpha, the colours premultiplied by alpha.
//   netvora-draw-icons --ico OUT.ico SVG
// Writes a Windows icon file (the program file's icon) holding the image drawn at
// ICO_SIZES square, each as a PNG image.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdio>
#include <cstring>

#include "controls/icon_resources.h"

namespace {

// The sizes that Windows shows a program's icon at: lists, the task bar, large icons.
constexpr int ICO_SIZES[] = {16, 24, 32, 48, 256};

// The SVG image at `size` square on a transparent ground, or a null image when the file is
// no SVG image (reported on stderr).
QImage DrawSvg(const QString& svgPath, int size) {
  QSvgRenderer renderer(svgPath);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "netvora-draw-icons: %s is no SVG image\n", qPrintable(svgPath));
    return QImage();
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return image;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "netvora-draw-icons: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool DrawIcon(const QString& svgPath, const QDir& outDir) {
  const QImage image = DrawSvg(svgPath, ICON_IMAGE_SIZE);
  if (image.isNull()) return false;
  const QImage bytes = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  return WriteFile(outDir.filePath(QFileInfo(svgPath).completeBaseName() + ".rgba"),
                   QByteArray(reinterpret_cast<const char*>(bytes.constBits()),
                              static_cast<qsizetype>(bytes.sizeInBytes())));
}

template <typename T>
void AppendLittleEndian(QByteArray* out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out->append(bytes, sizeof(T));
}

// Layout: 0-1 reserved 0 | 2-3 type 1 (icon) | 4-5 image count, then per image a 16-byte
// entry: 0 width | 1 height (0 means 256) | 2 colour count 0 | 3 reserved 0 | 4-5 planes 1 |
// 6-7 bits per pixel 32 | 8-11 image size | 12-15 image offset; then the PNG images.
bool WriteIco(const QString& svgPath, const QString& icoPath) {
  QList<QByteArray> pngs;
  for (int size : ICO_SIZES) {
    const QImage image = DrawSvg(svgPath, size);
    if (image.isNull()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
      std::fprintf(stderr, "netvora-draw-icons: cannot encode %s as PNG\n", qPrintable(svgPath));
      return false;
    }
    pngs.append(png);
  }
  QByteArray ico;
  AppendLittleEndian<quint16>(&ico, 0);
  AppendLittleEndian<quint16>(&ico, 1);
  AppendLittleEndian<quint16>(&ico, static_cast<quint16>(pngs.size()));
  quint32 offset = static_cast<quint32>(6 + 16 * pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const int size = ICO_SIZES[i];
    ico.append(static_cast<char>(size >= 256 ? 0 : size));
    ico.append(static_cast<char>(size >= 256 ? 0 : size));
    ico.append(2, '\0');
    AppendLittleEndian<quint16>(&ico, 1);
    AppendLittleEndian<quint16>(&ico, 32);
    AppendLittleEndian<quint32>(&ico, static_cast<quint32>(pngs[i].size()));
    AppendLittleEndian<quint32>(&ico, offset);
    offset += static_cast<quint32>(pngs[i].size());
  }
  for (const QByteArray& png : pngs) ico.append(png);
  return WriteFile(icoPath, ico);
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--ico") == 0) {
    return WriteIco(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: netvora-draw-icons OUT_DIR SVG... | --ico OUT.ico SVG\n");
    return 2;
  }
  const QDir outDir(QString::fromLocal8Bit(argv[1]));
  if (!outDir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "netvora-draw-icons: cannot make %s\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    if (!DrawIcon(QString::fromLocal8Bit(argv[i]), outDir)) return 1;
  }
  return 0;
}
