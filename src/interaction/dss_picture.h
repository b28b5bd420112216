// The survey's answer turned into the picture shown: a GIF checked and
// decoded, mirrored when the chart is, turned so that its north lies where the
// chart's does, cut to the view, and saved as JPEG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace orbisto {

struct DssField;

// A GIF by its signature, and not announced as text (the servers answer
// errors with an HTML page and status 200).
bool LooksLikeGif(const QByteArray& contentType, const QByteArray& bytes);

// The decoded picture (north up, east left) oriented like the chart whose
// view is centreX x centreY half-sizes; a null image when it cannot be read.
QImage OrientSurveyPicture(const QImage& picture, const DssField& field, double centreX,
                           double centreY);

// Writes the picture as JPEG, replacing the file only once it is whole.
bool SaveJpeg(const QImage& picture, const QString& path);

}  // namespace orbisto
