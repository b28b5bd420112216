"""Which constellation a J2000 position lies in, from the boundary polygons of
d3-celestial (Davenhall & Leggett's boundaries, precessed to J2000 and
densified along the B1875 parallels).

Each ring is unwrapped in right ascension; a ring that goes once round the
pole (UMi, Oct) is closed through that pole; then an even-odd ray cast in the
(RA, Dec) plane, trying RA, RA - 360 and RA + 360 against the ring's extent.
"""

import bisect
import json

from sources import SourceError


class _Ring:
    __slots__ = ("abbr", "ras", "decs", "ra_min", "ra_max", "dec_min", "dec_max")

    def __init__(self, abbr, points):
        ras = []
        decs = []
        prev = None
        for lon, lat in points:
            ra = lon % 360.0
            if prev is not None:
                step = (ra - prev) % 360.0
                if step > 180.0:
                    step -= 360.0
                ra = ras[-1] + step
            ras.append(ra)
            decs.append(lat)
            prev = ra % 360.0
        if max(ras) - min(ras) > 180.0:
            pole = 90.0 if sum(decs) / len(decs) > 0 else -90.0
            ras += [ras[-1], ras[0]]
            decs += [pole, pole]
        self.abbr = abbr
        self.ras = ras
        self.decs = decs
        self.ra_min = min(ras)
        self.ra_max = max(ras)
        self.dec_min = min(decs)
        self.dec_max = max(decs)

    def contains(self, ra, dec):
        if not (self.dec_min <= dec <= self.dec_max):
            return False
        for r in (ra, ra - 360.0, ra + 360.0):
            if self.ra_min <= r <= self.ra_max and self._cast(r, dec):
                return True
        return False

    def _cast(self, x, y):
        inside = False
        ras, decs = self.ras, self.decs
        n = len(ras)
        j = n - 1
        for i in range(n):
            yi, yj = decs[i], decs[j]
            if (yi > y) != (yj > y):
                xi, xj = ras[i], ras[j]
                if x < xi + (y - yi) * (xj - xi) / (yj - yi):
                    inside = not inside
            j = i
        return inside


class ConstellationLookup:
    def __init__(self, path, label):
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            rings = []
            for feat in doc["features"]:
                geom = feat["geometry"]
                polys = [geom["coordinates"]] if geom["type"] == "Polygon" else geom["coordinates"]
                for poly in polys:
                    for ring in poly:
                        rings.append(_Ring(feat["id"], ring))
        except (OSError, ValueError, KeyError, TypeError) as exc:
            raise SourceError("%s: cannot read constellation boundaries (%s)" % (label, exc))
        if len(rings) < 88:
            raise SourceError("%s: only %d constellation rings" % (label, len(rings)))
        # Rings sorted by their lowest declination let a lookup skip most of them.
        rings.sort(key=lambda r: r.dec_min)
        self._rings = rings
        self._dec_mins = [r.dec_min for r in rings]
        self._cache = {}

    def find(self, ra, dec):
        """IAU abbreviation of the constellation holding (ra, dec) degrees J2000, or "" when none."""
        ra %= 360.0
        hi = bisect.bisect_right(self._dec_mins, dec)
        for ring in self._rings[:hi]:
            if ring.contains(ra, dec):
                return ring.abbr
        return ""
