#include "interaction/dss_picture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "catalogs/output_file.h"
#include "core/units.h"
#include "interaction/dss_field.h"

namespace orbisto {

bool LooksLikeGif(const QByteArray& contentType, const QByteArray& bytes) {
  if (contentType.trimmed().toLower().startsWith("text/")) return false;
  return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

QImage OrientSurveyPicture(const QImage& picture, const DssField& field, double centreX,
                           double centreY) {
  if (picture.isNull()) return {};
  QImage source = picture.convertToFormat(QImage::Format_RGB32);
  // A mirrored chart shows east clockwise of north: mirror the photograph too.
  if (field.mirrored) source = source.mirrored(true, false);

  // Turn about the centre on a canvas of the same size: the photograph's up
  // goes to the chart's north, theta counter-clockwise from up.
  const int W = source.width(), H = source.height();
  QImage turned(W, H, QImage::Format_RGB32);
  turned.fill(Qt::black);
  {
    QPainter p(&turned);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(W / 2.0, H / 2.0);
    p.rotate(-field.theta * units::kRadToDeg);
    p.translate(-W / 2.0, -H / 2.0);
    p.drawImage(0, 0, source);
  }

  // The square held the view turned by theta; keep the view itself, with the
  // chart's proportions.
  const double spread = std::fabs(std::sin(field.theta)) + std::fabs(std::cos(field.theta));
  const double keepW = W / spread;
  const double keepH = std::min<double>(H, keepW * (centreX > 0 ? centreY / centreX : 1.0));
  const QRectF keep((W - keepW) / 2.0, (H - keepH) / 2.0, keepW, keepH);
  return turned.copy(keep.toAlignedRect().intersected(turned.rect()));
}

bool SaveJpeg(const QImage& picture, const QString& path) {
  // Encoded in memory, then written whole and checked: the image writer does
  // not report a short write, so a full disk would leave a truncated picture.
  QBuffer jpeg;
  jpeg.open(QIODevice::WriteOnly);
  QImageWriter writer(&jpeg, "jpg");
  if (!writer.write(picture)) return false;
  return WriteOutputFile(
      path.toStdString(),
      std::string_view(jpeg.data().constData(), static_cast<std::size_t>(jpeg.data().size())));
}

}  // namespace orbisto
