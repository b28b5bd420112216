// Moving positions between the ecliptic, equatorial and horizontal frames, and
// the corrections: nutation, annual aberration, parallax, refraction, proper
// motion and precession. Radians throughout; the observation's quantities come
// from the SkyState given.
#pragma once

#include <array>

namespace orbisto {

struct SkyState;

// x reduced into 0..2pi.
double NormalizeAngle(double x);

void EclipticToEquatorial(const SkyState& s, double lambda, double beta, double& ra, double& dec);
void ApplyNutation(const SkyState& s, double& ra, double& dec);
void ApplyAberration(const SkyState& s, double& ra, double& dec);
// Geocentric apparent position and distance (AU) to topocentric.
void ApplyParallax(const SkyState& s, double& ra, double& dec, double distance);
// Refraction included when on.
void EquatorialToHorizontal(const SkyState& s, double lst, double ra, double dec,
                            double& azimuth, double& altitude);
// Refraction in radians for a true altitude (zero below 0.1 degree).
double Refraction(const SkyState& s, double altitude);
// Proper motions in milliarcseconds per year.
void ApplyProperMotion(const SkyState& s, double& ra, double& dec, double pmRa, double pmDec);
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

}  // namespace orbisto
