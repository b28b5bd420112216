/*
 * Resolves a right double click to one object and acts on it. IdentifyAt converts the window point
 * to a sky point, gathers the nearest candidates, settles on one, builds its report and stores it
 * as the shared selection. The chart is redrawn before the report opens, and the answer from the
 * report then centres the view or starts following. Following lives in the sky state, where
 * IdentifyAt sets the object index and FollowSelected the flag and target coordinates.
 */
#include "interaction/object_identification.h"

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/interaction_state.h"
#include "objects/selected_object.h"
#include "objects/star_reports.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

constexpr int kCannotFollow =
    1038;  // "Impossible to follow this object !\r\nIt's below the horizon."

}  // namespace

// `src.catalogues` must not be null, and `id.index` must fit the list that `id.kind` names;
// neither is checked here.
ObjectReport ReportOfIdentified(SkyState& s, const StarSources& src, const WorkUnit& workUnit,
                                const Identification& id) {
  const CatalogueSet& c = *src.catalogues;
  const int i = id.index;
  switch (id.kind) {
    case ObjectKind::kBody:
      return {BodyReport(s, i), BodyPicture(i), false};
    case ObjectKind::kComet:
      return {CometReport(s, i), kPictureComet, false};
    case ObjectKind::kAsteroid:
      return {AsteroidReport(s, i), kPictureAsteroid, false};
    case ObjectKind::kWorkUnit:
      return {WorkUnitReport(s, workUnit), kPictureWorkUnit, false};
    case ObjectKind::kDeepSky:
      return {DeepSkyReport(s, c, i), kPictureDeepSky, false};
    case ObjectKind::kStar:
      break;
  }
  // A star's report from the array it was found in, with the same star of
  // the other catalogues.
  std::string rtf;
  // The index has a meaning only together with starArray: 5 in sky2000 and 5 in tycho2 are
  // separate entries.
  switch (id.starArray) {
    case StarArray::kBright:
      rtf = BrightStarReport(s, src, i);
      break;
    case StarArray::kSky2000:
      rtf = Sky2000StarReport(s, src, c.sky2000[i]);
      break;
    case StarArray::kTycho2:
      rtf = TychoStarReport(s, src, c.tycho2[i]);
      break;
    case StarArray::kTycho2Faint:
      rtf = TychoPartTwoReport(s, c.tycho2Faint[i]);
      break;
  }
  return {rtf, kPictureStar, false};
}

SelectedObject FixedPointOfDate(const SkyState& s, double rightAscension, double declination) {
  SelectedObject o;
  o.rightAscension = rightAscension;
  o.declination = declination;
  // The chart's places are apparent (precession, nutation, aberration).
  ApparentToJ2000(s, o.rightAscension, o.declination);
  // The flag is set only after the coordinates have been converted in place, and the place is
  // updated last, from the finished pair.
  o.catalogueFrame = true;
  UpdateSelectedPlace(s, o);
  return o;
}

bool FollowSelected(SkyState& s, ViewGeometry& view, const SelectedObject& selected) {
  double azimuth, altitude;
  PlaceNow(s, selected, azimuth, altitude);
  // An altitude of exactly 0 still counts as up. On refusal the view keeps its pointing.
  if (altitude < 0) {
    s.followOn = false;
    s.followedObject = -1;
    return false;
  }
  // followedObject is not set on success; the caller must have stored it already, as IdentifyAt
  // does.
  s.followOn = true;
  s.followRightAscension = selected.rightAscension;
  s.followDeclination = selected.declination;
  view.CentreOnPoint(azimuth, altitude);
  return true;
}

// Apart from the catalogue function, the arguments are kept as references and must outlive the
// identifier.
ObjectIdentifier::ObjectIdentifier(SkyState& sky, const DisplayOptions& options,
                                   std::function<const CatalogueSet*()> catalogues,
                                   ViewGeometry& view, const InteractionState& state,
                                   SelectedObject& selected, const WorkUnit& workUnit)
    : sky_(sky),
      options_(options),
      catalogues_(std::move(catalogues)),
      view_(view),
      state_(state),
      selected_(selected),
      workUnit_(workUnit) {}

void ObjectIdentifier::Redraw() {
  if (redraw) redraw();
}

void ObjectIdentifier::IdentifyAt(double x, double y) {
  if (!sky_.planetariumMode) return;
  // While an animation runs the click is ignored, following included, unless the animation is in
  // real time.
  if (state_.animation.timerRunning && !options_.animationRealTime) return;
  // Every right double click ends following, even one that finds nothing.
  sky_.followOn = false;
  sky_.followedObject = -1;
  const CatalogueSet* loaded = catalogues_ ? catalogues_() : nullptr;
  if (loaded == nullptr) return;
  const CatalogueSet& catalogues = *loaded;
  const DisplayOptions& options = options_;

  // ScreenToSky undoes the chart's mirrors itself.
  double azimuth, altitude;
  // Written as a negated test so that an undefined altitude (NaN) is rejected as well as a
  // negative one.
  if (!view_.ScreenToSky(x, y, azimuth, altitude) || !(altitude >= 0)) return;

  // A null unit keeps the work unit out of both the search and the selection.
  const WorkUnit* unit = options.showWorkUnit ? &workUnit_ : nullptr;
  const Candidates candidates =
      NearestCandidates(sky_, catalogues, options, unit, azimuth, altitude);
  const Identification id = ChooseIdentified(
      candidates, catalogues,
      [this](const auto& a, const auto& b) { return chooseObject ? chooseObject(a, b) : -1; });
  // With nothing identified the previous selection stays, although following has already ended.
  if (id.index < 0) return;

  const StarSources sources{&catalogues, installPath, options.useSky2000, options.useTycho2};
  const ObjectReport report = ReportOfIdentified(sky_, sources, workUnit_, id);
  selected_ = SelectionOf(id, sky_, catalogues, unit);
  sky_.followedObject = selected_.followedObject;
  // The report dialog is modal, so the new mark has to be requested before it opens.
  Redraw();
  const ReportRequest request = showReport ? showReport(report) : ReportRequest{};

  // Centring wins if both requests are set, and it leaves following off.
  if (request.centre) {
    view_.CentreOnPoint(selected_.azimuth, selected_.altitude);
  } else if (request.follow) {
    // A refusal also resets the followedObject stored above to -1, but the object stays selected.
    if (!FollowSelected(sky_, view_, selected_) && inform) inform(Str(kCannotFollow));
  }
  Redraw();
}

}  // namespace orbisto
