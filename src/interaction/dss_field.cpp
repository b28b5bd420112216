#include "interaction/dss_field.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

using units::kPi;
using units::kRadToDeg;

struct Search {
  const SkyState& s;
  double A0, h0;
  bool reduceFirst = false;  // the last stage reduces the azimuth gap first

  double Mismatch(double ra, double dec) const {
    double A, h;
    EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, A, h);
    double d = std::fabs(A - A0);
    if (reduceFirst) d = NormalizeAngle(d);
    if (d >= kPi) d = 2 * kPi - d;
    return (h - h0) * (h - h0) + d * d;
  }
};

void Fold(double& ra, double& dec) {
  ra = NormalizeAngle(ra);
  if (dec > kPi / 2)
    dec = kPi - dec;
  else if (dec < -kPi / 2)
    dec = -dec - kPi;
}

}  // namespace

bool ViewCentreOnSky(const ViewGeometry& view, double& azimuth, double& altitude) {
  if (!view.ScreenToSky(view.centreX, view.centreY, azimuth, altitude)) return false;
  // The polar chart's centre is the zenith itself when it is not shifted: any
  // azimuth will do.
  if (!std::isfinite(azimuth)) azimuth = 0;
  return std::isfinite(altitude);
}

void HorizontalToEquatorialBySearch(const SkyState& s, double A0, double h0, double& ra,
                                    double& dec) {
  Search search{s, A0, h0};
  double best = 1e300;
  auto consider = [&](double r, double d) {
    const double m = search.Mismatch(r, d);
    if (m < best) {
      best = m;
      ra = r;
      dec = d;
    }
  };
  // Stage 1: the whole sphere every 0.005 radian.
  ra = dec = 0;
  for (double d = -kPi / 2 - 0.005; d <= kPi / 2 + 0.005; d += 0.005) {
    for (double r = -0.005; r <= 2 * kPi + 0.005; r += 0.005) consider(r, d);
  }
  Fold(ra, dec);
  // Stage 2: 0.005 around it every 0.00005.
  const double ra1 = ra, dec1 = dec;
  best = search.Mismatch(ra, dec);
  bool first = true;
  for (double r = ra1 - 0.005; r <= ra1 + 0.005; r += 0.00005) {
    for (double d = first ? dec1 - 0.005 : dec1 - 0.007; d <= dec1 + 0.005; d += 0.00005) {
      consider(r, d);
    }
    first = false;
  }
  Fold(ra, dec);
  // Stage 3: 0.00005 around it every 0.000004.
  const double ra2 = ra, dec2 = dec;
  search.reduceFirst = true;
  best = search.Mismatch(ra, dec);
  first = true;
  for (double r = ra2 - 0.00005; r <= ra2 + 0.00005; r += 0.000004) {
    for (double d = first ? dec2 - 0.00005 : dec2 - 0.00007; d <= dec2 + 0.00005; d += 0.000004) {
      consider(r, d);
    }
    first = false;
  }
  Fold(ra, dec);
  // Near the celestial poles a step in right ascension moves the point far
  // less than a step in declination, so the grids can settle a few steps off
  // the centre (an arcminute or more, which turns north on the picture by
  // tens of degrees). Newton's method on the forward transform finishes the
  // job; a step that does not lower the mismatch is not taken.
  search.reduceFirst = true;
  best = search.Mismatch(ra, dec);
  for (int i = 0; i < 20 && best > 1e-22; ++i) {
    auto residual = [&](double r, double d, double& dA, double& dh) {
      double A, h;
      EquatorialToHorizontal(s, s.localSiderealTime, r, d, A, h);
      dA = std::remainder(A - A0, 2 * kPi);
      dh = h - h0;
    };
    constexpr double kStep = 1e-7;
    double fA, fh, aR, hR, aD, hD;
    residual(ra, dec, fA, fh);
    residual(ra + kStep, dec, aR, hR);
    residual(ra, dec + kStep, aD, hD);
    const double jAr = (std::remainder(aR - fA, 2 * kPi)) / kStep, jhr = (hR - fh) / kStep;
    const double jAd = (std::remainder(aD - fA, 2 * kPi)) / kStep, jhd = (hD - fh) / kStep;
    const double det = jAr * jhd - jAd * jhr;
    if (std::fabs(det) < 1e-12) break;
    double r = ra - (fA * jhd - fh * jAd) / det;
    double d = dec - (jAr * fh - jhr * fA) / det;
    Fold(r, d);
    const double m = search.Mismatch(r, d);
    if (!(m < best)) break;
    best = m;
    ra = r;
    dec = d;
  }
}

