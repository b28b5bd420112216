/*
 * Turns three decoded coefficient tables into one Ephemeris and sums their series into geometric
 * positions. Loading is all or nothing: FromTables copies the series, then derives two Pluto
 * orbits from them, and a failed check yields null. After that the position methods are const and
 * only read the stored terms. OfDate takes an Instant from MakeInstant, so several bodies can
 * share its matrix: the Moon's series needs only pA to be of date, while the planets and Pluto
 * come out in J2000 and are rotated.
 */
#include "core/ephemeris/ephemeris.h"

#include <cmath>
#include <limits>

#include "core/units.h"

namespace orbisto::ephemeris {

namespace {

using units::kDegToRad;
using units::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gaussian gravitational constant squared: GM of the Sun in AU^3/day^2.
constexpr double kGmSun = 0.01720209895 * 0.01720209895;
// Mass of the Sun over the mass of each planet (IAU 2009 / DE405 values;
// the Earth's includes the Moon), Mercury to Neptune.
constexpr double kSunOverPlanet[8] = {6023600.0, 408523.71, 328900.56, 3098708.0,
                                      1047.3486, 3497.898,  22902.98,  19412.24};

// VSOP87's J2000 frame against DE405's (which the IAU 2006 precession
// continues): VSOP87B longitudes run +0.07" ahead, measured at 1,000 instants
// 1960-2060; a turn about the J2000 ecliptic
// pole removes it. Applied to the Earth and the planets alike, so geocentric
// directions get it too.
constexpr double kVsopLongitudeOffset = -0.07 * units::kArcsecToRad;

// A null error is allowed and simply drops the reason.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

Vec3 ToCartesian(const Spherical& s) {
  const Vec3 u = UnitVector(s.longitude, s.latitude);
  return {u.x * s.distance, u.y * s.distance, u.z * s.distance};
}

Spherical FromCartesian(const Vec3& v) {
  Spherical s;
  ToSpherical(v, &s.longitude, &s.latitude);
  s.distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return s;
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

}  // namespace

// One century after J2000, jdTT = 2488070 gives T = 1 and tau = 0.1; mixing up the two scales
// would put a series off by powers of ten.
Instant MakeInstant(double jdTT) {
  Instant t;
  t.jdTT = jdTT;
  t.tau = (jdTT - kJ2000) / 365250.0;
  t.T = (jdTT - kJ2000) / 36525.0;
  t.pA = GeneralPrecession(t.T);
  t.precession = EclipticPrecessionMatrix(t.T);
  return t;
}

std::unique_ptr<Ephemeris> Ephemeris::Load(const std::string& folder, std::string* error) {
  const std::string dir = folder + "/ephemeris/";
  TableFile vsop, elp, pluto;
  // Reading stops at the first failure, whose reason already carries the path. The column counts
  // 3, 6 and 9 are the row widths that FromTables indexes.
  if (!ReadTableFile(dir + "vsop87b.eph", "VSOP", 3, &vsop, error) ||
      !ReadTableFile(dir + "elpmpp02.eph", "ELPM", 6, &elp, error) ||
      !ReadTableFile(dir + "pluto.eph", "PLUT", 9, &pluto, error)) {
    return nullptr;
  }
  std::string why;
  std::unique_ptr<Ephemeris> e = FromTables(vsop, elp, pluto, &why);
  // FromTables names only the file, so the folder is put in front here.
  if (!e && error) *error = dir + ": " + why;
  return e;
}

std::unique_ptr<Ephemeris> Ephemeris::FromTables(const TableFile& vsop, const TableFile& elp,
                                                 const TableFile& pluto, std::string* error) {
  std::unique_ptr<Ephemeris> e(new Ephemeris());
  // VSOP87B: bodies 0..7, coordinates 0..2, powers 0..5, each series once.
  if (vsop.columns != 3 || !vsop.constants.empty()) {
    Fail(error, "vsop87b.eph: unexpected layout");
    return nullptr;
  }
  bool seen[8][3][6] = {};
  for (const TableSeries& s : vsop.series) {
    // The range tests must stay ahead of the seen lookup, because they keep its indices inside the
    // array.
    if (s.body > 7 || s.coordinate > 2 || s.power > 5 || seen[s.body][s.coordinate][s.power]) {
      Fail(error, "vsop87b.eph: bad or repeated series");
      return nullptr;
    }
    seen[s.body][s.coordinate][s.power] = true;
    VsopCoordinate& c = e->planets_[s.body].lbr[s.coordinate];
    std::vector<VsopTerm>& terms = c.powers[s.power];
    for (size_t r = 0; r < s.rowCount; ++r) {
      const double* row = vsop.Row(s.firstRow + r);
      terms.push_back({row[0], row[1], row[2]});
    }
    // Series may come in any order: powers 3 and then 1 leave powerCount at 4. A power without
    // rows stays empty and adds zero to the sum.
    if (s.rowCount > 0 && s.power + 1 > c.powerCount) c.powerCount = s.power + 1;
  }
  for (int p = 0; p < 8; ++p) {
    for (int c = 0; c < 3; ++c) {
      // Power 0 is required for each coordinate; higher powers may be absent.
      if (e->planets_[p].lbr[c].powers[0].empty()) {
        Fail(error, "vsop87b.eph: planet " + std::to_string(p) + " lacks a series");
        return nullptr;
      }
    }
  }

  // ELP/MPP02: W1[5] and the Moon's L, B, R, powers 0..3.
  if (elp.columns != 6 || elp.constants.size() != 5) {
    Fail(error, "elpmpp02.eph: unexpected layout");
    return nullptr;
  }
  for (int i = 0; i < 5; ++i) e->w1_[i] = elp.constants[i];
  bool seenMoon[3][4] = {};
  for (const TableSeries& s : elp.series) {
    if (s.body != kMoonBody || s.coordinate > 2 || s.power > 3 || seenMoon[s.coordinate][s.power]) {
      Fail(error, "elpmpp02.eph: bad or repeated series");
      return nullptr;
    }
    seenMoon[s.coordinate][s.power] = true;
    ElpCoordinate& c = e->moon_[s.coordinate];
    for (size_t r = 0; r < s.rowCount; ++r) {
      const double* row = elp.Row(s.firstRow + r);
      c.powers[s.power].push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    }
    if (s.rowCount > 0 && s.power + 1 > c.powerCount) c.powerCount = s.power + 1;
  }
  for (int c = 0; c < 3; ++c) {
    if (e->moon_[c].powers[0].empty()) {
      Fail(error, "elpmpp02.eph: the Moon lacks a series");
      return nullptr;
    }
  }

  // Pluto: one table of 43 rows (Meeus table 37.A).
  if (pluto.columns != 9 || !pluto.constants.empty() || pluto.series.size() != 1 ||
      pluto.series[0].body != kPlutoBody || pluto.series[0].coordinate != 3 ||
      pluto.series[0].rowCount != 43) {
    Fail(error, "pluto.eph: unexpected layout");
    return nullptr;
  }
  // The only series starts at row 0, so r indexes the table directly.
  for (size_t r = 0; r < 43; ++r) {
    const double* v = pluto.Row(r);
    e->pluto_.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
  }

  // These two calls evaluate both the Pluto terms and the outer planets' series, so they must
  // follow all the loading above.
  e->plutoBefore_ = e->OsculatingOrbit(kPlutoSeriesFirst);
  e->plutoAfter_ = e->OsculatingOrbit(kPlutoSeriesLast);
  // Written as a negation so that a NaN eccentricity is refused too, along with the 2.0 that
  // OsculatingOrbit returns for an unusable state.
  if (!(e->plutoBefore_.e < 1.0 && e->plutoAfter_.e < 1.0)) {
    Fail(error, "pluto.eph: the table gives no bound orbit");
    return nullptr;
  }
  return e;
}

// The index is not checked here: planet must be 0..7.
size_t Ephemeris::PlanetTermCount(int planet) const {
  size_t n = 0;
  for (const VsopCoordinate& c : planets_[planet].lbr)
    for (const auto& p : c.powers) n += p.size();
  return n;
}

size_t Ephemeris::MoonTermCount() const {
  size_t n = 0;
  for (const ElpCoordinate& c : moon_)
    for (const auto& p : c.powers) n += p.size();
  return n;
}

// Horner's scheme from the highest power down: with powerCount 3 the result is (s2 * tau + s1) *
// tau + s0. A powerCount of 0 gives 0.
double Ephemeris::SumVsop(const VsopCoordinate& c, double tau) {
  double result = 0.0;
  for (int p = c.powerCount - 1; p >= 0; --p) {
    double s = 0.0;
    for (const VsopTerm& t : c.powers[p]) s += t.a * std::cos(t.b + t.c * tau);
    result = result * tau + s;
  }
  return result;
}

// Horner's scheme runs twice: over the powers of T outside, and inside each sine over a phase that
// is itself a quartic in T. The result keeps the table's unit, which MoonOfDate converts.
double Ephemeris::SumElp(const ElpCoordinate& c, double T) {
  double result = 0.0;
  for (int p = c.powerCount - 1; p >= 0; --p) {
    double s = 0.0;
    for (const ElpTerm& t : c.powers[p]) {
      s += t.a * std::sin(t.p0 + T * (t.p1 + T * (t.p2 + T * (t.p3 + T * t.p4))));
    }
    result = result * T + s;
  }
  return result;
}

// The longitude is left as summed, neither reduced to one turn nor corrected by
// kVsopLongitudeOffset; callers do both where they need it. The planet must be 0..7.
Spherical Ephemeris::Vsop87(double tau, int planet) const {
  const VsopPlanet& p = planets_[planet];
  Spherical s;
  s.longitude = SumVsop(p.lbr[0], tau);
  s.latitude = SumVsop(p.lbr[1], tau);
  s.distance = SumVsop(p.lbr[2], tau);
  return s;
}

// Angles are summed in degrees and converted at the end; the distance is in AU throughout. No date
// is refused here, which OsculatingOrbit relies on when it samples half a day beyond either end of
// the range.
Spherical Ephemeris::PlutoSeries(double jdTT) const {
  const double T = (jdTT - kJ2000) / 36525.0;
  const double J = 34.35 + 3034.9057 * T;
  const double S = 50.08 + 1222.1138 * T;
  const double P = 238.96 + 144.96 * T;
  double l = 0, b = 0, r = 0;
  for (const PlutoTerm& t : pluto_) {
    const double alpha = (t.i * J + t.j * S + t.k * P) * kDegToRad;
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    l += t.lA * sa + t.lB * ca;
    b += t.bA * sa + t.bB * ca;
    r += t.rA * sa + t.rB * ca;
  }
  Spherical s;
  s.longitude = std::fmod((l + 238.958116 + 144.96 * T) * kDegToRad, 2.0 * kPi);
  // fmod keeps the sign of its argument, so -30 degrees becomes 330 here.
  if (s.longitude < 0) s.longitude += 2.0 * kPi;
  s.latitude = (b - 3.908239) * kDegToRad;
  s.distance = r + 40.7241346;
  return s;
}

// The Sun's position from the barycentre of the Sun and the planets,
// -sum(m_i r_i) / (M_sun + sum m_i), from Jupiter to Neptune only: the inner
// planets move the Sun by less than 3e-6 AU (0.015" seen from Pluto).
Vec3 Ephemeris::SunFromBarycentre(double jdTT) const {
  const double tau = (jdTT - kJ2000) / 365250.0;
  // Masses are in units of the Sun's. The total takes in all eight planets, although only four
  // contribute to the weighted sum below.
  double massSum = 1.0;
  for (double k : kSunOverPlanet) massSum += 1.0 / k;
  Vec3 s;
  for (int p = 4; p < 8; ++p)
    s = Add(s, Scale(ToCartesian(Vsop87(tau, p)), -1.0 / kSunOverPlanet[p]));
  return Scale(s, 1.0 / massSum);
}

// Pluto from the Sun plus the Sun from the barycentre is Pluto from the barycentre. About that
// point the path is closer to a fixed ellipse, since the Sun's own swing, mostly due to Jupiter,
// is taken out.
Vec3 Ephemeris::PlutoBarycentric(double jdTT) const {
  return Add(ToCartesian(PlutoSeries(jdTT)), SunFromBarycentre(jdTT));
}

// Converts a position and a velocity at one date into the elements that OnOrbit needs. The
// returned ellipse passes through that position with that velocity.
Ephemeris::KeplerOrbit Ephemeris::OsculatingOrbit(double jdTT) const {
  double massSum = 1.0;
  for (double k : kSunOverPlanet) massSum += 1.0 / k;
  const double mu = kGmSun * massSum;
  const double h = 0.5;  // days; the series and the Sun's offset are smooth at this step
  const Vec3 r = PlutoBarycentric(jdTT);
  // Central difference over 2h: the factor 0.5 / h is 1 for h = 0.5, which leaves AU per day, the
  // unit of mu.
  const Vec3 v = Scale(Sub(PlutoBarycentric(jdTT + h), PlutoBarycentric(jdTT - h)), 0.5 / h);
  const double rn = Norm(r);
  const Vec3 w = Cross(r, v);
  // The eccentricity vector points to perihelion and its length is e. The order of the cross
  // products matters, as swapping the operands flips the sign.
  const Vec3 eVec = Sub(Scale(Cross(v, w), 1.0 / mu), Scale(r, 1.0 / rn));
  KeplerOrbit o;
  o.epoch = jdTT;
  o.e = Norm(eVec);
  // Energy equation: 1/a = 2/r - v^2/mu. A negative a means an unbound path.
  o.a = 1.0 / (2.0 / rn - Dot(v, v) / mu);
  // e must also exceed 0, because the direction of perihelion is found by dividing by it.
  if (!(o.e < 1.0 && o.e > 0.0 && o.a > 0.0)) {
    o.e = 2.0;  // reported by FromTables
    return o;
  }
  o.n = std::sqrt(mu / (o.a * o.a * o.a));
  o.p = Scale(eVec, 1.0 / o.e);
  // q lies in the orbital plane, 90 degrees ahead of p in the direction of motion. w is
  // perpendicular to the unit vector p, so dividing by the length of w gives unit length.
  o.q = Scale(Cross(w, o.p), 1.0 / Norm(w));
  // From r = a(1 - e cos E) and r.v = e sqrt(mu a) sin E. Using both in atan2 settles whether the
  // body is moving away from perihelion or towards it.
  const double cosE = (1.0 - rn / o.a) / o.e;
  const double sinE = Dot(r, v) / (o.e * std::sqrt(mu * o.a));
  const double E = std::atan2(sinE, cosE);
  o.meanAnomaly = E - o.e * std::sin(E);
  return o;
}

Vec3 Ephemeris::OnOrbit(const KeplerOrbit& o, double jdTT) const {
  // Reducing M to -pi..pi keeps Newton's starting value close to the root, even centuries from the
  // epoch.
  const double M = std::remainder(o.meanAnomaly + o.n * (jdTT - o.epoch), 2.0 * kPi);
  double E = M + o.e * std::sin(M);
  for (int i = 0; i < 20; ++i) {  // Newton; converges in a handful of steps for e = 0.25
    const double dE = (E - o.e * std::sin(E) - M) / (1.0 - o.e * std::cos(E));
    E -= dE;
    // The negated test also ends the loop when dE is NaN.
    if (!(std::fabs(dE) > 1e-15)) break;
  }
  // x is measured from the focus, not the centre: at E = 0 it is a(1 - e), the perihelion
  // distance.
  const double x = o.a * (std::cos(E) - o.e);
  const double y = o.a * std::sqrt(1.0 - o.e * o.e) * std::sin(E);
  return Add(Scale(o.p, x), Scale(o.q, y));
}

Spherical Ephemeris::PlutoJ2000(double jdTT) const {
  if (jdTT >= kPlutoSeriesFirst && jdTT <= kPlutoSeriesLast) return PlutoSeries(jdTT);
  // NaN and infinities fail the range test above and would otherwise go on to an orbit.
  if (!std::isfinite(jdTT)) return {kNaN, kNaN, kNaN};
  const KeplerOrbit& o = jdTT < kPlutoSeriesFirst ? plutoBefore_ : plutoAfter_;
  // Subtracting the Sun's offset undoes the addition in PlutoBarycentric, so at the end of the
  // range the orbit meets the series to within rounding.
  return FromCartesian(Sub(OnOrbit(o, jdTT), SunFromBarycentre(jdTT)));
}

Spherical Ephemeris::HeliocentricJ2000(double jdTT, int body) const {
  if (body == kPlutoBody) return PlutoJ2000(jdTT);
  // The Moon also gets NaN here, since its series is geocentric.
  if (body < 0 || body > 7) return {kNaN, kNaN, kNaN};
  Spherical s = Vsop87((jdTT - kJ2000) / 365250.0, body);
  s.longitude = std::fmod(s.longitude + kVsopLongitudeOffset, 2.0 * kPi);
  if (s.longitude < 0) s.longitude += 2.0 * kPi;
  return s;
}

// The w1_ polynomial and pA are in radians, the series sums for longitude and latitude in
// arcseconds and the one for distance in kilometres. Adding pA counts the longitude from the
// equinox of date.
Spherical Ephemeris::MoonOfDate(double T, double pA) const {
  constexpr double kAsec = kPi / 648000.0;
  const double w1 = w1_[0] + T * (w1_[1] + T * (w1_[2] + T * (w1_[3] + T * w1_[4])));
  Spherical s;
  double lon = std::fmod(w1 + SumElp(moon_[0], T) * kAsec + pA, 2.0 * kPi);
  if (lon < 0) lon += 2.0 * kPi;
  // A tiny negative longitude plus 2pi can round to exactly 2pi, which is outside the half-open
  // range.
  s.longitude = lon < 2.0 * kPi ? lon : 0.0;
  s.latitude = SumElp(moon_[1], T) * kAsec;
  s.distance = SumElp(moon_[2], T) / kKmPerAu;
  return s;
}

Spherical Ephemeris::OfDate(const Instant& t, int body) const {
  if (body == kMoonBody) return MoonOfDate(t.T, t.pA);
  if (body < 0 || body > kPlutoBody) return {kNaN, kNaN, kNaN};
  Spherical j2000;
  if (body == kPlutoBody) {
    j2000 = PlutoJ2000(t.jdTT);
  } else {
    j2000 = Vsop87(t.tau, body);
    // No reduction to one turn is needed, as the longitude only enters a sine and a cosine and
    // ToSpherical reduces the result.
    j2000.longitude += kVsopLongitudeOffset;
  }
  Spherical s;
  ToSpherical(t.precession * UnitVector(j2000.longitude, j2000.latitude), &s.longitude,
              &s.latitude);
  // A rotation leaves lengths unchanged, so the distance bypasses the matrix.
  s.distance = j2000.distance;
  return s;
}

}  // namespace orbisto::ephemeris
