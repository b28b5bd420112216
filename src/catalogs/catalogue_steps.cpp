#include "catalogs/catalogue_steps.h"

#include <algorithm>
#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

// The place a record is drawn at: a bright star with a proper motion at its
// place of the chart's epoch (MoveStars), anything else at its J2000 place.
inline void PlaceOf(const StarRecord& o, double& ra, double& dec) {
  if (o.pmRa != 0 || o.pmDec != 0) {
    ra = o.rightAscensionOfDate;
    dec = o.declinationOfDate;
  } else {
    ra = o.rightAscension;
    dec = o.declination;
  }
}
inline void PlaceOf(const DeepSkyRecord& o, double& ra, double& dec) {
  ra = o.rightAscension;
  dec = o.declination;
}

void ConvertCentres(const SkyState& s, FaintZoneCentre* centres, int zones) {
  for (int zone = 1; zone <= zones; ++zone) {
    FaintZoneCentre& z = centres[zone];
    CatalogueToHorizontal(s, z.rightAscension, z.declination, z.azimuth, z.altitude);
  }
}

// Zone by zone: the zone centre first; the objects of a zone whose centre is
// well below the horizon keep their previous coordinates, and so do those
// fainter than the limit. The limit is compared in the precision of the
// records' magnitudes (single for the deep sky), as the drawing compares it.
template <class Record>
void ConvertZones(const SkyState& s, const HorizontalFrame& frame, CatalogueZone* zones,
                  RecordArray<Record>& objects, std::vector<SkyDirection>& directions,
                  double limit) {
  using Magnitude = decltype(Record::magnitude);
  const Magnitude limitMagnitude = static_cast<Magnitude>(limit);
  MatchSize(directions, static_cast<std::size_t>(objects.capacity()));
  for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
    CatalogueZone& z = zones[zone];
    double centreAzimuth;
    CatalogueToHorizontal(s, z.centreRightAscension, z.centreDeclination, centreAzimuth,
                          z.centreAltitude);
    if (!ZoneReachesHorizon(z)) continue;
    const int begin = std::max(zones[zone - 1].end, 0);
    const int end = std::min(z.end, objects.count);
    for (int i = begin; i < end; ++i) {
      Record& o = objects[i];
      if (o.magnitude <= limitMagnitude) {
        double ra, dec;
        PlaceOf(o, ra, dec);
        frame.Convert(ra, dec, directions[static_cast<std::size_t>(i)], o.azimuth, o.altitude);
      }
    }
  }
}

// Converts every point of a table, each with its direction vector.
template <class Point>
void ConvertPoints(const HorizontalFrame& frame, std::vector<Point>& points,
                   std::vector<SkyDirection>& directions) {
  MatchSize(directions, points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    Point& p = points[i];
    frame.Convert(p.rightAscension, p.declination, directions[i], p.azimuth, p.altitude);
  }
}

void ConvertConstellations(const SkyState& s, const DisplayOptions& o, const HorizontalFrame& frame,
                           CatalogueSet& c) {
  if (o.showConstellationNames) {
    for (ConstellationLabel& l : c.constellationLabels)
      CatalogueToHorizontal(s, l.rightAscension, l.declination, l.azimuth, l.altitude);
  }
  if (o.showConstellationBorders) {
    ConvertPoints(frame, c.borderPoints, c.borderPointDirections);
    MatchSize(c.borderSegmentDirections, 2 * c.borderSegments.size());
    SkyDirection* d = c.borderSegmentDirections.data();
    for (BorderSegmentRecord& g : c.borderSegments) {
      frame.Convert(g.rightAscension1, g.declination1, *d++, g.azimuth1, g.altitude1);
      frame.Convert(g.rightAscension2, g.declination2, *d++, g.azimuth2, g.altitude2);
    }
  }
  if (o.showConstellationFigures) ConvertPoints(frame, c.figurePoints, c.figureDirections);
}

void ConvertOutline(const HorizontalFrame& frame, MilkyWayOutline& outline) {
  for (MilkyWayContour& contour : outline.contours) {
    contour.visible = false;
    MatchSize(contour.directions, contour.points.size());
    const int first = outline.firstSlot;
    const int last = std::min(first + contour.count, static_cast<int>(contour.points.size()));
    for (int slot = first; slot < last; ++slot) {
      MilkyWayPoint& p = contour.points[static_cast<std::size_t>(slot)];
      SkyDirection& d = contour.directions[static_cast<std::size_t>(slot)];
      frame.Convert(p.rightAscension, p.declination, d, p.azimuth, p.altitude);
      p.horizontal = frame.Horizontal(d);
      if (p.altitude > 0) contour.visible = true;
    }
  }
}

}  // namespace

void ConvertFaintZoneCentres(const SkyState& s, const DisplayOptions& o, CatalogueSet& c) {
  if (s.sky2000Active && o.useSky2000) ConvertCentres(s, c.sky2000Zones, kSky2000ZoneCount);
  if (s.tycho2Active && o.useTycho2) ConvertCentres(s, c.tycho2Zones, kTycho2ZoneCount);
}

void MoveStars(const SkyState& s, CatalogueSet& c) {
  // The fastest star moves 10" a year, 0.03" a day: a day's change of date
  // moves nothing that shows. (A NaN day, nothing moved yet, always runs.)
  if (std::fabs(s.julianDay - c.starMotionJulianDay) < 1.0) return;
  c.starMotionJulianDay = s.julianDay;
  for (StarRecord& o : c.stars.loaded()) {
    o.rightAscensionOfDate = o.rightAscension;
    o.declinationOfDate = o.declination;
    if (o.pmRa != 0 || o.pmDec != 0)
      ApplyProperMotion(s, o.rightAscensionOfDate, o.declinationOfDate, o.pmRa, o.pmDec);
  }
}

void ConvertCatalogueObjects(const SkyState& s, const DisplayOptions& o, CatalogueSet& c) {
  const HorizontalFrame frame(s);
  MoveStars(s, c);
  if (s.brightStarsActive)
    ConvertZones(s, frame, c.starZones, c.stars, c.starDirections, o.starLimitMagnitude);
  if (o.showDeepSky)
    ConvertZones(s, frame, c.deepSkyZones, c.deepSky, c.deepSkyDirections, o.deepSkyLimitMagnitude);
  ConvertConstellations(s, o, frame, c);
}

void ConvertMilkyWay(const SkyState& s, const DisplayOptions& o, CatalogueSet& c) {
  if (!s.milkyWayActive) return;
  const HorizontalFrame frame(s);
  const int mode = o.milkyWayMode;
  if (mode == 1 || mode == 2) ConvertOutline(frame, c.milkyWay1);
  if (mode == 2) ConvertOutline(frame, c.milkyWay2);
}

void ComputeCatalogueSteps(const SkyState& s, const DisplayOptions& o, CatalogueSet& c,
                           bool milkyWay) {
  if (!s.planetariumMode) return;
  ConvertFaintZoneCentres(s, o, c);
  ConvertCatalogueObjects(s, o, c);
  if (milkyWay) ConvertMilkyWay(s, o, c);
}

void ComputeSkyAndCatalogues(SkyState& s, const DisplayOptions& o, CatalogueSet& c) {
  ComputeSkyState(s, ShownSmallBodies(o));
  ComputeCatalogueSteps(s, o, c, true);
}

SmallBodiesShown ShownSmallBodies(const DisplayOptions& o) {
  return {o.showComets, o.showAsteroids};
}

}  // namespace orbisto
