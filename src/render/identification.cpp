/*
 * Finds what lies nearest to a direction of the sky and turns the winner into a selection.
 * NearestCandidates runs through the loaded arrays and keeps one minimum for each kind in
 * Candidates. The rules that choose among the kinds work on that summary and go back to the
 * catalogues just for a size, a name or an HD number. SelectionOf then copies the winner's place
 * out of its array. An index has a meaning only together with its kind and, for a star, its star
 * array, so the three must travel together.
 */
#include "render/identification.h"

#include <algorithm>
#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/work_unit.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kPi;
using units::kTwoPi;

constexpr int kStarHdLine = 1029;  // "Star HD : %li"
constexpr int kStarLine = 1040;    // "Star"
// The Moon wins over anything within this distance of its centre.
constexpr double kMoonFirstRadius = 0.25 * units::kDegToRad;

// The running minimum of one kind.
struct Nearest {
  double measure = Candidates::kNone;
  int index = -1;
  // The strict comparison keeps the earlier of two equal measures, and a NaN measure is not taken
  // because it compares false.
  void Offer(double m, int i) {
    if (m < measure) {
      measure = m;
      index = i;
    }
  }
};

template <class Record, class Magnitude>
void OfferStars(const RecordArray<Record>& array, double limit, Magnitude magnitude, double a,
                double h, Nearest& n) {
  const int count = array.count;
  for (int i = 0; i < count; ++i) {
    const Record& r = array[i];
    // A star exactly at the limit stays in. No altitude is tested here, so a star below the
    // horizon can be a candidate too.
    if (magnitude(r) > limit) continue;
    n.Offer(IdentificationMeasure(a, h, r.azimuth, r.altitude), i);
  }
}

template <class Records>
void OfferAboveHorizon(const Records& records, double a, double h, Nearest& n) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].altitude > 0)
      n.Offer(IdentificationMeasure(a, h, records[i].azimuth, records[i].altitude),
              static_cast<int>(i));
  }
}

// The selection's place from any record that has one.
template <class Record>
void TakePlace(SelectedObject& o, const Record& r, bool catalogueFrame) {
  o.rightAscension = r.rightAscension;
  o.declination = r.declination;
  o.azimuth = r.azimuth;
  o.altitude = r.altitude;
  o.catalogueFrame = catalogueFrame;
}

}  // namespace

double IdentificationMeasure(double a, double h, double ao, double ho) {
  // fmod keeps the sign of the difference, so a negative result is first brought into 0..2 pi and
  // then folded at pi. Azimuths 0.1 and 6.2 give -6.1, then about 0.183, the short way across
  // north, instead of nearly a full turn.
  double da = std::fmod(a - ao, kTwoPi);
  if (da < 0) da += kTwoPi;
  if (da > kPi) da = kTwoPi - da;
  const double dh = h - ho;
  // Left squared, since the search just compares measures. Code that compares it with an angle, as
  // MoonFirst does, must take the root first.
  return dh * dh + da * da;
}

Candidates NearestCandidates(const SkyState& s, const CatalogueSet& c, const DisplayOptions& o,
                             const WorkUnit* workUnit, double a, double h) {
  Candidates out;
  auto store = [&out](ObjectKind k, const Nearest& n) {
    out.measure[static_cast<int>(k)] = n.measure;
    out.index[static_cast<int>(k)] = n.index;
  };

  // Stars: one of the three main arrays, then the faint part of Tycho-2 on
  // the same minimum.
  Nearest star;
  const double limit = o.starLimitMagnitude;
  auto tychoMagnitude = [](const Tycho2Record& r) { return r.magnitudeVT; };
  if (s.tycho2Active) {
    OfferStars(c.tycho2, limit, tychoMagnitude, a, h, star);
    out.starArray = StarArray::kTycho2;
  } else if (s.sky2000Active) {
    OfferStars(
        c.sky2000, limit, [](const Sky2000Record& r) { return r.magnitude; }, a, h, star);
    out.starArray = StarArray::kSky2000;
  } else {
    OfferStars(
        c.stars, limit, [](const StarRecord& r) { return r.magnitude; }, a, h, star);
    out.starArray = StarArray::kBright;
  }
  if (s.tycho2PartTwoActive) {
    const int before = star.index;
    const double beforeMeasure = star.measure;
    // Starts from the minimum of the main array, so a faint star gets in only by being strictly
    // nearer; on a tie the main star stays.
    Nearest faint{beforeMeasure, before};
    OfferStars(c.tycho2Faint, limit, tychoMagnitude, a, h, faint);
    // The index and starArray must change together: the new index counts in the faint array and
    // would name an unrelated star in the main one.
    if (faint.measure < beforeMeasure) {
      star = faint;
      out.starArray = StarArray::kTycho2Faint;
    }
  }
  store(ObjectKind::kStar, star);

  Nearest deepSky;
  for (int i = 0; i < c.deepSky.count; ++i) {
    const DeepSkyRecord& r = c.deepSky[i];
    if (r.magnitude > o.deepSkyLimitMagnitude) continue;
    deepSky.Offer(IdentificationMeasure(a, h, r.azimuth, r.altitude), i);
  }
  store(ObjectKind::kDeepSky, deepSky);

  Nearest body;
  for (int i = 0; i < kBodyCount; ++i)
    body.Offer(IdentificationMeasure(a, h, s.bodies[i].azimuth, s.bodies[i].altitude), i);
  store(ObjectKind::kBody, body);

  // A kind that is switched off is stored just as it was initialised, with measure kNone and index
  // -1, so it loses to every real candidate.
  Nearest comet, asteroid, unit;
  if (o.showComets) OfferAboveHorizon(s.comets, a, h, comet);
  if (o.showAsteroids) OfferAboveHorizon(s.asteroids, a, h, asteroid);
  if (workUnit != nullptr)
    unit.Offer(IdentificationMeasure(a, h, workUnit->azimuth, workUnit->altitude), 0);
  store(ObjectKind::kComet, comet);
  store(ObjectKind::kAsteroid, asteroid);
  store(ObjectKind::kWorkUnit, unit);
  return out;
}

