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

// Annual aberration: a geometric geocentric place to the place seen from the
// moving Earth, by Meeus eq. 23.3 with the constant of aberration taken as
// 20.49" (the IAU 1976 value is 20.49552") and the Sun's geometric longitude
// (the Earth's heliocentric longitude plus pi). The terms of the Earth's
// orbital eccentricity (under 0.34") are left out; on the true equator of date
// after ApplyNutation.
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

// Atmospheric refraction in radians to add to a true (airless) altitude; zero
// when refraction is off and below a true altitude of 0.1 degree, so that a
// body under the horizon stays under it. Above 15 degrees Meeus's formula for
// true altitudes (ch. 16), 58.276" cot h - 0.0824" cot^3 h; from 0.1 to 15
// degrees an empirical fit in arcminutes, (q ln(h + a) + b)^2 with h in
// degrees, in two pieces that meet at 4 degrees, which stays within -2.1% and
// +1.2% of Saemundsson's formula (Sky & Telescope 72, 70, 1986) below 10
// degrees and falls 4.5% under it at 15. Scaled by the state's
// refractionFactor, (P / 1013.25 hPa) (273 K / (273 K + T)); Meeus's
// coefficients are for 1010 hPa and 10 C, which that factor brings down by
// 3.8%.
double Refraction(const SkyState& s, double altitude);

// Linear proper motion from 2000 January 1.0 (JD 2451544.5) to the
// observation's Julian day, in Julian years. pmRa is the rate of right
// ascension itself (d alpha / dt, not mu_alpha cos delta) and pmDec that of
// declination, both in milliarcseconds per year; they are added as they are.
void ApplyProperMotion(const SkyState& s, double& ra, double& dec, double pmRa, double pmDec);

// Precession of right ascension and declination from the J2000 equator and
// equinox to the mean equator and equinox of the observation's Julian day, by
// the rotation R3(-z) R2(theta) R3(-zeta) (the rigorous formulas of Meeus eq.
// 21.4). The angles are Newcomb's for the starting epoch 1950.0 (zeta =
// 2304.948" t + 0.302" t^2 + 0.018" t^3, z = 2304.948" t + 1.093" t^2 + 0.019"
// t^3, theta = 2004.255" t - 0.426" t^2 - 0.042" t^3, t in tropical centuries
// of 36524.2199 days), counted here from JD 2451544.5: they differ from the IAU
// 1976 angles for J2000 (Lieske et al. 1977, A&A 58, 1; Meeus ch. 21) by 1.27"
// per century in zeta and z, so a place differs by up to 0.6" in 2026 and 2.4"
// in 2100.
void PrecessFromJ2000(const SkyState& s, double& ra, double& dec);

// Right ascension and declination of the mean equator of date back to the
// J2000 equator and equinox: the inverse of PrecessFromJ2000 (the transposed
// precession matrix).
void PrecessToJ2000(const SkyState& s, double& ra, double& dec);

// The rotation that PrecessFromJ2000 applies, as a matrix for a Julian day:
// v(date) = M v(J2000) for unit vectors (x to the equinox, z to the pole).
std::array<std::array<double, 3>, 3> PrecessionMatrix(double julianDay);

// A catalogue position (J2000) to the horizon of the observation: precessed
// to the mean equator of date with s.precession, then EquatorialToHorizontal.
// Nutation and aberration are not applied to catalogue objects on the chart.
void CatalogueToHorizontal(const SkyState& s, double ra, double dec, double& azimuth,
                           double& altitude);

// A catalogue place (J2000 equator and equinox) to the apparent place of the
// observation's date, on the true equator and equinox of date, as a telescope
// mount that works in coordinates of the date ("JNow") expects it: precession,
// nutation, then annual aberration.
void CatalogueToApparentOfDate(const SkyState& s, double& ra, double& dec);

// Great-circle angle between two directions on the sphere (right ascensions
// and declinations, or longitudes and latitudes; radians in and out), by
// Vincenty's form of the distance, exact at small and large angles alike.
double AngularSeparation(double ra1, double dec1, double ra2, double dec2);

}  // namespace orbisto
