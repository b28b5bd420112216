#include "core/ephemeris/delta_t.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace orbisto::ephemeris {

namespace {

// Delta T at 1 January of each year from 1955 to 2025, seconds, as published
// by the IERS and the US Naval Observatory (the Astronomical Almanac's table of
// Delta T; from 1973 on 32.184 s + (TAI - UTC) - (UT1 - UTC) of the IERS EOP
// 14 C04 series and, for 2023-2025, IERS Bulletin A).
constexpr double kFirstTabulatedYear = 1955.0;
constexpr std::array kMeasured = {
    31.07, 31.35, 31.68, 32.18, 32.68, 33.15, 33.59, 34.00, 34.47, 35.03,  // 1955-1964
    35.73, 36.54, 37.43, 38.29, 39.20, 40.18, 41.17, 42.23, 43.37, 44.48,  // 1965-1974
    45.48, 46.46, 47.52, 48.53, 49.59, 50.54, 51.38, 52.17, 52.96, 53.79,  // 1975-1984
    54.34, 54.87, 55.32, 55.82, 56.30, 56.86, 57.57, 58.31, 59.12, 59.98,  // 1985-1994
    60.79, 61.63, 62.30, 62.97, 63.47, 63.83, 64.09, 64.30, 64.47, 64.57,  // 1995-2004
    64.69, 64.85, 65.15, 65.46, 65.78, 66.07, 66.32, 66.60, 66.91, 67.28,  // 2005-2014
    67.64, 68.10, 68.59, 68.97, 69.22, 69.36, 69.36, 69.29, 69.20, 69.17,  // 2015-2024
    69.14,                                                                 // 2025
};
constexpr double kLastTabulatedYear = kFirstTabulatedYear + kMeasured.size() - 1;

// The long-term model: Morrison & Stephenson (2004), "Historical values of the
// Earth's clock error Delta T and the calculation of eclipses", J. Hist.
// Astron. 35, 327: a parabola from the tidal slowing of the Earth's rotation.
double LongTermParabola(double y) {
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// Between the last measured value and 2150 a cubic takes the value and the
// rate of the last measured year to those of the long-term parabola, so that
// the curve has neither a jump nor a kink at either end: for the next few
// years it stays near the measured values, then bends towards the parabola.
constexpr double kModelJoinYear = 2150.0;

double Extrapolated(double y) {
  const double y0 = kLastTabulatedYear, y1 = kModelJoinYear, span = y1 - y0;
  const double v0 = kMeasured.back();
  const double r0 = kMeasured.back() - kMeasured[kMeasured.size() - 2];  // s per year
  const double v1 = LongTermParabola(y1);
  const double r1 = 2.0 * 32.0 * (y1 - 1820.0) / 1e4;  // d/dy of the parabola
  const double s = (y - y0) / span, s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * span * r0 + (3 * s2 - 2 * s3) * v1 +
         (s3 - s2) * span * r1;
}

}  // namespace

double DeltaTSeconds(double y) {
  if (y < -500.0) return LongTermParabola(y);
  if (y < 500.0) {
    const double u = y / 100.0;
    return 10583.6 +
           u * (-1014.41 +
                u * (33.78311 +
                     u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600.0) {
    const double u = (y - 1000.0) / 100.0;
    return 1574.2 +
           u * (-556.01 +
                u * (71.23472 +
                     u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  if (y < 1700.0) {
    const double t = y - 1600.0;
    return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
  }
  if (y < 1800.0) {
    const double t = y - 1700.0;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
  }
  if (y < 1860.0) {
    const double t = y - 1800.0;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 +
                     t * (0.0041116 +
                          t * (-0.00037436 +
                               t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900.0) {
    const double t = y - 1860.0;
    return 7.62 +
           t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
  }
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < kFirstTabulatedYear) {  // 0.02 s below the first measured value at the join
    const double t = y - 1950.0;
    return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
  }
  if (y < kLastTabulatedYear) {
    // Linear between the values of 1 January.
    const double i = std::floor(y - kFirstTabulatedYear);
    const std::size_t k = static_cast<std::size_t>(i);
    const double f = y - kFirstTabulatedYear - i;
    return kMeasured[k] + f * (kMeasured[k + 1] - kMeasured[k]);
  }
  if (y < kModelJoinYear) return Extrapolated(y);
  // y >= 2150, and a NaN year ends here too (every comparison above is false).
  return LongTermParabola(y);
}

double DeltaTForJulianDayUT(double julianDayUT) {
  return DeltaTSeconds(2000.0 + (julianDayUT - 2451545.0) / 365.25);
}

double TerrestrialTimeFromUT(double julianDayUT) {
  return julianDayUT + DeltaTForJulianDayUT(julianDayUT) / 86400.0;
}

}  // namespace orbisto::ephemeris
