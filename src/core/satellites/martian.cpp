// Phobos and Deimos: precessing Keplerian ellipses on each moon's local
// Laplace plane, from the JPL Solar System Dynamics mean elements (solution
// MAR080, epoch 1950 January 1.0 TT).
#include <cmath>

#include "core/satellites/satellite_theories.h"

namespace orbisto::satellites {

namespace {

constexpr double kEpoch = 2433282.5;  // 1950 January 1.0 TT

struct MeanElements {
  double a;  // km
  double e;
  double omega;            // argument of periapsis at the epoch, degrees
  double meanAnomaly;      // degrees
  double inclination;      // to the Laplace plane, degrees
  double node;             // on the Laplace plane, from its node on the ICRF equator, degrees
  double rate;             // rate of the mean longitude, degrees/day
  double apsePeriod;       // years for the periapsis to advance 360 degrees
  double nodePeriod;       // years for the node to regress 360 degrees
  double poleRa, poleDec;  // pole of the Laplace plane, ICRF, degrees
};

constexpr MeanElements kMoons[2] = {
    {9376, 0.0151, 150.057, 91.059, 1.075, 207.784, 1128.8447569, 1.1316, 2.2617, 317.671, 52.893},
    {23458, 0.0002, 260.729, 325.329, 1.788, 24.525, 285.1618790, 27.3703, 54.5367, 316.657,
     53.529},
};

void MoonVector(const MeanElements& m, double t, double v[3]) {
  const double years = t / 365.25;
  const double lambda = (m.node + m.omega + m.meanAnomaly + m.rate * t) * kDegToRad;
  const double node = (m.node - 360.0 * years / m.nodePeriod) * kDegToRad;
  const double omega = (m.omega + 360.0 * years / m.apsePeriod) * kDegToRad;
  const double meanAnomaly = std::remainder(lambda - node - omega, 2 * kPi);

  double ecc = meanAnomaly;  // eccentric anomaly
  for (int i = 0; i < 10; ++i) {
    const double step = (ecc - m.e * std::sin(ecc) - meanAnomaly) / (1 - m.e * std::cos(ecc));
    ecc -= step;
    if (std::fabs(step) < 1e-14) break;
  }
  // In the orbit plane, x toward periapsis.
  const double px = m.a * (std::cos(ecc) - m.e);
  const double py = m.a * std::sqrt(1 - m.e * m.e) * std::sin(ecc);
  // On the Laplace plane, x toward its ascending node on the ICRF equator.
  const double co = std::cos(omega), so = std::sin(omega);
  const double cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(m.inclination * kDegToRad), si = std::sin(m.inclination * kDegToRad);
  const double x = (cn * co - sn * so * ci) * px + (-cn * so - sn * co * ci) * py;
  const double y = (sn * co + cn * so * ci) * px + (-sn * so + cn * co * ci) * py;
  const double z = (so * si) * px + (co * si) * py;
  // Laplace plane to ICRF: R3(-(alpha + 90 deg)) R1(-(90 deg - delta)).
  const double ra = m.poleRa * kDegToRad, dec = m.poleDec * kDegToRad;
  const double y1 = y * std::sin(dec) - z * std::cos(dec);
  const double z1 = y * std::cos(dec) + z * std::sin(dec);
  const double cr = std::cos(ra + kPi / 2), sr = std::sin(ra + kPi / 2);
  v[0] = cr * x - sr * y1;
  v[1] = sr * x + cr * y1;
  v[2] = z1;
}

}  // namespace

void MartianSatellites(const PlanetView& view, double xs[9], double ys[9]) {
  const double t = view.jdTT - view.lightTime - kEpoch;
  for (int k = 0; k < 2; ++k) {
    double v[3];
    MoonVector(kMoons[k], t, v);
    TangentOffsets(view, v, xs[k + 1], ys[k + 1]);
  }
}

}  // namespace orbisto::satellites
