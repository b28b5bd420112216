// The sky-survey field of the chart: the right ascension and declination of
// the view centre (the horizontal transform inverted by grid search), the
// direction of celestial north on the screen, and the side of the square of
// sky to request so that it holds the whole view once turned like the chart.
#pragma once

namespace orbisto {

struct SkyState;
struct ViewGeometry;

// The last inversion, kept while the view centre stays where it was.
struct DssInversionCache {
  double azimuth = 1000, altitude = 1000;  // impossible values: invert next time
  double ra = 0, dec = 0;                  // radians
  int inversions = 0;                      // how many grid searches ran
};

// The horizontal position of the view centre; false when it has none.
bool ViewCentreOnSky(const ViewGeometry& view, double& azimuth, double& altitude);

// (ra, dec) of the date whose horizontal position is (azimuth, altitude), by
// three grid searches of the forward transform (refraction included when on).
void HorizontalToEquatorialBySearch(const SkyState& s, double azimuth, double altitude, double& ra,
                                    double& dec);

struct DssField {
  bool belowHorizon = false;
  bool viewTooLarge = false;  // for the survey: nothing past the view size is computed
  double widthDegrees = 0, heightDegrees = 0;  // the view
  double raOfDate = 0, decOfDate = 0;          // radians, the chart's own frame
  double raDegrees = 0, decDegrees = 0;        // the same point for J2000, as requested
  double theta = 0;        // north on the screen, radians counter-clockwise from up
  bool mirrored = false;   // the chart shows the sky mirrored (east clockwise of north)
  double widthArcmin = 0;  // w
  double sideArcmin = 0;   // s, the square that holds the view turned by theta
};

// The view alone: whether its centre is above the horizon, and its size.
DssField MeasureDssView(const ViewGeometry& view);

// Steps of the request up to the size of the square; uses and fills the cache.
DssField ComputeDssField(const SkyState& s, const ViewGeometry& view, int survey,
                         DssInversionCache& cache);

// The survey's limits: the view (before turning) and the square (after).
bool ViewTooLargeForSurvey(const DssField& f, int survey);
bool SquareTooLargeForSurvey(const DssField& f, int survey);
// Expected size of the picture in kilobytes.
int EstimatedPictureKilobytes(const DssField& f, int survey);

}  // namespace orbisto
