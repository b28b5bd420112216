"""Decoder of the Hipparcos/Tycho/NOMAD star files of stellarium-data.

The files cut the sky into the triangles of a subdivided icosahedron (a
geodesic grid); each star is stored as a gnomonic offset from the centre of its
triangle, scaled by the largest offset any triangle of the level can need, with
its proper motion in the same tangent-plane axes.

Positions are J2000, epoch 2000.0.
"""

import math
import struct

from sources import SourceError

MAGIC = 0x835F040A

_G = (1.0 + math.sqrt(5.0)) / 2.0
_B = 1.0 / math.sqrt(1.0 + _G * _G)
_A = _B * _G
ICOSAHEDRON_CORNERS = [
    (_A, -_B, 0.0), (_A, _B, 0.0), (-_A, _B, 0.0), (-_A, -_B, 0.0),
    (0.0, _A, -_B), (0.0, _A, _B), (0.0, -_A, _B), (0.0, -_A, -_B),
    (-_B, 0.0, _A), (_B, 0.0, _A), (_B, 0.0, -_A), (-_B, 0.0, -_A),
]
ICOSAHEDRON_FACES = [
    (1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3), (6, 8, 3),
    (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2),
    (2, 8, 5), (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5),
]


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


def _add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def triangles(level):
    """The 20 * 4^level triangles (c0, c1, c2) of a level, in zone order."""
    tris = [tuple(ICOSAHEDRON_CORNERS[i] for i in f) for f in ICOSAHEDRON_FACES]
    for _ in range(level):
        nxt = []
        for c0, c1, c2 in tris:
            e0 = _norm(_add(c1, c2))
            e1 = _norm(_add(c2, c0))
            e2 = _norm(_add(c0, c1))
            nxt += [(c0, e2, e1), (e2, c1, e0), (e1, e0, c2), (e0, e1, e2)]
        tris = nxt
    return tris


def zone_frames(level):
    """Per zone (centre, axis0, axis1), and the position scale S of the level."""
    frames = []
    scale = 0.0
    for c0, c1, c2 in triangles(level):
        c = _norm(_add(_add(c0, c1), c2))
        a0 = _norm(_cross((0.0, 0.0, 1.0), c))
        a1 = _norm(_cross(c, a0))
        frames.append((c, a0, a1))
        for corner in (c0, c1, c2):
            d = (corner[0] - c[0], corner[1] - c[1], corner[2] - c[2])
            mu0 = _dot(d, a0)
            mu1 = _dot(d, a1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            scale = max(scale, abs(mu0) * f, abs(mu1) * f)
    return frames, scale


class StarFile:
    """Header of one star file plus the raw records, zone by zone."""

    def __init__(self, data, label):
        if len(data) < 32:
            raise SourceError("%s: file too short" % label)
        (magic, ftype, major, minor, level, mag_min, mag_range,
         mag_steps) = struct.unpack_from("<IIIIIiII", data, 0)
        if magic != MAGIC or ftype not in (0, 1):
            raise SourceError("%s: not a star file (magic %08x, type %d)" % (label, magic, ftype))
        self.type = ftype
        self.level = level
        self.mag_min = mag_min
        self.mag_range = mag_range
        self.mag_steps = mag_steps
        nzones = 20 * 4 ** level
        self.counts = struct.unpack_from("<%dI" % nzones, data, 32)
        self.record_size = 28 if ftype == 0 else 10
        start = 32 + 4 * nzones
        if len(data) != start + sum(self.counts) * self.record_size:
            raise SourceError("%s: length %d does not match its zone counts" % (label, len(data)))
        self.data = data
        self.start = start


def _sign_extend(v, bits):
    return v - (1 << bits) if v & (1 << (bits - 1)) else v


def decode_type1(rec):
    """(x0, x1, dx0, dx1, bv, mag) of a 10-byte record (80-bit little-endian)."""
    v = int.from_bytes(rec, "little")
    x0 = _sign_extend(v & 0xFFFFF, 20)
    x1 = _sign_extend((v >> 20) & 0xFFFFF, 20)
    dx0 = _sign_extend((v >> 40) & 0x3FFF, 14)
    dx1 = _sign_extend((v >> 54) & 0x3FFF, 14)
    bv = (v >> 68) & 0x7F
    mag = (v >> 75) & 0x1F
    return x0, x1, dx0, dx1, bv, mag


def iter_stars(sf):
    """Yields one tuple per record in file order:
    (hip, component, ra_deg, dec_deg, vmag, bv, pm_ra_cosdec, pm_dec, plx_mas, sp_index)
    vmag is the stored value (floored to 0.05 mag by the generator), bv the
    quantised colour index, motions in mas/yr (exact inverse of the stored
    tangent-plane motions), hip 0 for stars without a Hipparcos number."""
    frames, scale = zone_frames(sf.level)
    if sf.type == 0:
        maxpos = 2147483647.0
        rec = struct.Struct("<IiiBBHiii")
    else:
        maxpos = 524287.0
    kpos = scale / maxpos
    mmin = sf.mag_min
    mstep = sf.mag_range / sf.mag_steps
    data = sf.data
    off = sf.start
    atan2 = math.atan2
    asin = math.asin
    sqrt = math.sqrt
    deg = 180.0 / math.pi
    for zone, count in enumerate(sf.counts):
        (cx, cy, cz), (ax, ay, az), (bx, by, bz) = frames[zone]
        for _ in range(count):
            if sf.type == 0:
                w0, x0, x1, bv, mag, sp, dx0, dx1, plx = rec.unpack_from(data, off)
                hip = w0 & 0xFFFFFF
                if hip & 0x800000:
                    hip -= 0x1000000
                comp = w0 >> 24
                off += 28
            else:
                x0, x1, dx0, dx1, bv, mag = decode_type1(data[off:off + 10])
                hip = comp = sp = plx = 0
                off += 10
            X = x0 * kpos
            Y = x1 * kpos
            px = cx + X * ax + Y * bx
            py = cy + X * ay + Y * by
            pz = cz + X * az + Y * bz
            n = sqrt(px * px + py * py + pz * pz)
            ra = atan2(py, px) * deg
            if ra < 0.0:
                ra += 360.0
            dec = asin(pz / n) * deg
            # The generator projected the motion vector onto the tangent plane of
            # the zone centre; undo it so the motion refers to the star's own place.
            u0 = 0.1 * dx0
            u1 = 0.1 * dx1
            s = 1.0 / sqrt(1.0 + X * X + Y * Y)
            m = s * s * (X * u0 + Y * u1)
            pmra = s * (u0 - X * m)
            pmdec = s * (u1 - Y * m)
            vmag = (mmin + mag * mstep) / 1000.0
            bvi = bv * 4.0 / 127.0 - 0.5
            yield (hip, comp, ra, dec, vmag, bvi, pmra, pmdec, plx / 100.0, sp)


def read_star_file(path, label):
    with open(path, "rb") as f:
        data = f.read()
    return StarFile(data, label)
