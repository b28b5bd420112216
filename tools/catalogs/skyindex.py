"""A hash of unit vectors in cubic cells, for cross-matching catalogues by position."""

import math

DEG = math.pi / 180.0


def unit(ra_deg, dec_deg):
    ra = ra_deg * DEG
    dec = dec_deg * DEG
    c = math.cos(dec)
    return (c * math.cos(ra), c * math.sin(ra), math.sin(dec))


class SkyIndex:
    """Points with a payload, found again within a small radius.

    The cell edge must be larger than twice the search radius; a query then
    touches its own cell and, per axis, at most the neighbour it is close to."""

    def __init__(self, cell_arcsec):
        self.cell = cell_arcsec / 3600.0 * DEG
        self.inv = 1.0 / self.cell
        self.cells = {}

    def add(self, ra_deg, dec_deg, payload):
        x, y, z = unit(ra_deg, dec_deg)
        inv = self.inv
        key = (math.floor(x * inv), math.floor(y * inv), math.floor(z * inv))
        entry = (x, y, z, payload)
        lst = self.cells.get(key)
        if lst is None:
            self.cells[key] = [entry]
        else:
            lst.append(entry)

    def near(self, ra_deg, dec_deg, radius_arcsec):
        """[(distance_arcsec, payload)] of the points within the radius, nearest first."""
        x, y, z = unit(ra_deg, dec_deg)
        r = radius_arcsec / 3600.0 * DEG
        inv = self.inv
        axes = []
        for v in (x, y, z):
            k = math.floor(v * inv)
            frac = v * inv - k
            opts = [k]
            if frac * self.cell < r:
                opts.append(k - 1)
            elif (1.0 - frac) * self.cell < r:
                opts.append(k + 1)
            axes.append(opts)
        limit = 2.0 * math.sin(r / 2.0)
        limit2 = limit * limit
        out = []
        cells = self.cells
        for kx in axes[0]:
            for ky in axes[1]:
                for kz in axes[2]:
                    lst = cells.get((kx, ky, kz))
                    if lst is None:
                        continue
                    for px, py, pz, payload in lst:
                        dx = px - x
                        dy = py - y
                        dz = pz - z
                        d2 = dx * dx + dy * dy + dz * dz
                        if d2 <= limit2:
                            out.append((2.0 * math.asin(math.sqrt(d2) / 2.0) / DEG * 3600.0, payload))
        out.sort(key=lambda t: t[0])
        return out
