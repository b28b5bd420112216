// The sky view's input side: left drag, double click, wheel, keys, and the
// commands that pan, zoom, turn the view to a direction, switch the mode and
// show or hide the layers. Each handler changes the pointing, the mode or the
// display options, recomputes the sky where that is needed, and asks for a
// redraw.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct ViewGeometry;
struct InteractionState;
class CommandTable;
class TelescopeLink;

// Virtual-key codes of the keys the view handles.
namespace vk {
inline constexpr int kEscape = 27;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kZ = 90;
inline constexpr int kAdd = 107;       // numeric keypad +
inline constexpr int kSubtract = 109;  // numeric keypad -
inline constexpr int kF11 = 122;
inline constexpr int kF12 = 123;
}  // namespace vk

// The three numbers of the eyepiece dialog.
struct EyepieceEntry {
  double eyepieceFocal = 0;   // mm
  double apparentField = 0;   // degrees
  double telescopeFocal = 0;  // mm
};

// Field of view (degrees) and magnification of an eyepiece on a telescope;
// both 0 unless all three numbers are non-zero.
struct EyepieceView {
  double field = 0, magnification = 0;
};
EyepieceView ComputeEyepieceView(const EyepieceEntry& e);

// Tilt limits after a change of tilt in planetarium mode.
void ClampTiltUp(ViewGeometry& view);
void ClampTiltDown(ViewGeometry& view);

// x reduced into [0, 2pi).
double ReduceAngle(double x);

// One step of a two-flag cycle: (off, off) -> (on, off) -> (on, on) -> (off, on)
// -> (off, off).
void StepFlagPair(bool& a, bool& b);

class Navigator {
 public:
  Navigator(SkyState& sky, DisplayOptions& options, ViewGeometry& view, InteractionState& state);

  // Wiring, set by the owner of the view.
  std::function<void()> recompute;  // ComputeSkyState of the view's sky
  std::function<void()> redraw;
  // Escape without a telescope: kill the animation timer (the flags are
  // cleared here).
  std::function<void()> killAnimationTimer;
  // The eyepiece dialog: the entered numbers on "Draw", nothing on "Erase".
  std::function<std::optional<EyepieceEntry>()> askEyepiece;
  // Information message box (text already formatted).
  std::function<void(const std::string&)> inform;
  TelescopeLink* telescope = nullptr;

  // ---- window events (window coordinates, pixels) -----------------------------
  void KeyDown(int virtualKey);
  void LeftButtonDown(double x, double y);
  // leftButtonAlone: the left button is down, no other button, no Shift or Ctrl.
  void MouseMove(double x, double y, bool leftButtonAlone);
  void LeftDoubleClick(double x, double y);
  void Wheel(int delta);  // positive: turned away from the user

  // ---- commands ---------------------------------------------------------------
  void RegisterCommands(CommandTable& table);

  void TurnLeft();
  void TurnRight();
  void TiltUp();
  void TiltDown();
  void ZoomIn();
  void ZoomOut();
  void ZoomOne();
  void LookTo(int directionCommand);  // North, East, South, West, Zenith
  void Toggle(int toggleCommand);
  void EyepieceField();
  void SetFinder(bool quickfinder, bool telrad);
  void Planetarium();
  void SolarSystem();
  void Heliocentric();

 private:
  double DegreeStep() const;
  // Sky point under a window point; false below the horizon or off the chart.
  bool SkyPointAt(double x, double y, double& azimuth, double& altitude) const;
  void Recompute();
  void Redraw();

  SkyState& sky_;
  DisplayOptions& options_;
  ViewGeometry& view_;
  InteractionState& state_;
};

}  // namespace orbisto
