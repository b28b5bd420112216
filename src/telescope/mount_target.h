// Where a mount is sent, and when a followed object is sent again. Mounts
// that work in coordinates of the date (the LX200, INDI's EQUATORIAL_EOD_COORD)
// take the apparent place of the date; a driver that asks for J2000
// (EQUATORIAL_COORD) takes the catalogue frame.
#pragma once

#include "core/coordinates.h"  // AngularSeparation
#include "core/units.h"

namespace orbisto {

struct SkyState;

struct MountTarget {
  double rightAscension = 0, declination = 0;            // apparent of date, radians
  double rightAscensionJ2000 = 0, declinationJ2000 = 0;  // J2000, radians
};

// A catalogue place (J2000) as the mount takes it.
MountTarget TargetFromCatalogue(const SkyState& s, double ra, double dec);
// A place of the date (a body's apparent place) as the mount takes it; its
// J2000 form by the inverse of the apparent-place chain.
MountTarget TargetOfDate(const SkyState& s, double ra, double dec);

// The follow is on a body of the solar system (Moon, planet, comet,
// asteroid), whose place moves against the stars.
bool FollowsMovingBody(const SkyState& s);

// The target of the current follow: a fixed point from its J2000 place; a body
// at the place the last sky computation gave it (the place of the follow's
// start when the body is no longer computed).
MountTarget FollowedTarget(const SkyState& s);

// Which go-to the follow asks for. A new follow is sent once; a moving body
// again whenever its place has moved more than `threshold` from the last
// target sent. A fixed point, a star or a deep-sky object only once.
class FollowGoTo {
 public:
  static constexpr double kDefaultThreshold = units::kDegToRad / 60;  // 1'

  // At each exchange: true, with the target, when a go-to is due now.
  bool Due(const SkyState& s, MountTarget* target);
  // The follow ended, or the link was (re)opened.
  void Reset() {
    sent_ = false;
    count_ = 0;
  }
  bool Sent() const { return sent_; }
  // Number of go-tos sent since the last Reset().
  int Count() const { return count_; }

  double threshold = kDefaultThreshold;  // radians

 private:
  bool sent_ = false;
  int count_ = 0;
  int object_ = -1;
  double followRa_ = 0, followDec_ = 0;  // the follow's own coordinates
  double lastRa_ = 0, lastDec_ = 0;      // the last target sent, of date
};

}  // namespace orbisto
