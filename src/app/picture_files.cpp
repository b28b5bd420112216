/*
 * Chooses a picture format from a file name and turns a drawing into the bytes of that format. The
 * name functions share one table of extensions, so the lookup and the text listing the extensions
 * agree. Raster formats go through Qt's image writer and SVG through a painter callback; both
 * paths return bytes without touching a file, and an empty array means failure.
 */
#include "app/picture_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace orbisto {

namespace {

struct FormatName {
  const char* extension;
  PictureFormat format;
};
// Extensions are in lower case, because the lookup lowers its input before comparing. A new raster
// format also needs a case in WriterName, or it can't be encoded.
constexpr FormatName kExtensions[] = {{"png", PictureFormat::kPng},
                                      {"jpg", PictureFormat::kJpeg},
                                      {"jpeg", PictureFormat::kJpeg},
                                      {"webp", PictureFormat::kWebp},
                                      {"svg", PictureFormat::kSvg}};

// The name Qt's image writers know a raster format by.
const char* WriterName(PictureFormat format) {
  // A null result marks a format that no raster writer handles, SVG and kUnknown among them; the
  // callers test for it.
  switch (format) {
    case PictureFormat::kPng:
      return "png";
    case PictureFormat::kJpeg:
      return "jpeg";
    case PictureFormat::kWebp:
      return "webp";
    default:
      return nullptr;
  }
}

}  // namespace

PictureFormat PictureFormatOfExtension(const std::string& extension) {
  std::string lower = extension;
  // The character passes through unsigned char because std::tolower is undefined for negative
  // values, which bytes of non-ASCII names can have.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatName& f : kExtensions)
    if (lower == f.extension) return f.format;
  return PictureFormat::kUnknown;
}

PictureFormat PictureFormatOfPath(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string extension = p.extension().string();
  // The extension comes with its dot, which substr drops: "chart.PNG" gives "PNG", then kPng.
  // "chart." leaves an empty text and so kUnknown.
  if (!extension.empty()) return PictureFormatOfExtension(extension.substr(1));
  // /dev/stdout, a named pipe: no extension to go by.
  std::error_code ec;
  // The overload with an error code doesn't throw; a path that is missing or can't be examined
  // ends up as kUnknown.
  const std::filesystem::file_status status = std::filesystem::status(p, ec);
  const bool special = !ec && std::filesystem::exists(status) &&
                       !std::filesystem::is_regular_file(status) &&
                       !std::filesystem::is_directory(status);
  return special ? PictureFormat::kPng : PictureFormat::kUnknown;
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      return "PNG";
    case PictureFormat::kJpeg:
      return "JPEG";
    case PictureFormat::kWebp:
      return "WebP";
    case PictureFormat::kSvg:
      return "SVG";
    default:
      return "?";
  }
}

std::string KnownPictureExtensions() {
  std::string out;
  for (const FormatName& f : kExtensions)
    out += (out.empty() ? "." : ", .") + std::string(f.extension);
  return out;
}

bool PictureFormatWritable(PictureFormat format) {
  if (format == PictureFormat::kSvg) return true;  // drawn by the program itself
  const char* name = WriterName(format);
  return name && QImageWriter::supportedImageFormats().contains(QByteArray(name));
}

QByteArray EncodePicture(const QImage& picture, PictureFormat format, int quality) {
  const char* name = WriterName(format);
  if (!name) return {};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, name);
  // A negative quality leaves the writer's default in force.
  if (quality >= 0) writer.setQuality(quality);
  // JPEG has no alpha channel: the chart is opaque, drawn on black.
  const QImage opaque =
      format == PictureFormat::kPng ? picture : picture.convertToFormat(QImage::Format_RGB32);
  if (!writer.write(opaque)) return {};
  return buffer.data();
}

QByteArray DrawSvg(QSize size, const std::string& title,
                   const std::function<void(QPainter& painter)>& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter and destroys the generator before the buffer is read, so
    // the document is complete by then.
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromStdString(title));
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    painter.setClipRect(QRect(QPoint(0, 0), size));
    draw(painter);
    painter.end();
  }
  // The generator gives the size in millimetres at its resolution; a chart
  // is so many pixels, as the raster pictures are.
  QByteArray bytes = buffer.data();
  const qsizetype tag = bytes.indexOf("<svg");
  const qsizetype tagEnd = tag < 0 ? -1 : bytes.indexOf('>', tag);
  if (tagEnd < 0) return {};
  QByteArray head = bytes.mid(tag, tagEnd - tag);
  // The leading space in the names keeps the search from hitting the end of a longer attribute
  // such as stroke-width. Only the text between the quotes is replaced, so a picture 1280 wide
  // gets width="1280". Each position is searched for afresh, since the first replacement can shift
  // the second; `bytes` stays unchanged, so tagEnd still holds for the final join.
  for (const auto& [name, value] : {std::pair<QByteArray, int>{" width=\"", size.width()},
                                    std::pair<QByteArray, int>{" height=\"", size.height()}}) {
    const qsizetype at = head.indexOf(name);
    const qsizetype close = at < 0 ? -1 : head.indexOf('"', at + name.size());
    if (close < 0) return {};
    head.replace(at + name.size(), close - at - name.size(), QByteArray::number(value));
  }
  return bytes.left(tag) + head + bytes.mid(tagEnd);
}

}  // namespace orbisto
