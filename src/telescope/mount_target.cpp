/*
 * Decides where the mount is to be sent and whether a go-to is due now. A place given in either
 * frame is converted so that the target carries both, and Due compares the current follow's target
 * with what it stored at the last go-to. A true result from Due already counts as sent, so the
 * caller must act on it.
 */
#include "telescope/mount_target.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

MountTarget TargetFromCatalogue(const SkyState& s, double ra, double dec) {
  MountTarget t;
  t.rightAscensionJ2000 = ra;
  t.declinationJ2000 = dec;
  t.rightAscension = ra;
  t.declination = dec;
  // The conversion overwrites its arguments, so it works on a copy and the J2000 pair stays as
  // given.
  J2000ToApparent(s, t.rightAscension, t.declination);
  return t;
}

MountTarget TargetOfDate(const SkyState& s, double ra, double dec) {
  MountTarget t;
  t.rightAscension = ra;
  t.declination = dec;
  t.rightAscensionJ2000 = ra;
  t.declinationJ2000 = dec;
  ApparentToJ2000(s, t.rightAscensionJ2000, t.declinationJ2000);
  return t;
}

namespace {

// The current place of the followed body, of date; false for a fixed point
// or a body no longer in the record.
bool BodyPlace(const SkyState& s, double& ra, double& dec) {
  // One index covers three lists: 12 is comets[2] and 1003 is asteroids[3]. On false, ra and dec
  // are left untouched.
  const int n = s.followedObject;
  if (n >= 0 && n < kBodyCount) {
    ra = s.bodies[n].rightAscension;
    dec = s.bodies[n].declination;
  } else if (n >= 10 && n < 1000 && static_cast<size_t>(n - 10) < s.comets.size()) {
    ra = s.comets[static_cast<size_t>(n - 10)].rightAscension;
    dec = s.comets[static_cast<size_t>(n - 10)].declination;
  } else if (n >= 1000 && static_cast<size_t>(n - 1000) < s.asteroids.size()) {
    ra = s.asteroids[static_cast<size_t>(n - 1000)].rightAscension;
    dec = s.asteroids[static_cast<size_t>(n - 1000)].declination;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool FollowsMovingBody(const SkyState& s) { return s.followedObject >= 0; }

MountTarget FollowedTarget(const SkyState& s) {
  if (!FollowsMovingBody(s))
    return TargetFromCatalogue(s, s.followRightAscension, s.followDeclination);
  double ra = s.followRightAscension, dec = s.followDeclination;
  // The result can be ignored: on false, the follow's starting place remains in ra and dec.
  BodyPlace(s, ra, dec);
  return TargetOfDate(s, ra, dec);
}

bool FollowGoTo::Due(const SkyState& s, MountTarget* target) {
  if (!s.followOn) {
    sent_ = false;
    return false;
  }
  // Another object followed without the follow being turned off: a new one.
  if (sent_ && (s.followedObject != object_ ||
                (!FollowsMovingBody(s) &&
                 (s.followRightAscension != followRa_ || s.followDeclination != followDec_))))
    sent_ = false;
  const MountTarget t = FollowedTarget(s);
  if (sent_) {
    if (!FollowsMovingBody(s)) return false;
    // Measured from the last target sent, not the last tick, so slow drift adds up: at a threshold
    // of 1', steps of 0.4' in one direction trigger on the third.
    if (AngularSeparation(t.rightAscension, t.declination, lastRa_, lastDec_) <= threshold)
      return false;
  }
  sent_ = true;
  ++count_;
  object_ = s.followedObject;
  followRa_ = s.followRightAscension;
  followDec_ = s.followDeclination;
  lastRa_ = t.rightAscension;
  lastDec_ = t.declination;
  *target = t;
  return true;
}

}  // namespace orbisto
