"""The two fixed zone grids of the faint-star files (Sky2000: 184 zones in
15-degree bands; Tycho-2: 746 zones in 7.5-degree bands).

Bands run from the equator to the pole, the northern ones first; inside a band
the zones split right ascension into equal slices starting at 0 h. The program
finds a star's zone again by taking, among the zones whose band centre lies
within half a band width of the star's declination, the one whose centre is
nearest (right-ascension difference folded to 0..180 degrees, no cos dec); on
a shared edge the lowest zone number wins. The writer puts every star in the
zone whose band and slice contain it, and moves a star that sits exactly on an
edge (possible because positions are stored as integers) one storage unit
into its zone, so that the lookup can never hesitate between two zones.
"""

import math


class Grid:
    def __init__(self, name, width, counts, units_per_degree):
        self.name = name
        self.width = width                      # band width, degrees
        self.counts = counts                    # zones per band, equator to pole
        self.units = units_per_degree           # storage units of RA and Dec per degree
        self.north_first = [0]
        for c in counts[:-1]:
            self.north_first.append(self.north_first[-1] + c)
        self.half = sum(counts)                 # zones per hemisphere
        self.nzones = 2 * self.half
        # Integer edges in storage units.
        self.band_units = round(width * units_per_degree)
        self.circle_units = round(360 * units_per_degree)
        self.centres = [None] * (self.nzones + 1)
        for north in (True, False):
            for k, count in enumerate(counts):
                first = self.first_zone(k, north)
                dec = (k + 0.5) * width * (1 if north else -1)
                for j in range(count):
                    ra = ((j / count) + 1.0 / (2 * count)) * 360.0
                    self.centres[first + j] = (ra, dec)

    def first_zone(self, band, north):
        return 1 + self.north_first[band] + (0 if north else self.half)

    def band_of(self, zone):
        """(band index, north, slice index) of a zone number."""
        z = zone - 1
        north = z < self.half
        if not north:
            z -= self.half
        for k, count in enumerate(self.counts):
            if z < count:
                return k, north, z
            z -= count
        raise ValueError("zone %d out of range" % zone)

    def zone_of(self, ra_deg, dec_deg):
        """Writer rule: the zone whose band and right-ascension slice hold the point."""
        k = min(int(abs(dec_deg) // self.width), len(self.counts) - 1)
        north = dec_deg >= 0.0
        count = self.counts[k]
        j = min(int((ra_deg % 360.0) / 360.0 * count), count - 1)
        return self.first_zone(k, north) + j

    def zone_of_units(self, ra_u, dec_u):
        """Writer rule on stored integers, exact: (zone, ra_u, dec_u) with a point lying on a
        band or slice edge moved one unit into the zone it is given to."""
        if dec_u == 0:
            dec_u = 1                           # the equator belongs to the northern band
        a = abs(dec_u)
        pole = round(90 * self.units)
        if a >= pole:
            a = pole - 1                        # a pole is half a band from the last band's centre
            dec_u = a if dec_u > 0 else -a
        k = a // self.band_units
        if k >= len(self.counts):
            k = len(self.counts) - 1
        elif a % self.band_units == 0:
            a += 1                              # on the band's lower edge: move inside
            dec_u = a if dec_u > 0 else -a
        north = dec_u > 0
        count = self.counts[k]
        ra_u %= self.circle_units
        j = ra_u * count // self.circle_units
        if (ra_u * count) % self.circle_units == 0:
            ra_u += 1                           # on the slice's starting edge (RA 0 included)
        return self.first_zone(k, north) + j, ra_u, dec_u

    def find_zone(self, ra_rad, dec_rad):
        """The program's lookup: nearest zone centre within half a band in declination."""
        half = self.width / 2.0 * math.pi / 180.0
        return self._nearest(range(1, self.nzones + 1), ra_rad, dec_rad, half)

    def _nearest(self, zones, ra_rad, dec_rad, half):
        """The zone of `zones` whose centre is nearest in the program's flat
        (dRA, dDec) measure, among those within half a band in declination."""
        best = None
        best_d = 0.0
        for zone in zones:
            cra, cdec = self.centres[zone]
            cra *= math.pi / 180.0
            cdec *= math.pi / 180.0
            ddec = dec_rad - cdec
            if abs(ddec) > half:
                continue
            dra = abs(ra_rad - cra) % (2.0 * math.pi)
            if dra > math.pi:
                dra = 2.0 * math.pi - dra
            d = math.sqrt(dra * dra + ddec * ddec)
            if best is None or d < best_d:
                best, best_d = zone, d
        return best if best is not None else 1

    def find_zone_fast(self, ra_rad, dec_rad):
        """Same result as find_zone: only the bands whose centre lies within half a band
        can hold the zone, and within a band the nearest centres in right ascension are
        those of the slice holding the point and of its two neighbours."""
        half = self.width / 2.0 * math.pi / 180.0
        kmax = len(self.counts) - 1
        kk = min(int(abs(dec_rad) * 180.0 / math.pi // self.width), kmax)
        ra_deg = (ra_rad * 180.0 / math.pi) % 360.0
        candidates = []
        for north in (True, False):
            for k in (kk - 1, kk, kk + 1):
                if not 0 <= k <= kmax:
                    continue
                first = self.first_zone(k, north)
                cdec = self.centres[first][1]
                cdec *= math.pi / 180.0
                if abs(dec_rad - cdec) > half:
                    continue
                count = self.counts[k]
                j = min(int(ra_deg / 360.0 * count), count - 1)
                for jj in (j - 1, j, j + 1):
                    candidates.append(first + jj % count)
        return self._nearest(sorted(set(candidates)), ra_rad, dec_rad, half)


SKY2000 = Grid("sky2000", 15.0, [24, 22, 19, 15, 9, 3], 100000)
TYCHO2 = Grid("tycho2", 7.5, [48, 47, 46, 44, 40, 37, 32, 27, 22, 16, 10, 4], 5000000)
