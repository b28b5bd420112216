// Moving positions between the ecliptic, equatorial and horizontal frames, and
// the corrections: nutation, annual aberration, parallax, refraction, proper
// motion and precession. Angles in radians throughout (right ascension and
// azimuth 0..2pi); the observation's quantities (obliquity, nutation, sidereal
// time, place, weather) come from the SkyState given, as ComputeSkyState left
// them. "Meeus" is J. Meeus, Astronomical Algorithms, 2nd ed. (1998).
#pragma once

#include <array>

namespace orbisto {

struct SkyState;

// x reduced into 0..2pi.
double NormalizeAngle(double x);

// Ecliptic longitude and latitude (lambda, beta) to right ascension and
// declination on the same equinox, with the obliquity s.obliquity (the mean
// obliquity of date): Meeus eq. 13.3 and 13.4. A geocentric place on the mean
// ecliptic of date comes out on the mean equator and equinox of date.
void EclipticToEquatorial(const SkyState& s, double lambda, double beta, double& ra, double& dec);

// Nutation: a place on the mean equator and equinox of date moved to the true
// equator and equinox of date, by the first-order formulas of Meeus eq. 23.1
// with the nutation in longitude and obliquity of the state (Delta psi,
// Delta epsilon) and the mean obliquity. Not usable within a few arcminutes of
// the celestial poles (tan dec).
void ApplyNutation(const SkyState& s, double& ra, double& dec);

// The Earth's velocity over the speed of light as a vector on the true equator
// and equinox of date (x to the equinox, z to the pole), from the Sun's
// geometric longitude (s.earthLongitude + pi), the eccentricity and perihelion
// of the Earth's orbit and the obliquity: Meeus eq. 23.3 with its terms in e,
// the constant of aberration 20.49552" (IAU 1976). Within about 0.02" of the
// Earth's barycentric velocity.
std::array<double, 3> AberrationVector(const SkyState& s);

// Annual aberration: a geometric geocentric place on the true equator of date
// to the place seen from the moving Earth, u + beta - (u . beta) u with beta
// from AberrationVector. Stars and planets only: the Moon shares the Earth's
// orbital motion and has its light time instead.
void ApplyAberration(const SkyState& s, double& ra, double& dec);

// Diurnal parallax: a geocentric place and the body's distance in AU to the
// place seen by the observer (topocentric), by the rigorous formulas of Meeus
// eq. 40.2 and 40.3, with the equatorial horizontal parallax 8.796" at 1 AU,
// the local sidereal time and the observer's geocentric terms rho sin phi',
// rho cos phi' of the state.
void ApplyParallax(const SkyState& s, double& ra, double& dec, double distance);

// Right ascension and declination to azimuth (from the north through the
// east, 0..2pi) and altitude for a local sidereal time lst and the observer's
// latitude (Meeus eq. 13.5 and 13.6, azimuth turned to start from the north).
// The altitude includes Refraction(s, altitude) when refraction is on.
void EquatorialToHorizontal(const SkyState& s, double lst, double ra, double dec, double& azimuth,
                            double& altitude);

// Atmospheric refraction in radians to add to a true (airless) altitude:
// Saemundsson's formula (Sky & Telescope 72, 70, 1986; Meeus eq. 16.4),
// 1.02' cot(h + 10.3 / (h + 5.11)), h in degrees, continuous through the
// horizon (34' at 0, 29' at a true altitude of 0, 39' at -1 degree), fading
// linearly from -1 to -3 degrees of true altitude so that nothing deeper is
// lifted. Zero when refraction is off. Scaled by the state's refractionFactor,
// (P / 1010 hPa) (283 K / (273 K + T)), the formula being for 1010 hPa and 10 C.
double Refraction(const SkyState& s, double altitude);

// Proper motion from the catalogue epoch J2000.0 (JD 2451545.0) to the
// observation's Julian day, in Julian years. pmRaCosDec is mu_alpha cos delta
// (the motion on the sky, as Hipparcos and Tycho-2 give it) and pmDec mu_delta,
// both in milliarcseconds per year: a straight path on the tangent plane
// brought back to the sphere (no radial velocity).
void ApplyProperMotion(const SkyState& s, double& ra, double& dec, double pmRaCosDec, double pmDec);

// Precession of right ascension and declination from the J2000 equator and
// equinox to the mean equator and equinox of the observation's Julian day, by
// the rotation R3(-z) R2(theta) R3(-zeta) with the IAU 2006 angles (P03:
// Capitaine, Wallace & Chapront 2003, A&A 412, 567; IERS Conventions 2010,
// eq. 5.40). The frame bias of the ICRS (0.02") is left out.
void PrecessFromJ2000(const SkyState& s, double& ra, double& dec);

// Right ascension and declination of the mean equator of date back to the
// J2000 equator and equinox: the inverse of PrecessFromJ2000 (the transposed
// precession matrix).
void PrecessToJ2000(const SkyState& s, double& ra, double& dec);

// The rotation that PrecessFromJ2000 applies, as a matrix for a Julian day:
// v(date) = M v(J2000) for unit vectors (x to the equinox, z to the pole).
std::array<std::array<double, 3>, 3> PrecessionMatrix(double julianDay);

// The rotation of nutation, from the mean equator and equinox of date to the
// true ones, with the state's mean obliquity and nutation:
// R1(-(eps + Delta eps)) R3(-Delta psi) R1(eps).
std::array<std::array<double, 3>, 3> NutationMatrix(const SkyState& s);

// Precession and nutation as one rotation, J2000 to the true equator and
// equinox of date (NutationMatrix times PrecessionMatrix); UpdatePrecession
// keeps it in s.precession.
std::array<std::array<double, 3>, 3> FrameOfDateMatrix(const SkyState& s);

// The apparent place of date of a J2000 direction (a star's or a deep-sky
// object's, proper motion already applied): precession and nutation by
// s.precession, then annual aberration by s.aberration. Right ascension and
// declination of the true equator and equinox of date ("JNow"), as a telescope
// mount and the almanacs give them. Needs the state as ComputeSkyState left it.
void J2000ToApparent(const SkyState& s, double& ra, double& dec);

// The inverse of J2000ToApparent (aberration undone to first order, 0.002").
void ApparentToJ2000(const SkyState& s, double& ra, double& dec);

// A catalogue place (J2000, epoch J2000) to its apparent place of date: proper
// motion when both rates are given (mas/yr, mu_alpha cos delta and mu_delta),
// then J2000ToApparent. Annual parallax is not applied (under 0.8").
void CatalogueToApparent(const SkyState& s, double& ra, double& dec,
                         const double* pmRaCosDec = nullptr, const double* pmDec = nullptr);

// A catalogue position (J2000) to the horizon of the observation: its apparent
// place (J2000ToApparent, no proper motion) by EquatorialToHorizontal.
void CatalogueToHorizontal(const SkyState& s, double ra, double dec, double& azimuth,
                           double& altitude);

// Great-circle angle between two directions on the sphere (right ascensions
// and declinations, or longitudes and latitudes; radians in and out), by
// Vincenty's form of the distance, exact at small and large angles alike.
double AngularSeparation(double ra1, double dec1, double ra2, double dec2);

}  // namespace orbisto