DssField MeasureDssView(const ViewGeometry& view) {
  DssField f;
  double A0 = 0, h0 = 0;
  if (!ViewCentreOnSky(view, A0, h0) || h0 < 0) {
    f.belowHorizon = true;
    return f;
  }
  const double R = view.SphereRadius();
  f.widthDegrees = std::fabs(view.ViewWidth() / R) * kRadToDeg;
  f.heightDegrees = std::fabs(view.ViewHeight() / R) * kRadToDeg;
  f.widthArcmin = (f.widthDegrees - std::floor(f.widthDegrees)) * 60.0;
  return f;
}

DssField ComputeDssField(const SkyState& s, const ViewGeometry& view, int survey,
                         DssInversionCache& cache) {
  DssField f = MeasureDssView(view);
  if (f.belowHorizon) return f;
  if (ViewTooLargeForSurvey(f, survey)) {
    f.viewTooLarge = true;
    return f;
  }
  double A0 = 0, h0 = 0;
  ViewCentreOnSky(view, A0, h0);

  double ra, dec;
  if (A0 == cache.azimuth && h0 == cache.altitude) {
    ra = cache.ra;
    dec = cache.dec;
  } else {
    HorizontalToEquatorialBySearch(s, A0, h0, ra, dec);
    cache.azimuth = A0;
    cache.altitude = h0;
    cache.ra = ra;
    cache.dec = dec;
    ++cache.inversions;
  }
  f.raOfDate = ra;
  f.decOfDate = dec;
  // The chart shows apparent places of the date; the surveys are asked for
  // J2000 positions, some 20 arcminutes away after a quarter of a century,
  // which is most of a DSS2 field.
  double ra2000 = ra, dec2000 = dec;
  ApparentToJ2000(s, ra2000, dec2000);
  f.raDegrees = ra2000 * kRadToDeg;
  f.decDegrees = dec2000 * kRadToDeg;

  // North and east on the screen, from points a little way off the centre.
  const ViewFrame frame = view.Frame();
  auto screenOf = [&](double r, double d, double& x, double& y) {
    double A, h;
    EquatorialToHorizontal(s, s.localSiderealTime, r, d, A, h);
    frame.ProjectToScreen(A, h, x, y);
  };
  double x0 = 0, y0 = 0, xn = 0, yn = 0, xe = 0, ye = 0;
  frame.ProjectToScreen(A0, h0, x0, y0);
  screenOf(ra, dec + 0.0001, xn, yn);
  screenOf(ra + 0.0001 / std::max(std::cos(dec), 1e-6), dec, xe, ye);
  const double dx = xn - x0, dy = yn - y0;
  // 0 with north straight up, growing counter-clockwise.
  f.theta = NormalizeAngle(std::atan2(-dx, -dy));
  // Seen from inside the sphere east lies counter-clockwise of north; the
  // other way round the chart is a mirror image of the sky.
  f.mirrored = dx * (ye - y0) - dy * (xe - x0) > 0;
  f.sideArcmin = (std::fabs(std::sin(f.theta)) + std::fabs(std::cos(f.theta))) * f.widthArcmin;
  return f;
}

bool ViewTooLargeForSurvey(const DssField& f, int survey) {
  const double limit = survey == 1 ? 1.0 : 0.5;
  return f.widthDegrees >= limit || f.heightDegrees >= limit;
}

bool SquareTooLargeForSurvey(const DssField& f, int survey) {
  return f.sideArcmin >= (survey == 1 ? 60.0 : 30.0);
}

int EstimatedPictureKilobytes(const DssField& f, int survey) {
  const int kb = static_cast<int>(f.sideArcmin * f.sideArcmin);
  return survey == 1 ? kb : kb * 3;
}

}  // namespace orbisto