ObjectKind NearestKind(const Candidates& c) {
  // The position in the array is the kind number, so the order of ObjectKind's values decides
  // ties. min_element returns the first of equal minima.
  const auto smallest = std::min_element(c.measure.begin(), c.measure.end());
  return static_cast<ObjectKind>(smallest - c.measure.begin());
}

bool StarInsideDeepSkyObject(const Candidates& c, const CatalogueSet& catalogues) {
  const int d = c.Index(ObjectKind::kDeepSky);
  // The star can win with no deep-sky candidate at all; the test on d keeps -1 from being used as
  // an index below.
  if (NearestKind(c) != ObjectKind::kStar || d < 0) return false;
  const DeepSkyRecord& r = catalogues.deepSky[d];
  // The size is a full extent, compared as an angle in radians. Sizes 0.02 and 0.01 give a half
  // size of 0.01, so a measure of 0.00005 (root about 0.0071) is inside and 0.0002 (about 0.0141)
  // is outside.
  const double halfSize = 0.5 * std::max(r.largeSize, r.smallSize);
  return std::sqrt(c.Measure(ObjectKind::kDeepSky)) < halfSize;
}

std::string StarLabel(const CatalogueSet& catalogues, StarArray array, int index) {
  // Zero stands for no number. Tycho-2 stars and a negative index leave it so and get the plain
  // label.
  long hd = 0;
  if (index >= 0 && array == StarArray::kBright) hd = catalogues.stars[index].hd;
  if (index >= 0 && array == StarArray::kSky2000) hd = catalogues.sky2000[index].hd;
  return hd > 0 ? StrFormat(kStarHdLine, hd) : Str(kStarLine);
}

std::array<std::string, 2> StarOrDeepSkyLines(const Candidates& c, const CatalogueSet& catalogues) {
  const int d = c.Index(ObjectKind::kDeepSky);
  std::array<std::string, 2> lines;
  if (d >= 0) lines[0] = catalogues.deepSky[d].name;
  lines[1] = StarLabel(catalogues, c.starArray, c.Index(ObjectKind::kStar));
  return lines;
}

ObjectKind MoonFirst(ObjectKind kind, const Candidates& c) {
  if (kind == ObjectKind::kBody) return kind;
  // Looks at the nearest body alone: when another body is nearer to the direction than the Moon,
  // the kind stays as it was, even with the Moon within the radius.
  if (c.Index(ObjectKind::kBody) == kMoon &&
      std::sqrt(c.Measure(ObjectKind::kBody)) < kMoonFirstRadius)
    return ObjectKind::kBody;
  return kind;
}

SelectedObject SelectionOf(const Identification& id, const SkyState& s, const CatalogueSet& c,
                           const WorkUnit* workUnit) {
  SelectedObject o;
  o.marked = true;
  // Used below without a range check, so the identification must hold a real candidate of its
  // kind, from the same state and catalogues that were searched.
  const int i = id.index;
  const auto n = static_cast<std::size_t>(i);
  switch (id.kind) {
    case ObjectKind::kDeepSky:
      TakePlace(o, c.deepSky[i], true);
      break;
    case ObjectKind::kBody:
      TakePlace(o, s.bodies[i], false);
      // The follow index packs kind and position into one number: bodies as they are, comets from
      // 10, asteroids from 1000. Comet 3 becomes 13 and asteroid 3 becomes 1003. FollowedPlace
      // takes the offsets off again, so both must change together. Stars, deep-sky objects and the
      // work unit leave the field at its default.
      o.followedObject = i;
      break;
    case ObjectKind::kStar:
      if (id.starArray == StarArray::kBright)
        TakePlace(o, c.stars[i], true);
      else if (id.starArray == StarArray::kSky2000)
        TakePlace(o, c.sky2000[i], true);
      else if (id.starArray == StarArray::kTycho2)
        TakePlace(o, c.tycho2[i], true);
      else
        TakePlace(o, c.tycho2Faint[i], true);
      break;
    case ObjectKind::kComet:
      TakePlace(o, s.comets[n], false);
      o.followedObject = i + 10;
      break;
    case ObjectKind::kAsteroid:
      TakePlace(o, s.asteroids[n], false);
      o.followedObject = i + 1000;
      break;
    case ObjectKind::kWorkUnit:
      if (workUnit != nullptr) {
        // The work unit's coordinates are of date; kept, like every fixed
        // point, in the catalogue frame.
        o.rightAscension = workUnit->startRightAscension;
        o.declination = workUnit->startDeclination;
        PrecessToJ2000(s, o.rightAscension, o.declination);
        o.azimuth = workUnit->azimuth;
        o.altitude = workUnit->altitude;
        o.catalogueFrame = true;
      }
      break;
  }
  return o;
}

}  // namespace orbisto
