// The chart's frame of reference: the celestial equator and the ecliptic, the
// constellation borders, figures and names, the equatorial and horizontal
// grids, the horizon line, and the altitude ruler and azimuth scale of "Show
// coordinates". The three layer groups are DrawEquatorAndEcliptic,
// DrawConstellationsAndGrids and DrawHorizonAndScales (chart_pass.h).
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace orbisto {

class ViewFrame;

// A label of the altitude ruler or the azimuth scale, top-left corner at
// (x, y); lower ranks are written first (the cardinal points before the tens
// of degrees).
struct ScaleLabel {
  double x, y;
  QString text;
  int rank;
};

// Writes the labels of a scale in the painter's font and pen, lowest rank
// first, leaving out each label that would come closer than a few pixels to
// one already written: where the scale is compressed (near the edge of the
// all-sky view) neighbours never run into each other. Returns the rectangles
// of the labels written.
std::vector<QRectF> WriteScaleLabels(QPainter& p, std::vector<ScaleLabel> labels);

// The end where a piece from (a1, h1) to (a2, h2) crosses the horizon: the
// point of altitude 0 reached by linear interpolation in azimuth and altitude
// from the higher end H toward the lower end L, going the short way round in
// azimuth. The result may lie beyond 2 pi (a piece from 359 to 3 degrees ends
// near 361.9), which is the same direction.
double HorizonCrossingAzimuth(double azimuthHigh, double altitudeHigh, double azimuthLow,
                              double altitudeLow);

// The colour component of a border or figure pen at a zoom: fainter by `step`
// per whole zoom step above 3, never below 0. On paper fainter is lighter:
// raised by as much, never above 255.
int FadedComponent(int component, double zoom, int step, bool paper = false);

}  // namespace orbisto
