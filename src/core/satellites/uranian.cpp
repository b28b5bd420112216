// The five major satellites of Uranus: the analytical theory GUST86 (Laskar &
// Jacobson 1987, A&A 188, 212), with its published series, masses, pole and
// the rotation of its Uranus-equator frame to J2000.
#include <cmath>

#include "core/satellites/satellite_theories.h"

namespace orbisto::satellites {

namespace {

// Epoch of the theory: 1980 January 1.0 TT.
constexpr double kGustEpoch = 2444239.5;

// Fundamental arguments: mean longitudes N_j = nu t + phi (rad/day, rad);
// apsidal E_j and nodal I_j angles with rates in degrees per Julian year.
struct Argument {
  // The phases apse0 and node0 are in radians although their rates are in degrees, so
  // Gust86Arguments converts the rates alone.
  double nu, phi, apseRate, apse0, nodeRate, node0;
};
// The row number is the moon number used in Term::moon, and one less than the values in Term::e
// and Term::i. nu and phi repeat the longitude rate and constant of kTerms, rounded and without
// the factor 1e-6, so a change to one calls for the same change to the other.
constexpr Argument kArguments[5] = {
    {4.445190550, -0.238051, 20.082, 0.611392, -20.309, 5.702313},  // Miranda
    {2.492952519, 3.098046, 6.217, 2.408974, -6.288, 0.395757},     // Ariel
    {1.516148111, 2.285402, 2.865, 2.067774, -2.836, 0.589326},     // Umbriel
    {0.721718509, 0.856359, 2.078, 0.735131, -1.843, 1.746237},     // Titania
    {0.466692120, -0.915592, 0.386, 0.426767, -0.259, 4.206896},    // Oberon
};

// GM of Uranus plus that of each satellite, km^3/s^2.
constexpr double kGm[5] = {5793950.0 + 4.4, 5793950.0 + 86.1, 5793950.0 + 84.0, 5793950.0 + 230.0,
                           5793950.0 + 200.0};

// Tells Gust86Elements which sum a term joins and whether its amplitude is taken as it is,
// multiplied by t, or multiplied by a sine or cosine. The exponential series feed two sums each.
enum Series : unsigned char {
  kMotionConstant,     // n0
  kMotion,             // n, cosine terms
  kLongitudeConstant,  // lambda0
  kLongitudeRate,      // lambda1, times t
  kLongitude,          // lambda, sine terms
  kEccentricity,       // k + i h, exponential terms
  kInclination,        // q + i p, exponential terms
};

// One term: amplitude in 1e-6 (rad/day for n, rad for lambda) and its
// argument, sum of n[j] N_j plus E_e plus I_i (1-based, 0 for none).
struct Term {
  // Counted from 0, unlike e and i below, where 0 has to remain free to mean none.
  unsigned char moon;
  Series series;
  double amplitude;
  // Signed because multipliers go down to -12. In each row of kTerms the multipliers, plus one if
  // e is set and one if i is set, add up to 0 for the motion and longitude series and to 1 for
  // eccentricity and inclination. This is a quick check on an edited row.
  signed char n[5];
  unsigned char e, i;
};

constexpr Term kTerms[] = {
    // Miranda
    {0, kMotionConstant, 4443522.67, {0, 0, 0, 0, 0}, 0, 0},
    {0, kMotion, -34.92, {1, -3, 2, 0, 0}, 0, 0},
    {0, kMotion, 8.47, {2, -6, 4, 0, 0}, 0, 0},
    {0, kMotion, 1.31, {3, -9, 6, 0, 0}, 0, 0},
    {0, kMotion, -52.28, {1, -1, 0, 0, 0}, 0, 0},
    {0, kMotion, -136.65, {2, -2, 0, 0, 0}, 0, 0},
    {0, kLongitudeConstant, -238051.58, {0, 0, 0, 0, 0}, 0, 0},
    {0, kLongitudeRate, 4445190.55, {0, 0, 0, 0, 0}, 0, 0},
    {0, kLongitude, 25472.17, {1, -3, 2, 0, 0}, 0, 0},
    {0, kLongitude, -3088.31, {2, -6, 4, 0, 0}, 0, 0},
    {0, kLongitude, -318.10, {3, -9, 6, 0, 0}, 0, 0},
    {0, kLongitude, -37.49, {4, -12, 8, 0, 0}, 0, 0},
    {0, kLongitude, -57.85, {1, -1, 0, 0, 0}, 0, 0},
    {0, kLongitude, -62.32, {2, -2, 0, 0, 0}, 0, 0},
    {0, kLongitude, -27.95, {3, -3, 0, 0, 0}, 0, 0},
    {0, kEccentricity, 1312.38, {0, 0, 0, 0, 0}, 1, 0},
    {0, kEccentricity, 71.81, {0, 0, 0, 0, 0}, 2, 0},
    {0, kEccentricity, 69.77, {0, 0, 0, 0, 0}, 3, 0},
    {0, kEccentricity, 6.75, {0, 0, 0, 0, 0}, 4, 0},
    {0, kEccentricity, 6.27, {0, 0, 0, 0, 0}, 5, 0},
    {0, kEccentricity, -123.31, {-1, 2, 0, 0, 0}, 0, 0},
    {0, kEccentricity, 39.52, {-2, 3, 0, 0, 0}, 0, 0},
    {0, kEccentricity, 194.10, {1, 0, 0, 0, 0}, 0, 0},
    {0, kInclination, 37871.71, {0, 0, 0, 0, 0}, 0, 1},
    {0, kInclination, 27.01, {0, 0, 0, 0, 0}, 0, 2},
    {0, kInclination, 30.76, {0, 0, 0, 0, 0}, 0, 3},
    {0, kInclination, 12.18, {0, 0, 0, 0, 0}, 0, 4},
    {0, kInclination, 5.37, {0, 0, 0, 0, 0}, 0, 5},
    // Ariel
    {1, kMotionConstant, 2492542.57, {0, 0, 0, 0, 0}, 0, 0},
    {1, kMotion, 2.55, {1, -3, 2, 0, 0}, 0, 0},
    {1, kMotion, -42.16, {0, 1, -1, 0, 0}, 0, 0},
    {1, kMotion, -102.56, {0, 2, -2, 0, 0}, 0, 0},
    {1, kLongitudeConstant, 3098046.41, {0, 0, 0, 0, 0}, 0, 0},
    {1, kLongitudeRate, 2492952.52, {0, 0, 0, 0, 0}, 0, 0},
    {1, kLongitude, -1860.50, {1, -3, 2, 0, 0}, 0, 0},
    {1, kLongitude, 219.99, {2, -6, 4, 0, 0}, 0, 0},
    {1, kLongitude, 23.10, {3, -9, 6, 0, 0}, 0, 0},
    {1, kLongitude, 4.30, {4, -12, 8, 0, 0}, 0, 0},
    {1, kLongitude, -90.11, {0, 1, -1, 0, 0}, 0, 0},
    {1, kLongitude, -91.07, {0, 2, -2, 0, 0}, 0, 0},
    {1, kLongitude, -42.75, {0, 3, -3, 0, 0}, 0, 0},
    {1, kLongitude, -16.49, {0, 2, 0, -2, 0}, 0, 0},
    {1, kEccentricity, -3.35, {0, 0, 0, 0, 0}, 1, 0},
    {1, kEccentricity, 1187.63, {0, 0, 0, 0, 0}, 2, 0},
    {1, kEccentricity, 861.59, {0, 0, 0, 0, 0}, 3, 0},
    {1, kEccentricity, 71.50, {0, 0, 0, 0, 0}, 4, 0},
    {1, kEccentricity, 55.59, {0, 0, 0, 0, 0}, 5, 0},
    {1, kEccentricity, -84.60, {0, -1, 2, 0, 0}, 0, 0},
    {1, kEccentricity, 91.81, {0, -2, 3, 0, 0}, 0, 0},
    {1, kEccentricity, 20.03, {0, -1, 0, 2, 0}, 0, 0},
    {1, kEccentricity, 89.77, {0, 1, 0, 0, 0}, 0, 0},
    {1, kInclination, -121.75, {0, 0, 0, 0, 0}, 0, 1},
    {1, kInclination, 358.25, {0, 0, 0, 0, 0}, 0, 2},
    {1, kInclination, 290.08, {0, 0, 0, 0, 0}, 0, 3},
    {1, kInclination, 97.78, {0, 0, 0, 0, 0}, 0, 4},
    {1, kInclination, 33.97, {0, 0, 0, 0, 0}, 0, 5},
    // Umbriel
    {2, kMotionConstant, 1515954.90, {0, 0, 0, 0, 0}, 0, 0},
    {2, kMotion, 9.74, {0, 0, 1, -2, 0}, 3, 0},
    {2, kMotion, -106.00, {0, 1, -1, 0, 0}, 0, 0},
    {2, kMotion, 54.16, {0, 2, -2, 0, 0}, 0, 0},
    {2, kMotion, -23.59, {0, 0, 1, -1, 0}, 0, 0},
    {2, kMotion, -70.70, {0, 0, 2, -2, 0}, 0, 0},
    {2, kMotion, -36.28, {0, 0, 3, -3, 0}, 0, 0},
    {2, kLongitudeConstant, 2285401.69, {0, 0, 0, 0, 0}, 0, 0},
    {2, kLongitudeRate, 1516148.11, {0, 0, 0, 0, 0}, 0, 0},
    {2, kLongitude, 660.57, {1, -3, 2, 0, 0}, 0, 0},
    {2, kLongitude, -76.51, {2, -6, 4, 0, 0}, 0, 0},
    {2, kLongitude, -8.96, {3, -9, 6, 0, 0}, 0, 0},
    {2, kLongitude, -2.53, {4, -12, 8, 0, 0}, 0, 0},
    {2, kLongitude, -52.91, {0, 0, 1, -4, 3}, 0, 0},
    {2, kLongitude, -7.34, {0, 0, 1, -2, 0}, 5, 0},
    {2, kLongitude, -1.83, {0, 0, 1, -2, 0}, 4, 0},
    {2, kLongitude, 147.91, {0, 0, 1, -2, 0}, 3, 0},
    {2, kLongitude, -7.77, {0, 0, 1, -2, 0}, 2, 0},
    {2, kLongitude, 97.76, {0, 1, -1, 0, 0}, 0, 0},
    {2, kLongitude, 73.13, {0, 2, -2, 0, 0}, 0, 0},
    {2, kLongitude, 34.71, {0, 3, -3, 0, 0}, 0, 0},
    {2, kLongitude, 18.89, {0, 4, -4, 0, 0}, 0, 0},
    {2, kLongitude, -67.89, {0, 0, 1, -1, 0}, 0, 0},
    {2, kLongitude, -82.86, {0, 0, 2, -2, 0}, 0, 0},
    {2, kLongitude, -33.81, {0, 0, 3, -3, 0}, 0, 0},
    {2, kLongitude, -15.79, {0, 0, 4, -4, 0}, 0, 0},
    {2, kLongitude, -10.21, {0, 0, 1, 0, -1}, 0, 0},
    {2, kLongitude, -17.08, {0, 0, 2, 0, -2}, 0, 0},
    {2, kEccentricity, -0.21, {0, 0, 0, 0, 0}, 1, 0},
    {2, kEccentricity, -227.95, {0, 0, 0, 0, 0}, 2, 0},
    {2, kEccentricity, 3904.69, {0, 0, 0, 0, 0}, 3, 0},
    {2, kEccentricity, 309.17, {0, 0, 0, 0, 0}, 4, 0},
    {2, kEccentricity, 221.92, {0, 0, 0, 0, 0}, 5, 0},
    {2, kEccentricity, 29.34, {0, 1, 0, 0, 0}, 0, 0},
    {2, kEccentricity, 26.20, {0, 0, 1, 0, 0}, 0, 0},
    {2, kEccentricity, 51.19, {0, -1, 2, 0, 0}, 0, 0},
    {2, kEccentricity, -103.86, {0, -2, 3, 0, 0}, 0, 0},
    {2, kEccentricity, -27.16, {0, -3, 4, 0, 0}, 0, 0},
    {2, kEccentricity, -16.22, {0, 0, 0, 1, 0}, 0, 0},
    {2, kEccentricity, 549.23, {0, 0, -1, 2, 0}, 0, 0},
    {2, kEccentricity, 34.70, {0, 0, -2, 3, 0}, 0, 0},
    {2, kEccentricity, 12.81, {0, 0, -3, 4, 0}, 0, 0},
    {2, kEccentricity, 21.81, {0, 0, -1, 0, 2}, 0, 0},
    {2, kEccentricity, 46.25, {0, 0, 1, 0, 0}, 0, 0},
    {2, kInclination, -10.86, {0, 0, 0, 0, 0}, 0, 1},
    {2, kInclination, -81.51, {0, 0, 0, 0, 0}, 0, 2},
    {2, kInclination, 1113.36, {0, 0, 0, 0, 0}, 0, 3},
    {2, kInclination, 350.14, {0, 0, 0, 0, 0}, 0, 4},
    {2, kInclination, 106.50, {0, 0, 0, 0, 0}, 0, 5},
    // Titania
    {3, kMotionConstant, 721663.16, {0, 0, 0, 0, 0}, 0, 0},
    {3, kMotion, -2.64, {0, 0, 1, -2, 0}, 3, 0},
    {3, kMotion, -2.16, {0, 0, 0, 2, -3}, 5, 0},
    {3, kMotion, 6.45, {0, 0, 0, 2, -3}, 4, 0},
    {3, kMotion, -1.11, {0, 0, 0, 2, -3}, 3, 0},
    {3, kMotion, -62.23, {0, 1, 0, -1, 0}, 0, 0},
    {3, kMotion, -56.13, {0, 0, 1, -1, 0}, 0, 0},
    {3, kMotion, -39.94, {0, 0, 0, 1, -1}, 0, 0},
    {3, kMotion, -91.85, {0, 0, 0, 2, -2}, 0, 0},
    {3, kMotion, -58.31, {0, 0, 0, 3, -3}, 0, 0},
    {3, kMotion, -38.60, {0, 0, 0, 4, -4}, 0, 0},
    {3, kMotion, -26.18, {0, 0, 0, 5, -5}, 0, 0},
    {3, kMotion, -18.06, {0, 0, 0, 6, -6}, 0, 0},
    {3, kLongitudeConstant, 856358.79, {0, 0, 0, 0, 0}, 0, 0},
    {3, kLongitudeRate, 721718.51, {0, 0, 0, 0, 0}, 0, 0},
    {3, kLongitude, 20.61, {0, 0, 1, -4, 3}, 0, 0},
    {3, kLongitude, -2.07, {0, 0, 1, -2, 0}, 5, 0},
    {3, kLongitude, -2.88, {0, 0, 1, -2, 0}, 4, 0},
    {3, kLongitude, -40.79, {0, 0, 1, -2, 0}, 3, 0},
    {3, kLongitude, 2.11, {0, 0, 1, -2, 0}, 2, 0},
    {3, kLongitude, -51.83, {0, 0, 0, 2, -3}, 5, 0},
    {3, kLongitude, 159.87, {0, 0, 0, 2, -3}, 4, 0},
    {3, kLongitude, -35.05, {0, 0, 0, 2, -3}, 3, 0},
    {3, kLongitude, -1.56, {0, 0, 0, 3, -4}, 5, 0},
    {3, kLongitude, 40.54, {0, 1, 0, -1, 0}, 0, 0},
    {3, kLongitude, 46.17, {0, 0, 1, -1, 0}, 0, 0},
    {3, kLongitude, -317.76, {0, 0, 0, 1, -1}, 0, 0},
    {3, kLongitude, -305.59, {0, 0, 0, 2, -2}, 0, 0},
    {3, kLongitude, -148.36, {0, 0, 0, 3, -3}, 0, 0},
    {3, kLongitude, -82.92, {0, 0, 0, 4, -4}, 0, 0},
    {3, kLongitude, -49.98, {0, 0, 0, 5, -5}, 0, 0},
    {3, kLongitude, -31.56, {0, 0, 0, 6, -6}, 0, 0},
    {3, kLongitude, -20.56, {0, 0, 0, 7, -7}, 0, 0},
    {3, kLongitude, -13.69, {0, 0, 0, 8, -8}, 0, 0},
    {3, kEccentricity, -0.02, {0, 0, 0, 0, 0}, 1, 0},
    {3, kEccentricity, -1.29, {0, 0, 0, 0, 0}, 2, 0},
    {3, kEccentricity, -324.51, {0, 0, 0, 0, 0}, 3, 0},
    {3, kEccentricity, 932.81, {0, 0, 0, 0, 0}, 4, 0},
    {3, kEccentricity, 1120.89, {0, 0, 0, 0, 0}, 5, 0},
    {3, kEccentricity, 33.86, {0, 1, 0, 0, 0}, 0, 0},
    {3, kEccentricity, 17.46, {0, 0, 0, 1, 0}, 0, 0},
    {3, kEccentricity, 16.58, {0, -1, 0, 2, 0}, 0, 0},
    {3, kEccentricity, 28.89, {0, 0, 1, 0, 0}, 0, 0},
    {3, kEccentricity, -35.86, {0, 0, -1, 2, 0}, 0, 0},
    {3, kEccentricity, -17.86, {0, 0, 0, 1, 0}, 0, 0},
    {3, kEccentricity, -32.10, {0, 0, 0, 0, 1}, 0, 0},
    {3, kEccentricity, -177.83, {0, 0, 0, -1, 2}, 0, 0},
    {3, kEccentricity, 793.43, {0, 0, 0, -2, 3}, 0, 0},
    {3, kEccentricity, 99.48, {0, 0, 0, -3, 4}, 0, 0},
    {3, kEccentricity, 44.83, {0, 0, 0, -4, 5}, 0, 0},
    {3, kEccentricity, 25.13, {0, 0, 0, -5, 6}, 0, 0},
    {3, kEccentricity, 15.43, {0, 0, 0, -6, 7}, 0, 0},
    {3, kInclination, -1.43, {0, 0, 0, 0, 0}, 0, 1},
    {3, kInclination, -1.06, {0, 0, 0, 0, 0}, 0, 2},
    {3, kInclination, -140.13, {0, 0, 0, 0, 0}, 0, 3},
    {3, kInclination, 685.72, {0, 0, 0, 0, 0}, 0, 4},
    {3, kInclination, 378.32, {0, 0, 0, 0, 0}, 0, 5},
    // Oberon
    {4, kMotionConstant, 466580.54, {0, 0, 0, 0, 0}, 0, 0},
    {4, kMotion, 2.08, {0, 0, 0, 2, -3}, 5, 0},
    {4, kMotion, -6.22, {0, 0, 0, 2, -3}, 4, 0},
    {4, kMotion, 1.07, {0, 0, 0, 2, -3}, 3, 0},
    {4, kMotion, -43.10, {0, 1, 0, 0, -1}, 0, 0},
    {4, kMotion, -38.94, {0, 0, 1, 0, -1}, 0, 0},
    {4, kMotion, -80.11, {0, 0, 0, 1, -1}, 0, 0},
    {4, kMotion, 59.06, {0, 0, 0, 2, -2}, 0, 0},
    {4, kMotion, 37.49, {0, 0, 0, 3, -3}, 0, 0},
    {4, kMotion, 24.82, {0, 0, 0, 4, -4}, 0, 0},
    {4, kMotion, 16.84, {0, 0, 0, 5, -5}, 0, 0},
    {4, kLongitudeConstant, -915591.80, {0, 0, 0, 0, 0}, 0, 0},
    {4, kLongitudeRate, 466692.12, {0, 0, 0, 0, 0}, 0, 0},
    {4, kLongitude, -7.82, {0, 0, 1, -4, 3}, 0, 0},
    {4, kLongitude, 51.29, {0, 0, 0, 2, -3}, 5, 0},
    {4, kLongitude, -158.24, {0, 0, 0, 2, -3}, 4, 0},
    {4, kLongitude, 34.51, {0, 0, 0, 2, -3}, 3, 0},
    {4, kLongitude, 47.51, {0, 1, 0, 0, -1}, 0, 0},
    {4, kLongitude, 38.96, {0, 0, 1, 0, -1}, 0, 0},
    {4, kLongitude, 359.73, {0, 0, 0, 1, -1}, 0, 0},
    {4, kLongitude, 282.78, {0, 0, 0, 2, -2}, 0, 0},
    {4, kLongitude, 138.60, {0, 0, 0, 3, -3}, 0, 0},
    {4, kLongitude, 78.03, {0, 0, 0, 4, -4}, 0, 0},
    {4, kLongitude, 47.29, {0, 0, 0, 5, -5}, 0, 0},
    {4, kLongitude, 30.00, {0, 0, 0, 6, -6}, 0, 0},
    {4, kLongitude, 19.62, {0, 0, 0, 7, -7}, 0, 0},
    {4, kLongitude, 13.11, {0, 0, 0, 8, -8}, 0, 0},
    {4, kEccentricity, 0.00, {0, 0, 0, 0, 0}, 1, 0},
    {4, kEccentricity, -0.35, {0, 0, 0, 0, 0}, 2, 0},
    {4, kEccentricity, 74.53, {0, 0, 0, 0, 0}, 3, 0},
    {4, kEccentricity, -758.68, {0, 0, 0, 0, 0}, 4, 0},
    {4, kEccentricity, 1397.34, {0, 0, 0, 0, 0}, 5, 0},
    {4, kEccentricity, 39.00, {0, 1, 0, 0, 0}, 0, 0},
    {4, kEccentricity, 17.66, {0, -1, 0, 0, 2}, 0, 0},
    {4, kEccentricity, 32.42, {0, 0, 1, 0, 0}, 0, 0},
    {4, kEccentricity, 79.75, {0, 0, 0, 1, 0}, 0, 0},
    {4, kEccentricity, 75.66, {0, 0, 0, 0, 1}, 0, 0},
    {4, kEccentricity, 134.04, {0, 0, 0, -1, 2}, 0, 0},
    {4, kEccentricity, -987.26, {0, 0, 0, -2, 3}, 0, 0},
    {4, kEccentricity, -126.09, {0, 0, 0, -3, 4}, 0, 0},
    {4, kEccentricity, -57.42, {0, 0, 0, -4, 5}, 0, 0},
    {4, kEccentricity, -32.41, {0, 0, 0, -5, 6}, 0, 0},
    {4, kEccentricity, -19.99, {0, 0, 0, -6, 7}, 0, 0},
    {4, kEccentricity, -12.94, {0, 0, 0, -7, 8}, 0, 0},
    {4, kInclination, -0.44, {0, 0, 0, 0, 0}, 0, 1},
    {4, kInclination, -0.31, {0, 0, 0, 0, 0}, 0, 2},
    {4, kInclination, 36.89, {0, 0, 0, 0, 0}, 0, 3},
    {4, kInclination, -596.33, {0, 0, 0, 0, 0}, 0, 4},
    {4, kInclination, 451.69, {0, 0, 0, 0, 0}, 0, 5},
};

// Uranus-equator axes of the theory to the B1950 equator (pole alpha0 =
// 76 36' 24", delta0 = 15 01' 56"), the FK4 equinox correction of 0.525"
// and the IAU 1976 precession from B1950.0 to J2000.0, as one matrix.
constexpr double kToJ2000[3][3] = {
    {0.975320557253, 0.061944378181, 0.211926177269},
    {-0.220742854756, 0.252990521757, 0.941949249151},
    {0.004733146356, -0.965483655953, 0.260420635535},
};

double Reduce(double x) {
  x = std::fmod(x, 2 * kPi);
  return x < 0 ? x + 2 * kPi : x;
}

}  // namespace

// Evaluates the linear angles of all five moons, which have to be known together because a term
// for one moon may combine angles of the others. Dates before 1980 give a negative t, which Reduce
// handles.
void Gust86Arguments(double t, double meanLongitudes[5], double apsides[5], double nodes[5]) {
  const double years = t / 365.25;
  for (int j = 0; j < 5; ++j) {
    const Argument& a = kArguments[j];
    // Dropping whole turns changes no later sine or cosine, because the multipliers in kTerms are
    // integers. It keeps the arguments small before they are multiplied by as much as 12.
    meanLongitudes[j] = Reduce(a.nu * t + a.phi);
    apsides[j] = Reduce(a.apseRate * kDegToRad * years + a.apse0);
    nodes[j] = Reduce(a.nodeRate * kDegToRad * years + a.node0);
  }
}

// Goes through kTerms once, adding each term to the sums of its moon in units of 1e-6, then scales
// the sums and derives the semi-major axis. Each out entry is fully overwritten, so the caller
// need not prepare it.
void Gust86Elements(double t, UranianElements out[5]) {
  double bigN[5], bigE[5], bigI[5];
  Gust86Arguments(t, bigN, bigE, bigI);
  // The zeros matter, as every case below adds to these arrays and none assigns.
  double n[5] = {}, lambda[5] = {}, k[5] = {}, h[5] = {}, q[5] = {}, p[5] = {};
  for (const Term& term : kTerms) {
    double arg = 0;
    // A row with all multipliers, e and i at zero leaves arg at 0. The constant and rate series
    // ignore it altogether.
    for (int j = 0; j < 5; ++j) arg += term.n[j] * bigN[j];
    // The indices count from 1, hence the subtraction. A row with {0, 0, 0, 2, -3} and e = 5 gives
    // 2 N_4 - 3 N_5 + E_5.
    if (term.e) arg += bigE[term.e - 1];
    if (term.i) arg += bigI[term.i - 1];
    const int m = term.moon;
    switch (term.series) {
      case kMotionConstant:
        // This mean motion serves only for the semi-major axis. The longitude has its own rate in
        // kLongitudeRate, and the two differ: 4443522.67 against 4445190.55 for Miranda. Using one
        // in place of the other would let the moon drift along its orbit.
        n[m] += term.amplitude;
        break;
      case kMotion:
        n[m] += term.amplitude * std::cos(arg);
        break;
      case kLongitudeConstant:
        lambda[m] += term.amplitude;
        break;
      case kLongitudeRate:
        // Grows without limit until the final Reduce: after 20 years, 7305 days, Miranda's
        // longitude has gained about 32472 rad.
        lambda[m] += term.amplitude * t;
        break;
      case kLongitude:
        lambda[m] += term.amplitude * std::sin(arg);
        break;
      case kEccentricity:
        // The real part of the exponential goes to k and the imaginary part to h, so both have to
        // use the same arg. The inclination case splits its terms into q and p in the same way.
        k[m] += term.amplitude * std::cos(arg);
        h[m] += term.amplitude * std::sin(arg);
        break;
      case kInclination:
        q[m] += term.amplitude * std::cos(arg);
        p[m] += term.amplitude * std::sin(arg);
        break;
    }
  }
  for (int m = 0; m < 5; ++m) {
    UranianElements& e = out[m];
    // Scaled first, because the semi-major axis below is computed from e.n in rad/day. For Miranda
    // 4.4435 rad/day gives about 129,900 km.
    e.n = n[m] * 1e-6;
    e.lambda = Reduce(lambda[m] * 1e-6);
    e.k = k[m] * 1e-6;
    e.h = h[m] * 1e-6;
    e.q = q[m] * 1e-6;
    e.p = p[m] * 1e-6;
    // Kepler's third law, the mean motion per day turned into per second.
    e.a = std::cbrt(kGm[m] * 86400.0 * 86400.0 / (e.n * e.n));
  }
}

// Finds the place in the orbit plane from k, h and lambda, then tilts it with q and p. These
// variables stay regular for a circular or untilted orbit, where a periapsis or node angle would
// be undefined. k^2 + h^2 and q^2 + p^2 must not exceed 1, or the square roots below give NaN; the
// orbits of the theory are far from that limit.
void Gust86Position(const UranianElements& e, double ume50[3]) {
  // Kepler's equation in the eccentric longitude F:
  // F - k sin F + h cos F = lambda, by Newton's method.
  double f = e.lambda;
  // Starting from lambda is close enough because F differs from it by no more than about the
  // eccentricity. Rounding can keep the step above 1e-15 for angles of several radians, so the
  // count of ten guarantees an end, and the last f is used either way.
  for (int i = 0; i < 10; ++i) {
    // The divisor is the derivative of the equation. It is never below 1 - e, so it stays positive
    // for an elliptic orbit.
    const double step = (f - e.k * std::sin(f) + e.h * std::cos(f) - e.lambda) /
                        (1 - e.k * std::cos(f) - e.h * std::sin(f));
    f -= step;
    if (std::fabs(step) < 1e-15) break;
  }
  // With e^2 = k^2 + h^2 this is sqrt(1 - e^2), the ratio of the minor to the major axis.
  const double phi = std::sqrt(1 - e.k * e.k - e.h * e.h);
  const double psi = 1 / (1 + phi);
  // By Kepler's equation this equals lambda - F, taken from f directly rather than as the
  // difference of two nearly equal angles.
  const double g = -e.k * std::sin(f) + e.h * std::cos(f);
  // With k = h = 0 the pair reduces to a cos F and a sin F, a circle of radius a.
  const double x1 = e.a * (std::cos(f) - e.k - psi * e.h * g);
  const double y1 = e.a * (std::sin(f) - e.h + psi * e.k * g);
  // Tilt of the orbit plane onto Uranus' equator.
  const double chi = std::sqrt(1 - e.q * e.q - e.p * e.p);
  ume50[0] = (1 - 2 * e.p * e.p) * x1 + 2 * e.p * e.q * y1;
  ume50[1] = 2 * e.p * e.q * x1 + (1 - 2 * e.q * e.q) * y1;
  ume50[2] = 2 * chi * (e.q * y1 - e.p * x1);
}

// A pure rotation, so the distance from Uranus is kept. The two arrays must be distinct, because
// each row reads all of ume50 after earlier elements of j2000 have been written.
void Gust86ToJ2000(const double ume50[3], double j2000[3]) {
  for (int r = 0; r < 3; ++r) {
    j2000[r] = kToJ2000[r][0] * ume50[0] + kToJ2000[r][1] * ume50[1] + kToJ2000[r][2] * ume50[2];
  }
}

// Runs each moon through elements, position, rotation and projection. It writes xs and ys at 1 to
// 5 and leaves index 0 and those above 5 unchanged. The view must have ra, dec and distance filled
// in.
void UranianSatellites(const PlanetView& view, double xs[9], double ys[9]) {
  UranianElements elements[5];
  // Removing the light time here puts the moons where they were when the light left, the same
  // instant at which the view places the planet. Without it Miranda, at 4.4 rad a day and with
  // light taking over two hours, would be more than 20 degrees ahead in its orbit.
  Gust86Elements(view.jdTT - kGustEpoch - view.lightTime, elements);
  for (int m = 0; m < 5; ++m) {
    double ume50[3], j2000[3];
    Gust86Position(elements[m], ume50);
    Gust86ToJ2000(ume50, j2000);
    // The theory counts from 0 and the output from 1, so Miranda goes to index 1 and Oberon to
    // index 5.
    TangentOffsets(view, j2000, xs[m + 1], ys[m + 1]);
  }
}

}  // namespace orbisto::satellites
