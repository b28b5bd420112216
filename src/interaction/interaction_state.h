// What the sky view keeps between events besides the sky state and the view
// geometry: the animation flags, the mouse drag, the eyepiece and the frame-rate
// switch. One instance, owned with the view.
#pragma once

#include <cstdint>

namespace orbisto {

struct AnimationState {
  bool timerRunning = false;   // set by every tick, cleared by Stop
  bool inverted = false;       // the step is subtracted
  bool blink = false;          // inverted at every tick; "Sky rotation" shows while set
  std::int64_t startTime = 0;  // seconds since the epoch when the automatic animation started
};

struct InteractionState {
  static constexpr double kNoAnchor = -100.0;

  AnimationState animation;

  // Sky point grabbed by the last left-button press (altitude kNoAnchor: none).
  double anchorAzimuth = 0;
  double anchorAltitude = kNoAnchor;
  // Cursor position of the previous move of the solar-system drag.
  double previousX = 0, previousY = 0;

  double eyepieceField = 0;    // true field of the eyepiece circle, degrees; 0 none
  bool showFrameRate = false;  // F12; stays on until the program ends
};

}  // namespace orbisto
