// What the chart draws over the sky besides the sky itself: the markers of
// layer 9 and the overlays of layer 15 (status line, "Sky rotation" and
// "Telescope mode", the follow arrow, the eyepiece and finder circles, the
// frame rate), and the values they are drawn from. The layers only read: the
// caller gathers the state of the view's interaction into OverlayInputs before
// each pass and acts on FollowedObjectHasSet after it.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace orbisto {

struct SkyState;
struct ViewGeometry;
struct SelectedObject;
struct WorkUnit;
class ViewFrame;

struct OverlayInputs {
  const SelectedObject* selected = nullptr;  // its cross is drawn while marked
  const WorkUnit* workUnit = nullptr;        // its rings are drawn when set (shown)
  double eyepieceField = 0;                  // true field in degrees; 0: no eyepiece circle
  bool skyRotationLabel = false;             // the animation runs and its blink is on
  // Images per second since the automatic animation started, shown when
  // showFrameRate and known (negative during the first 5 seconds).
  bool showFrameRate = false;
  double framesPerSecond = -1;
  // Order of the day and the month in the status line: 0 day/month, 1
  // month/day.
  int dateOrder = 1;
};

// The frame rate of the read-out: passes drawn over whole seconds elapsed
// since the start; negative until more than 5 seconds have passed.
double FramesPerSecond(double framesDrawn, long long elapsedSeconds);

// The status line: the observation's local time, date and zoom, then the
// mirrors when any is on.
std::string StatusLineText(const SkyState& s, const ViewGeometry& view, int dateOrder);
// The same without the mirrors (the solar-system view has none).
std::string StatusLineText(const SkyState& s, double zoom, int dateOrder);

// Radii in pixels of the circles around the view centre: the eyepiece's
// field, else the Quickfinder's 2 and 0.5 degrees or the Telrad's 4, 2 and
// 0.5 degrees (neither when both are on). A circle is left out when it would
// reach above the window (centreY - r <= 0). `scale` is the pixels per radian
// of the view centre (the sphere radius of projections 2 and 3).
std::vector<double> FinderCircleRadii(double eyepieceField, bool quickfinder, bool telrad,
                                      double scale, double centreY);

// The followed object's place now: the body, comet or asteroid of the
// follow index, else the fixed target (J2000) of the follow. False when
// nothing is followed or the index names no loaded object.
bool FollowedPlace(const SkyState& s, double& azimuth, double& altitude);

// The followed object has gone below the horizon while its arrow is on the
// chart: following must end, with a message.
bool FollowedObjectHasSet(const SkyState& s, const ViewFrame& frame);

// The follow arrow: 30 x 30 pixels, a blue-violet arrow pointing up on black.
const QImage& FollowArrow();

}  // namespace orbisto
