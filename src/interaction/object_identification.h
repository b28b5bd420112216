// The right-button double click: the object under the cursor, its report,
// its mark on the chart, and Center or Follow when the report closes with
// them. The dialogs are the owner's (functions below), so that the handler
// runs the same without widgets.
#pragma once

#include <functional>
#include <string>

#include "objects/reports.h"
#include "render/identification.h"

namespace orbisto {

struct SkyState;
struct ViewGeometry;
struct InteractionState;
struct CatalogueSet;
struct DisplayOptions;
struct StarSources;

// What the About object dialog was closed with.
struct ReportRequest {
  bool centre = false;
  bool follow = false;
};

// The report of an identified object with its picture (never flagged below
// the horizon: Center and Follow decide that themselves); a star's report
// looks for the same star in the other catalogues of `src`.
ObjectReport ReportOfIdentified(SkyState& s, const StarSources& src, const WorkUnit& workUnit,
                                const Identification& id);

// Follow: the selected object becomes the followed target (the telescope
// goes to it) and the view turns to its place now. False, with following
// ended, when that place is below the horizon.
bool FollowSelected(SkyState& s, ViewGeometry& view, const SelectedObject& selected);

// A fixed point of the sky given by its apparent place of date (a body's
// place when the About solar system report closed): kept, like every fixed
// point, in the J2000 frame, with no follow index.
SelectedObject FixedPointOfDate(const SkyState& s, double rightAscension, double declination);

class ObjectIdentifier {
 public:
  // The work unit takes part while showWorkUnit is on. The catalogues are
  // asked for at each double click (none: only following ends).
  ObjectIdentifier(SkyState& sky, const DisplayOptions& options,
                   std::function<const CatalogueSet*()> catalogues, ViewGeometry& view,
                   const InteractionState& state, SelectedObject& selected,
                   const WorkUnit& workUnit);

  // The Select an object dialog with its two lines: the line chosen, 0 or 1,
  // -1 for none.
  std::function<int(const std::string& first, const std::string& second)> chooseObject;
  // The About object dialog, modal.
  std::function<ReportRequest(const ObjectReport& report)> showReport;
  // An information message box.
  std::function<void(const std::string& text)> inform;
  std::function<void()> redraw;
  // The data folder, where a star's report reads the faint catalogues' zones.
  std::string installPath;

  // The double click at a window point (pixels, as the window has them).
  void IdentifyAt(double x, double y);

 private:
  void Redraw();

  SkyState& sky_;
  const DisplayOptions& options_;
  std::function<const CatalogueSet*()> catalogues_;
  ViewGeometry& view_;
  const InteractionState& state_;
  SelectedObject& selected_;
  const WorkUnit& workUnit_;
};

}  // namespace orbisto
