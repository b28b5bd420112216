/*
 * Paints small pictures of sky objects with QPainter calls alone; no image file is read.
 * ObjectPicture fills an image with the night sky, then picks one drawing function by index to
 * paint over it. Most of the drawings are laid out in fixed pixels round (143, 35), the middle of
 * the 287 by 70 picture, so another picture size needs new coordinates in them. Pen and brush
 * carry over from one call to the next, so a drawing has to set its own before it paints.
 */
#include "app/object_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "core/units.h"
#include "objects/reports.h"

namespace orbisto {

namespace {

using units::kPi;

// A dark sky with a scatter of faint stars, the same for every picture.
void NightSky(QPainter& p) {
  QLinearGradient sky(0, 0, 0, kObjectPictureHeight);
  sky.setColorAt(0, QColor(4, 6, 22));
  sky.setColorAt(1, QColor(14, 20, 48));
  p.fillRect(0, 0, kObjectPictureWidth, kObjectPictureHeight, sky);
  // The fixed seed makes the stars fall on the same places in each picture, and unsigned
  // arithmetic wraps on overflow by rule. Bits 8 and up give the position, because the lowest bits
  // of such a generator repeat in short cycles.
  unsigned x = 1234567u;
  for (int i = 0; i < 70; ++i) {
    x = x * 1103515245u + 12345u;
    const int px = static_cast<int>((x >> 8) % kObjectPictureWidth);
    x = x * 1103515245u + 12345u;
    const int py = static_cast<int>((x >> 8) % kObjectPictureHeight);
    // The grey level runs from 90 to 209; blue gets 30 more, so the stars look slightly cold.
    const int level = 90 + static_cast<int>((x >> 20) % 120);
    p.setPen(QColor(level, level, std::min(255, level + 30)));
    p.drawPoint(px, py);
  }
}

// The core colour passes into the halo at a quarter of the radius, and the halo thins out to
// nothing at the rim. `halo` is a copy, so its alpha can be set to 0 here; keeping its colour
// avoids a dark or hard edge. The pen is off afterwards and the gradient stays as the brush.
void Glow(QPainter& p, QPointF centre, double radius, QColor core, QColor halo) {
  QRadialGradient g(centre, radius);
  g.setColorAt(0, core);
  g.setColorAt(0.25, halo);
  halo.setAlpha(0);
  g.setColorAt(1, halo);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}

void StarGlow(QPainter& p) {
  Glow(p, {143, 35}, 30, QColor(255, 255, 255), QColor(170, 200, 255, 160));
  // The pen for the two spikes has to be set after the large glow, because Glow switches the pen
  // off.
  p.setPen(QPen(QColor(220, 230, 255, 200), 1.2));
  p.drawLine(QPointF(113, 35), QPointF(173, 35));
  p.drawLine(QPointF(143, 8), QPointF(143, 62));
  Glow(p, {60, 20}, 7, QColor(255, 240, 200), QColor(255, 200, 120, 120));
  Glow(p, {230, 50}, 6, QColor(255, 255, 255), QColor(150, 180, 255, 120));
}

void DeepSky(QPainter& p) {
  p.save();
  p.translate(143, 35);
  p.rotate(-20);
  // Translucent ellipses with half-axes of 70 by 18, 55 by 15 and 40 by 12 lie on one another, so
  // the middle adds up to the brightest part. Their gradients end at 60, 45 and 30, so the long
  // tips are already transparent.
  for (int k = 0; k < 3; ++k) {
    QRadialGradient g(QPointF(0, 0), 60 - 15 * k);
    g.setColorAt(0, QColor(255, 240, 210, 200));
    g.setColorAt(0.4, QColor(150, 140, 200, 90));
    g.setColorAt(1, QColor(60, 60, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 70.0 - 15 * k, 18.0 - 3 * k);
  }
  // Two spiral arms of faint dots.
  p.setPen(QColor(200, 210, 255, 140));
  for (int arm = 0; arm < 2; ++arm) {
    for (double t = 0.3; t < 3.2; t += 0.05) {
      // The radius grows with the angle, which makes a spiral; the second arm is the first turned
      // by half a circle. Stretching x by 1.6 and squeezing y to 0.35 tips the spiral to match the
      // ellipses.
      const double r = 12 * t, a = t * 1.6 + arm * kPi;
      p.drawPoint(QPointF(r * std::cos(a) * 1.6, r * std::sin(a) * 0.35));
    }
  }
  p.restore();
}

void Planet(QPainter& p) {
  const QPointF c(143, 35);
  // The back half of the ring, the globe, then the front half.
  p.save();
  p.translate(c);
  p.rotate(-12);
  QPen ring(QColor(210, 190, 150), 4);
  p.setPen(ring);
  p.setBrush(Qt::NoBrush);
  // Arc angles are in sixteenths of a degree, counter-clockwise from the right. This upper half is
  // painted before the globe, which covers its middle; the lower half comes after the globe and
  // passes in front of it.
  p.drawArc(QRectF(-52, -11, 104, 22), 0, 180 * 16);
  QRadialGradient globe(QPointF(-8, -8), 30);
  globe.setColorAt(0, QColor(250, 225, 170));
  globe.setColorAt(1, QColor(150, 110, 60));
  p.setPen(Qt::NoPen);
  p.setBrush(globe);
  p.drawEllipse(QPointF(0, 0), 24, 23);
  p.setPen(QPen(QColor(170, 130, 80, 150), 2));
  p.drawLine(QPointF(-23, -5), QPointF(23, -5));
  p.drawLine(QPointF(-22, 6), QPointF(22, 6));
  p.setPen(ring);
  p.drawArc(QRectF(-52, -11, 104, 22), 180 * 16, 180 * 16);
  p.restore();
}

void Moon(QPainter& p) {
  const QPointF c(143, 35);
  QRadialGradient lit(c + QPointF(-6, -6), 32);
  lit.setColorAt(0, QColor(245, 245, 235));
  lit.setColorAt(1, QColor(160, 160, 150));
  p.setPen(Qt::NoPen);
  p.setBrush(lit);
  p.drawEllipse(c, 28, 28);
  // Maria, then the night side of a waxing gibbous Moon.
  p.setBrush(QColor(120, 120, 115, 120));
  p.drawEllipse(c + QPointF(-8, -9), 8, 6);
  p.drawEllipse(c + QPointF(5, 2), 9, 7);
  p.drawEllipse(c + QPointF(-4, 12), 5, 4);
  QPainterPath disc;
  disc.addEllipse(c, 28.5, 28.5);
  QPainterPath night;
  // The shadow circle reaches to 14 pixels left of the Moon's centre, so about a quarter of the
  // disc's width goes dark. Intersecting it with the disc keeps the shadow off the sky.
  night.addEllipse(c + QPointF(-44, 0), 30, 30);
  p.setBrush(QColor(10, 12, 30, 230));
  p.drawPath(disc.intersected(night));
}

void Sun(QPainter& p) {
  const QPointF c(143, 35);
  Glow(p, c, 60, QColor(255, 250, 200), QColor(255, 170, 40, 150));
  p.setPen(QPen(QColor(255, 210, 80, 170), 2));
  for (int k = 0; k < 16; ++k) {
    const double a = k * kPi / 8;
    p.drawLine(c + QPointF(30 * std::cos(a), 30 * std::sin(a)),
               c + QPointF(42 * std::cos(a), 42 * std::sin(a)));
  }
  QRadialGradient disc(c, 26);
  disc.setColorAt(0, QColor(255, 255, 220));
  disc.setColorAt(1, QColor(255, 190, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(c, 24, 24);
}

void Comet(QPainter& p) {
  // A curved dust tail and a straight ion tail, away from the Sun (left).
  QPainterPath dust;
  // The dust tail widens from 4 pixels at the head to 36 at the right edge. Both tails fade out at
  // x = 285, and the head's glow comes last to cover their roots.
  dust.moveTo(70, 38);
  dust.cubicTo(140, 20, 210, 10, 285, 4);
  dust.lineTo(285, 40);
  dust.cubicTo(210, 40, 140, 44, 70, 42);
  QLinearGradient dg(70, 0, 285, 0);
  dg.setColorAt(0, QColor(255, 245, 210, 200));
  dg.setColorAt(1, QColor(255, 230, 180, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(dg);
  p.drawPath(dust);
  QLinearGradient ig(70, 0, 285, 0);
  ig.setColorAt(0, QColor(150, 190, 255, 200));
  ig.setColorAt(1, QColor(120, 160, 255, 0));
  p.setBrush(ig);
  p.drawPolygon(QPolygonF({QPointF(70, 39), QPointF(285, 46), QPointF(285, 54), QPointF(70, 41)}));
  Glow(p, {70, 40}, 16, QColor(255, 255, 255), QColor(190, 230, 255, 200));
}

void Asteroid(QPainter& p) {
  // A lumpy rock lit from the left.
  QPainterPath rock;
  const int n = 14;
  // The loop runs to k = n, so that the last point falls on the first and closes the outline. The
  // sines repeat a whole number of times per turn, hence no step at the seam; the radius stays
  // between 13 and 27.
  for (int k = 0; k <= n; ++k) {
    const double a = 2 * kPi * k / n;
    const double r = 20 + 4 * std::sin(3 * a) + 3 * std::cos(5 * a + 1);
    const QPointF q(143 + 1.4 * r * std::cos(a), 35 + r * std::sin(a));
    if (k == 0)
      rock.moveTo(q);
    else
      rock.lineTo(q);
  }
  QRadialGradient g(QPointF(125, 28), 45);
  g.setColorAt(0, QColor(190, 175, 155));
  g.setColorAt(1, QColor(60, 52, 45));
  p.setPen(QPen(QColor(40, 35, 30), 1));
  p.setBrush(g);
  p.drawPath(rock);
  p.setBrush(QColor(70, 60, 50, 160));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(150, 30), 5, 4);
  p.drawEllipse(QPointF(135, 44), 4, 3);
  p.drawEllipse(QPointF(160, 42), 3, 2.5);
  // Its orbit, a thin arc.
  p.setPen(QPen(QColor(120, 140, 200, 120), 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  // The ellipse spans y = 25 to 95, so the picture's lower edge at 70 cuts it to an arc. Drawn
  // last, it passes over the rock.
  p.drawEllipse(QPointF(143, 60), 130, 35);
}

void WorkUnitDish(QPainter& p) {
  // A radio dish listening to the sky, with its beam.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 200, 120, 50));
  p.drawPolygon(QPolygonF({QPointF(143, 30), QPointF(200, 0), QPointF(240, 0)}));
  QPainterPath dish;
  dish.moveTo(105, 40);
  dish.quadTo(135, 70, 175, 30);
  dish.quadTo(140, 52, 105, 40);
  p.setBrush(QColor(215, 215, 225));
  p.setPen(QPen(QColor(150, 150, 165), 1));
  p.drawPath(dish);
  p.setPen(QPen(QColor(190, 190, 200), 2));
  p.drawLine(QPointF(140, 50), QPointF(132, 68));
  p.drawLine(QPointF(140, 50), QPointF(152, 68));
  p.drawLine(QPointF(120, 68), QPointF(165, 68));
  p.drawLine(QPointF(140, 47), QPointF(150, 33));
  p.setPen(QPen(QColor(140, 230, 140), 1.5));
  // The arcs have radii of 6, 12 and 18 round (150, 33), the tip of the mast, and span 20 to 70
  // degrees, towards the beam.
  for (int k = 1; k <= 3; ++k)
    p.drawArc(QRectF(150 - 6 * k, 33 - 6 * k, 12 * k, 12 * k), 20 * 16, 50 * 16);
}

}  // namespace

QImage ObjectPicture(int index) {
  QImage image(kObjectPictureWidth, kObjectPictureHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The sky must come first: it covers every pixel of an image whose memory starts out unset.
  NightSky(p);
  switch (index) {
    case kPictureStar:
      StarGlow(p);
      break;
    case kPictureDeepSky:
      DeepSky(p);
      break;
    case kPicturePlanet:
      Planet(p);
      break;
    case kPictureMoon:
      Moon(p);
      break;
    case kPictureSun:
      Sun(p);
      break;
    case kPictureComet:
      Comet(p);
      break;
    case kPictureAsteroid:
      Asteroid(p);
      break;
    case kPictureWorkUnit:
      WorkUnitDish(p);
      break;
    default:
      break;
  }
  return image;
}

}  // namespace orbisto
