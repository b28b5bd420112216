/*
 * Turns a selected object's stored coordinates into azimuth and altitude, choosing the conversion
 * by their frame.
 */
#include "objects/selected_object.h"

#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

void PlaceNow(const SkyState& s, const SelectedObject& o, double& azimuth, double& altitude) {
  if (o.catalogueFrame) {
    CatalogueToHorizontal(s, o.rightAscension, o.declination, azimuth, altitude);
  } else {
    EquatorialToHorizontal(s, s.localSiderealTime, o.rightAscension, o.declination, azimuth,
                           altitude);
  }
}

void UpdateSelectedPlace(const SkyState& s, SelectedObject& o) {
  // The outputs are fields of o itself, which PlaceNow never reads.
  PlaceNow(s, o, o.azimuth, o.altitude);
}

}  // namespace orbisto
