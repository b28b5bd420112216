// The four Galilean satellites: Meeus, Astronomical Algorithms (2nd ed.),
// chapter 44, the high-accuracy method after Lieske's theory E5.
// The maths follows the MIT-licensed transcription in the astronomia package
// (notice in LICENSE-MIT beside this file).
#include <algorithm>
#include <cmath>

#include "core/satellites/satellite_theories.h"

namespace orbisto::satellites {

namespace {
// Differential light-time constants of Io, Europa, Ganymede, Callisto.
constexpr double kLightK[4] = {17295, 21819, 27558, 36548};
// Goes with distances counted in Jupiter radii: Io's mean 5.90569 radii come to about 422,200 km.
// It is handed to PlanetEquatorToSky along with x and y, so their unit and this constant must
// change together.
constexpr double kJupiterRadiusKm = 71492;
}  // namespace

// Builds the mean arguments, sums the periodic terms into longitude, latitude and radius, turns
// these into rectangular coordinates about Jupiter and rotates them step by step into the line of
// sight. The view must be Jupiter's. Results go to indices 1 to 4; index 0 and indices 5 to 8 keep
// what they held. The working x counts positive to the west, and the last call turns it into the
// caller's sky offsets.
void GalileanSatellites(const PlanetView& view, double xs[9], double ys[9]) {
  constexpr double p = kDegToRad;
  // The slow precession and orbit angles take this time as it stands. Only t goes back by the
  // light time, because Io covers about 5.9 degrees in the 0.029 day that light needs for 5 AU.
  const double jde = view.jdTT;
  // Days from 1976 August 10, at the time the light left Jupiter.
  const double t = jde - 2443000.5 - view.lightTime;

  // Mean longitudes, in radians, at degrees per day. The first three are locked together: l1 - 3
  // l2 + 2 l3 stays at 180 degrees. The constants give 106.07719 - 527.19483 + 241.11766 =
  // -179.99998 and the rates cancel, so altering a single one of them breaks the resonance.
  const double l1 = 106.07719 * p + 203.48895579 * p * t;
  const double l2 = 175.73161 * p + 101.374724735 * p * t;
  const double l3 = 120.55883 * p + 50.317609207 * p * t;
  const double l4 = 84.44459 * p + 21.571071177 * p * t;
  // Longitudes of the perijoves. The radius series have negative cosine terms in l3 - pi3 and l4 -
  // pi4, so those satellites are nearest Jupiter when the two angles agree.
  const double pi1 = 97.0881 * p + 0.16138586 * p * t;
  const double pi2 = 154.8663 * p + 0.04726307 * p * t;
  const double pi3 = 188.184 * p + 0.00712734 * p * t;
  const double pi4 = 335.2868 * p + 0.00184 * p * t;
  // Longitudes of the nodes on Jupiter's equator. They run backwards, hence the minus signs:
  // omega1 goes once round in about 2711 days, or 7.4 years.
  const double omega1 = 312.3346 * p - 0.13279386 * p * t;
  const double omega2 = 100.4411 * p - 0.03263064 * p * t;
  const double omega3 = 119.1942 * p - 0.00717703 * p * t;
  const double omega4 = 322.6186 * p - 0.00175934 * p * t;
  // Slow inequality in Jupiter's own motion, about a third of a degree at most. It has to be known
  // before G, which includes it.
  const double Gamma = 0.33033 * p * std::sin(163.679 * p + 0.0010512 * p * t) +
                       0.03439 * p * std::sin(34.486 * p - 0.0161731 * p * t);
  // Phase of the libration about the 180-degree lock, with a period of about 2071 days. Its terms
  // in Sigma1, Sigma2 and Sigma3 combine to 0.00738 + 3 * 0.01778 + 2 * 0.00176 = 0.064 degree in
  // l1 - 3 l2 + 2 l3.
  const double phiLambda = 199.6766 * p + 0.1737919 * p * t;
  // Node of Jupiter's equator on its orbit. It is not const because precession is added further
  // down; the series before that point need the B1950 value.
  double psi = 316.5182 * p - 0.00000208 * p * t;
  // Mean anomalies of Jupiter (G) and Saturn (Gp), then the longitude of Jupiter's perihelion
  // (Pi), which is held fixed.
  const double G = 30.23756 * p + 0.0830925701 * p * t + Gamma;
  const double Gp = 31.97853 * p + 0.0334597339 * p * t;
  const double Pi = 13.469942 * p;

  // Periodic corrections to the longitudes. Coefficients are in degrees and p makes them radians;
  // the arguments are the uncorrected mean longitudes l1 to l4, as the series were fitted to
  // those. With l1 - l2 = 45 degrees, the leading term moves Io ahead by 0.47259 degree.
  const double Sigma1 =
      0.47259 * p * std::sin(2 * (l1 - l2)) + -0.03478 * p * std::sin(pi3 - pi4) +
      0.01081 * p * std::sin(l2 - 2 * l3 + pi3) + 0.00738 * p * std::sin(phiLambda) +
      0.00713 * p * std::sin(l2 - 2 * l3 + pi2) +
      -0.00674 * p * std::sin(pi1 + pi3 - 2 * Pi - 2 * G) +
      0.00666 * p * std::sin(l2 - 2 * l3 + pi4) + 0.00445 * p * std::sin(l1 - pi3) +
      -0.00354 * p * std::sin(l1 - l2) + -0.00317 * p * std::sin(2 * psi - 2 * Pi) +
      0.00265 * p * std::sin(l1 - pi4) + -0.00186 * p * std::sin(G) +
      0.00162 * p * std::sin(pi2 - pi3) + 0.00158 * p * std::sin(4 * (l1 - l2)) +
      -0.00155 * p * std::sin(l1 - l3) + -0.00138 * p * std::sin(psi + omega3 - 2 * Pi - 2 * G) +
      -0.00115 * p * std::sin(2 * (l1 - 2 * l2 + omega2)) + 0.00089 * p * std::sin(pi2 - pi4) +
      0.00085 * p * std::sin(l1 + pi3 - 2 * Pi - 2 * G) + 0.00083 * p * std::sin(omega2 - omega3) +
      0.00053 * p * std::sin(psi - omega2);
  // The largest correction of the four: the first term alone reaches 1.06 degrees. Bare angles
  // inside the sines, such as 52.225, are phases in degrees and need their own factor p.
  const double Sigma2 =
      1.06476 * p * std::sin(2 * (l2 - l3)) + 0.04256 * p * std::sin(l1 - 2 * l2 + pi3) +
      0.03581 * p * std::sin(l2 - pi3) + 0.02395 * p * std::sin(l1 - 2 * l2 + pi4) +
      0.01984 * p * std::sin(l2 - pi4) + -0.01778 * p * std::sin(phiLambda) +
      0.01654 * p * std::sin(l2 - pi2) + 0.01334 * p * std::sin(l2 - 2 * l3 + pi2) +
      0.01294 * p * std::sin(pi3 - pi4) + -0.01142 * p * std::sin(l2 - l3) +
      -0.01057 * p * std::sin(G) + -0.00775 * p * std::sin(2 * (psi - Pi)) +
      0.00524 * p * std::sin(2 * (l1 - l2)) + -0.0046 * p * std::sin(l1 - l3) +
      0.00316 * p * std::sin(psi - 2 * G + omega3 - 2 * Pi) +
      -0.00203 * p * std::sin(pi1 + pi3 - 2 * Pi - 2 * G) + 0.00146 * p * std::sin(psi - omega3) +
      -0.00145 * p * std::sin(2 * G) + 0.00125 * p * std::sin(psi - omega4) +
      -0.00115 * p * std::sin(l1 - 2 * l3 + pi3) + -0.00094 * p * std::sin(2 * (l2 - omega2)) +
      0.00086 * p * std::sin(2 * (l1 - 2 * l2 + omega2)) +
      -0.00086 * p * std::sin(5 * Gp - 2 * G + 52.225 * p) + -0.00078 * p * std::sin(l2 - l4) +
      -0.00064 * p * std::sin(3 * l3 - 7 * l4 + 4 * pi4) + 0.00064 * p * std::sin(pi1 - pi4) +
      -0.00063 * p * std::sin(l1 - 2 * l3 + pi4) + 0.00058 * p * std::sin(omega3 - omega4) +
      0.00056 * p * std::sin(2 * (psi - Pi - G)) + 0.00056 * p * std::sin(2 * (l2 - l4)) +
      0.00055 * p * std::sin(2 * (l1 - l3)) +
      0.00052 * p * std::sin(3 * l3 - 7 * l4 + pi3 + 3 * pi4) + -0.00043 * p * std::sin(l1 - pi3) +
      0.00041 * p * std::sin(5 * (l2 - l3)) + 0.00041 * p * std::sin(pi4 - Pi) +
      0.00032 * p * std::sin(omega2 - omega3) + 0.00032 * p * std::sin(2 * (l3 - G - Pi));
  // The first two terms are a double equation of the centre, one part following the satellite's
  // own perijove pi3 and the other following Callisto's, pi4.
  const double Sigma3 =
      0.1649 * p * std::sin(l3 - pi3) + 0.09081 * p * std::sin(l3 - pi4) +
      -0.06907 * p * std::sin(l2 - l3) + 0.03784 * p * std::sin(pi3 - pi4) +
      0.01846 * p * std::sin(2 * (l3 - l4)) + -0.0134 * p * std::sin(G) +
      -0.01014 * p * std::sin(2 * (psi - Pi)) + 0.00704 * p * std::sin(l2 - 2 * l3 + pi3) +
      -0.0062 * p * std::sin(l2 - 2 * l3 + pi2) + -0.00541 * p * std::sin(l3 - l4) +
      0.00381 * p * std::sin(l2 - 2 * l3 + pi4) + 0.00235 * p * std::sin(psi - omega3) +
      0.00198 * p * std::sin(psi - omega4) + 0.00176 * p * std::sin(phiLambda) +
      0.0013 * p * std::sin(3 * (l3 - l4)) + 0.00125 * p * std::sin(l1 - l3) +
      -0.00119 * p * std::sin(5 * Gp - 2 * G + 52.225 * p) + 0.00109 * p * std::sin(l1 - l2) +
      -0.001 * p * std::sin(3 * l3 - 7 * l4 + 4 * pi4) + 0.00091 * p * std::sin(omega3 - omega4) +
      0.0008 * p * std::sin(3 * l3 - 7 * l4 + pi3 + 3 * pi4) +
      -0.00075 * p * std::sin(2 * l2 - 3 * l3 + pi3) +
      0.00072 * p * std::sin(pi1 + pi3 - 2 * Pi - 2 * G) + 0.00069 * p * std::sin(pi4 - Pi) +
      -0.00058 * p * std::sin(2 * l3 - 3 * l4 + pi4) + -0.00057 * p * std::sin(l3 - 2 * l4 + pi4) +
      0.00056 * p * std::sin(l3 + pi3 - 2 * Pi - 2 * G) +
      -0.00052 * p * std::sin(l2 - 2 * l3 + pi1) + -0.0005 * p * std::sin(pi2 - pi3) +
      0.00048 * p * std::sin(l3 - 2 * l4 + pi3) + -0.00045 * p * std::sin(2 * l2 - 3 * l3 + pi4) +
      -0.00041 * p * std::sin(pi2 - pi4) + -0.00038 * p * std::sin(2 * G) +
      -0.00037 * p * std::sin(pi3 - pi4 + omega3 - omega4) +
      -0.00032 * p * std::sin(3 * l3 - 7 * l4 + 2 * pi3 + 2 * pi4) +
      0.0003 * p * std::sin(4 * (l3 - l4)) + 0.00029 * p * std::sin(l3 + pi4 - 2 * Pi - 2 * G) +
      -0.00028 * p * std::sin(omega3 + psi - 2 * Pi - 2 * G) + 0.00026 * p * std::sin(l3 - Pi - G) +
      0.00024 * p * std::sin(l2 - 3 * l3 + 2 * l4) + 0.00021 * p * std::sin(2 * (l3 - Pi - G)) +
      -0.00021 * p * std::sin(l3 - pi2) + 0.00017 * p * std::sin(2 * (l3 - pi3));
  // Led by the equation of the centre, twice the eccentricity: the 0.0073546 of the radius series,
  // doubled and put in degrees, gives 0.8428, matching the 0.84287 here. A change to one series
  // has to be matched in the other.
  const double Sigma4 =
      0.84287 * p * std::sin(l4 - pi4) + 0.03431 * p * std::sin(pi4 - pi3) +
      -0.03305 * p * std::sin(2 * (psi - Pi)) + -0.03211 * p * std::sin(G) +
      -0.01862 * p * std::sin(l4 - pi3) + 0.01186 * p * std::sin(psi - omega4) +
      0.00623 * p * std::sin(l4 + pi4 - 2 * G - 2 * Pi) + 0.00387 * p * std::sin(2 * (l4 - pi4)) +
      -0.00284 * p * std::sin(5 * Gp - 2 * G + 52.225 * p) +
      -0.00234 * p * std::sin(2 * (psi - pi4)) + -0.00223 * p * std::sin(l3 - l4) +
      -0.00208 * p * std::sin(l4 - Pi) + 0.00178 * p * std::sin(psi + omega4 - 2 * pi4) +
      0.00134 * p * std::sin(pi4 - Pi) + 0.00125 * p * std::sin(2 * (l4 - G - Pi)) +
      -0.00117 * p * std::sin(2 * G) + -0.00112 * p * std::sin(2 * (l3 - l4)) +
      0.00107 * p * std::sin(3 * l3 - 7 * l4 + 4 * pi4) + 0.00102 * p * std::sin(l4 - G - Pi) +
      0.00096 * p * std::sin(2 * l4 - psi - omega4) + 0.00087 * p * std::sin(2 * (psi - omega4)) +
      -0.00085 * p * std::sin(3 * l3 - 7 * l4 + pi3 + 3 * pi4) +
      0.00085 * p * std::sin(l3 - 2 * l4 + pi4) + -0.00081 * p * std::sin(2 * (l4 - psi)) +
      0.00071 * p * std::sin(l4 + pi4 - 2 * Pi - 3 * G) + 0.00061 * p * std::sin(l1 - l4) +
      -0.00056 * p * std::sin(psi - omega3) + -0.00054 * p * std::sin(l3 - 2 * l4 + pi3) +
      0.00051 * p * std::sin(l2 - l4) + 0.00042 * p * std::sin(2 * (psi - G - Pi)) +
      0.00039 * p * std::sin(2 * (pi4 - omega4)) + 0.00036 * p * std::sin(psi + Pi - pi4 - omega4) +
      0.00035 * p * std::sin(2 * Gp - G + 188.37 * p) +
      -0.00035 * p * std::sin(l4 - pi4 + 2 * Pi - 2 * psi) +
      -0.00032 * p * std::sin(l4 + pi4 - 2 * Pi - G) +
      0.0003 * p * std::sin(2 * Gp - 2 * G + 149.15 * p) +
      0.00029 * p * std::sin(3 * l3 - 7 * l4 + 2 * pi3 + 2 * pi4) +
      0.00028 * p * std::sin(l4 - pi4 + 2 * psi - 2 * Pi) +
      -0.00028 * p * std::sin(2 * (l4 - omega4)) +
      -0.00027 * p * std::sin(pi3 - pi4 + omega3 - omega4) +
      -0.00026 * p * std::sin(5 * Gp - 3 * G + 188.37 * p) +
      0.00025 * p * std::sin(omega4 - omega3) + -0.00025 * p * std::sin(l2 - 3 * l3 + 2 * l4) +
      -0.00023 * p * std::sin(3 * (l3 - l4)) + 0.00021 * p * std::sin(2 * l4 - 2 * Pi - 3 * G) +
      -0.00021 * p * std::sin(2 * l3 - 3 * l4 + pi4) + 0.00019 * p * std::sin(l4 - pi4 - G) +
      -0.00019 * p * std::sin(2 * l4 - pi3 - pi4) + -0.00018 * p * std::sin(l4 - pi4 + G) +
      -0.00016 * p * std::sin(l4 + pi3 - 2 * Pi - 2 * G);
  // True longitudes, still from the B1950 equinox like the nodes they are compared with in the
  // latitudes. The Sigma values stay separate because some latitude terms use multiples of them.
  const double L1 = l1 + Sigma1;
  const double L2 = l2 + Sigma2;
  const double L3 = l3 + Sigma3;
  const double L4 = l4 + Sigma4;

  // Latitudes on Jupiter's equator (B) and radius vectors in Jupiter radii (R).
  const double B[4] = {
      std::atan(0.0006393 * std::sin(L1 - omega1) + 0.0001825 * std::sin(L1 - omega2) +
                0.0000329 * std::sin(L1 - omega3) + -0.0000311 * std::sin(L1 - psi) +
                0.0000093 * std::sin(L1 - omega4) +
                0.0000075 * std::sin(3 * L1 - 4 * l2 - 1.9927 * Sigma1 + omega2) +
                0.0000046 * std::sin(L1 + psi - 2 * Pi - 2 * G)),
      std::atan(0.0081004 * std::sin(L2 - omega2) + 0.0004512 * std::sin(L2 - omega3) +
                -0.0003284 * std::sin(L2 - psi) + 0.000116 * std::sin(L2 - omega4) +
                0.0000272 * std::sin(l1 - 2 * l3 + 1.0146 * Sigma2 + omega2) +
                -0.0000144 * std::sin(L2 - omega1) +
                0.0000143 * std::sin(L2 + psi - 2 * Pi - 2 * G) +
                0.0000035 * std::sin(L2 - psi + G) +
                -0.0000028 * std::sin(l1 - 2 * l3 + 1.0146 * Sigma2 + omega3)),
      std::atan(0.0032402 * std::sin(L3 - omega3) + -0.0016911 * std::sin(L3 - psi) +
                0.0006847 * std::sin(L3 - omega4) + -0.0002797 * std::sin(L3 - omega2) +
                0.0000321 * std::sin(L3 + psi - 2 * Pi - 2 * G) +
                0.0000051 * std::sin(L3 - psi + G) + -0.0000045 * std::sin(L3 - psi - G) +
                -0.0000045 * std::sin(L3 + psi - 2 * Pi) +
                0.0000037 * std::sin(L3 + psi - 2 * Pi - 3 * G) +
                0.000003 * std::sin(2 * l2 - 3 * L3 + 4.03 * Sigma3 + omega2) +
                -0.0000021 * std::sin(2 * l2 - 3 * L3 + 4.03 * Sigma3 + omega3)),
      std::atan(-0.0076579 * std::sin(L4 - psi) + 0.0044134 * std::sin(L4 - omega4) +
                -0.0005112 * std::sin(L4 - omega3) +
                0.0000773 * std::sin(L4 + psi - 2 * Pi - 2 * G) +
                0.0000104 * std::sin(L4 - psi + G) + -0.0000102 * std::sin(L4 - psi - G) +
                0.0000088 * std::sin(L4 + psi - 2 * Pi - 3 * G) +
                -0.0000038 * std::sin(L4 + psi - 2 * Pi - G))};
  // Mean distance times one plus small cosine terms, taken on the mean longitudes l1 to l4 and not
  // on L1 to L4. Callisto's main term swings its 26.36 radii by about 0.19 either way.
  const double R[4] = {
      5.90569 * (1 + -0.0041339 * std::cos(2 * (l1 - l2)) + -0.0000387 * std::cos(l1 - pi3) +
                 -0.0000214 * std::cos(l1 - pi4) + 0.000017 * std::cos(l1 - l2) +
                 -0.0000131 * std::cos(4 * (l1 - l2)) + 0.0000106 * std::cos(l1 - l3) +
                 -0.0000066 * std::cos(l1 + pi3 - 2 * Pi - 2 * G)),
      9.39657 * (1 + 0.0093848 * std::cos(l1 - l2) + -0.0003116 * std::cos(l2 - pi3) +
                 -0.0001744 * std::cos(l2 - pi4) + -0.0001442 * std::cos(l2 - pi2) +
                 0.0000553 * std::cos(l2 - l3) + 0.0000523 * std::cos(l1 - l3) +
                 -0.000029 * std::cos(2 * (l1 - l2)) + 0.0000164 * std::cos(2 * (l2 - omega2)) +
                 0.0000107 * std::cos(l1 - 2 * l3 + pi3) + -0.0000102 * std::cos(l2 - pi1) +
                 -0.0000091 * std::cos(2 * (l1 - l3))),
      14.98832 * (1 + -0.0014388 * std::cos(l3 - pi3) + -0.0007917 * std::cos(l3 - pi4) +
                  0.0006342 * std::cos(l2 - l3) + -0.0001761 * std::cos(2 * (l3 - l4)) +
                  0.0000294 * std::cos(l3 - l4) + -0.0000156 * std::cos(3 * (l3 - l4)) +
                  0.0000156 * std::cos(l1 - l3) + -0.0000153 * std::cos(l1 - l2) +
                  0.000007 * std::cos(2 * l2 - 3 * l3 + pi3) +
                  -0.0000051 * std::cos(l3 + pi3 - 2 * Pi - 2 * G)),
      26.36273 *
          (1 + -0.0073546 * std::cos(l4 - pi4) + 0.0001621 * std::cos(l4 - pi3) +
           0.0000974 * std::cos(l3 - l4) + -0.0000543 * std::cos(l4 + pi4 - 2 * Pi - 2 * G) +
           -0.0000271 * std::cos(2 * (l4 - pi4)) + 0.0000182 * std::cos(l4 - Pi) +
           0.0000177 * std::cos(2 * (l3 - l4)) + -0.0000167 * std::cos(2 * l4 - psi - omega4) +
           0.0000167 * std::cos(psi - omega4) + -0.0000155 * std::cos(2 * (l4 - Pi - G)) +
           0.0000142 * std::cos(2 * (l4 - psi)) + 0.0000105 * std::cos(l1 - l4) +
           0.0000092 * std::cos(l2 - l4) + -0.0000089 * std::cos(l4 - Pi - G) +
           -0.0000062 * std::cos(l4 + pi4 - 2 * Pi - 3 * G) +
           0.0000048 * std::cos(2 * (l4 - omega4)))};

  // The longitudes are counted from the B1950 equinox: bring them to the
  // equinox of date (p. 311).
  const double T0 = (jde - 2433282.423) / 36525;
  // Precession since B1950, in radians. For J2000, T0 is 0.5 and the shift is 0.69833 + 0.00008 =
  // 0.6984 degree.
  const double precession = (1.3966626 * p + 0.0003088 * p * T0) * T0;
  const double L[4] = {L1 + precession, L2 + precession, L3 + precession, L4 + precession};
  // The longitudes and psi move by the same amount, so L - psi below is unchanged. The shift
  // matters in psi - node, where node is already counted from the equinox of date. Applied before
  // the series, it would falsify their arguments.
  psi += precession;
  const double T = (jde - 2415020.0) / 36525;
  const double I = 3.120262 * p + 0.0006 * p * T;  // Jupiter's equator on its orbit

  // Jovicentric rectangular coordinates; the fifth "satellite" is the pole
  // of Jupiter's equator, used to find the orientation on the sky.
  double X[5], Y[5], Z[5];
  // The x axis points to the node of the equator on Jupiter's orbit, since longitudes are taken
  // from psi, and z points along the pole. Lengths are in Jupiter radii.
  for (int i = 0; i < 4; ++i) {
    X[i] = R[i] * std::cos(L[i] - psi) * std::cos(B[i]);
    Y[i] = R[i] * std::sin(L[i] - psi) * std::cos(B[i]);
    Z[i] = R[i] * std::sin(B[i]);
  }
  // A unit vector is enough for the pole, since only its direction on the sky is used.
  X[4] = 0;
  Y[4] = 0;
  Z[4] = 1;

  // Jupiter's orbit on the ecliptic of date (Meeus table 31.A).
  const double Tc = (jde - kJ2000) / 36525;
  // Longitude of the ascending node and inclination of the orbit, as polynomials in centuries from
  // J2000, nested and turned into radians at the end.
  const double node = (100.464407 + Tc * (1.0209774 + Tc * (0.00040315 + Tc * 0.000000404))) * p;
  const double inc = (1.303267 + Tc * (-0.0054965 + Tc * (0.00000466 - Tc * 0.000000002))) * p;
  // Direction of Jupiter as seen from the Earth. It has to be on the ecliptic and equinox of date,
  // like node and psi, or the last two rotations do not fit the earlier ones.
  const double lambda0 = view.eclipticLongitude, beta0 = view.eclipticLatitude;

  // Rotations to the Earth's point of view (p. 312).
  double A[5], Bs[5], C[5];
  // The order of the rotations is fixed, each starting in the frame the one before it ended in.
  // The temporaries a0 and b0 hold a new component until its partner has been computed from the
  // old one.
  for (int i = 0; i < 5; ++i) {
    double a = X[i];
    // Tilt about the node line by I, from the equator to the plane of Jupiter's orbit.
    double b = Y[i] * std::cos(I) - Z[i] * std::sin(I);
    double c = Y[i] * std::sin(I) + Z[i] * std::cos(I);
    // Turn within the orbit plane, so that the x axis moves from the equator's node to the orbit's
    // node on the ecliptic.
    double a0 = a * std::cos(psi - node) - b * std::sin(psi - node);
    b = a * std::sin(psi - node) + b * std::cos(psi - node);
    a = a0;
    // Tilt by the inclination, from the orbit plane to the ecliptic.
    const double b0 = b * std::cos(inc) - c * std::sin(inc);
    c = b * std::sin(inc) + c * std::cos(inc);
    b = b0;
    // Turn within the ecliptic, so that x points to the equinox.
    a0 = a * std::cos(node) - b * std::sin(node);
    b = a * std::sin(node) + b * std::cos(node);
    a = a0;
    // Turn to the direction of Jupiter: b now runs along it, away from the Earth, and a runs
    // across it toward decreasing longitude, which is west.
    a0 = a * std::sin(lambda0) - b * std::cos(lambda0);
    b = a * std::cos(lambda0) + b * std::sin(lambda0);
    a = a0;
    A[i] = a;
    // Tilt by the latitude. Bs is the depth along the line of sight, positive beyond Jupiter, and
    // C points north on the sky.
    Bs[i] = c * std::sin(beta0) + b * std::cos(beta0);
    C[i] = c * std::cos(beta0) - b * std::sin(beta0);
  }
  // Angle of the projected pole from the C axis. Turning by it brings the pole to x = 0 with y
  // positive, so x and y lie along and across Jupiter's equator.
  const double D = std::atan2(A[4], C[4]);

  // Apparent coordinates on Jupiter's equator (X west, Y north, Jupiter
  // radii), with the differential light time and the perspective (p. 313).
  for (int i = 0; i < 4; ++i) {
    double x = A[i] * std::cos(D) - C[i] * std::sin(D);
    const double y = A[i] * std::sin(D) + C[i] * std::cos(D);
    const double z = Bs[i];
    // Taken from x before the light-time correction changes it. The max below keeps the root real
    // if rounding carries d just past 1 at greatest elongation.
    const double d = x / R[i];
    // A satellite beyond Jupiter is seen a little earlier in its eastward motion, one in front a
    // little later in its westward motion. Both shifts are to the west, hence the absolute value.
    // For Io at depth 5.9 it is 5.9 / 17295 = 0.00034 radius, about 24 km.
    x += std::fabs(z) / kLightK[i] * std::sqrt(std::max(0.0, 1 - d * d));
    // Perspective: nearer satellites appear farther out. About 2095 Jupiter radii make one
    // astronomical unit, the unit of the distance. Callisto 26.4 radii in front of a Jupiter at
    // 4.2 gets w = 4.2 / 4.1874 = 1.003.
    const double w = view.distance / (view.distance + z / 2095);
    // Jupiter's north pole, IAU WGCCRE 2009, J2000.
    const double poleRa = (268.056595 - 0.006499 * Tc) * p;
    const double poleDec = (64.495303 + 0.002413 * Tc) * p;
    // The offsets are relative to Jupiter's projected pole, so the pole's right ascension and
    // declination go with them. The index i + 1 fits the callers' count from 1.
    PlanetEquatorToSky(view, poleRa, poleDec, kJupiterRadiusKm, x * w, y * w, xs[i + 1], ys[i + 1]);
  }
}

}  // namespace orbisto::satellites
