// The picture formats the render command writes, chosen by the output file's
// extension: raster pictures encoded by Qt's image writers, and SVG drawn in
// vectors by the same drawing step a printer gets.
#pragma once

#include <QByteArray>
#include <QSize>
#include <functional>
#include <string>

class QImage;
class QPainter;

namespace orbisto {

enum class PictureFormat { kUnknown, kPng, kJpeg, kWebp, kSvg };

// The format an extension names ("png", "jpg", "jpeg", "webp", "svg", in any
// case); kUnknown for any other, or none.
PictureFormat PictureFormatOfExtension(const std::string& extension);

// The format of an output path: its extension's; a path without an extension
// that names an existing device or pipe gets PNG, the program's own format.
PictureFormat PictureFormatOfPath(const std::string& path);

// The format's name on the command line and in messages ("PNG", "JPEG" ...).
const char* PictureFormatName(PictureFormat format);

// The extensions taken, as one text for messages: ".png, .jpg, .jpeg, ...".
std::string KnownPictureExtensions();

// Whether the image plugins of this Qt installation write the format (WebP
// comes from an optional plugin). Needs a GUI application.
bool PictureFormatWritable(PictureFormat format);

// The picture encoded as a raster format; quality 0..100 for JPEG and WebP,
// -1 for the writer's default. Empty on failure.
QByteArray EncodePicture(const QImage& picture, PictureFormat format, int quality);

// An SVG document of `size` pixels whose content `draw` paints in vectors.
QByteArray DrawSvg(QSize size, const std::string& title,
                   const std::function<void(QPainter& painter)>& draw);

}  // namespace orbisto
