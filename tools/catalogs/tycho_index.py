"""Reader of the astrometry.net Tycho-2 index (a FITS file of binary tables).

We need two tables from it: the star directions, stored as the leaf data of a
k-d tree (three little-endian uint32 per star, a fixed-point unit vector), and
the Tycho VT magnitudes (a FITS column, so big-endian float32, whatever the
byte order of the tree data).
"""

import array
import math
import struct
import sys

from sources import SourceError

BLOCK = 2880


def _cards(f, label):
    """Reads the header cards of the next HDU; returns (dict, True) or ({}, False) at EOF."""
    cards = {}
    while True:
        blk = f.read(BLOCK)
        if not blk:
            return cards, False
        if len(blk) != BLOCK:
            raise SourceError("%s: truncated FITS header" % label)
        for i in range(0, BLOCK, 80):
            card = blk[i:i + 80].decode("latin-1")
            key = card[:8].strip()
            if key == "END":
                return cards, True
            if card[8:10] == "= ":
                value = card[10:]
                if value.lstrip().startswith("'"):
                    value = value.split("'")[1].strip()
                else:
                    value = value.split("/")[0].strip()
                cards[key] = value


def find_tables(path, label, wanted):
    """Maps each wanted TTYPE1 name to (file offset of its data, NAXIS1, NAXIS2, TFORM1),
    plus the primary header under key None."""
    found = {}
    with open(path, "rb") as f:
        first = True
        while True:
            cards, ok = _cards(f, label)
            if not ok:
                break
            if first:
                found[None] = cards
                first = False
            naxis = int(cards.get("NAXIS", "0"))
            size = 0
            if naxis:
                size = abs(int(cards.get("BITPIX", "8"))) // 8
                for k in range(1, naxis + 1):
                    size *= int(cards.get("NAXIS%d" % k, "0"))
                size += int(cards.get("PCOUNT", "0"))
            name = cards.get("TTYPE1")
            if name in wanted:
                found[name] = (f.tell(), int(cards["NAXIS1"]), int(cards["NAXIS2"]), cards.get("TFORM1"))
            f.seek((size + BLOCK - 1) // BLOCK * BLOCK, 1)
    missing = [w for w in wanted if w not in found]
    if missing:
        raise SourceError("%s: FITS tables %s are missing" % (label, ", ".join(missing)))
    return found


def read_index(path, label):
    """Returns (ra_deg, dec_deg, vt) as three array('d') of equal length."""
    tables = find_tables(path, label, ("kdtree_range_stars", "kdtree_data_stars", "MAG_VT"))
    nstars = int(tables[None].get("NSTARS", "0"))
    roff, rw, rn, _ = tables["kdtree_range_stars"]
    doff, dw, dn, _ = tables["kdtree_data_stars"]
    moff, mw, mn, mform = tables["MAG_VT"]
    if dw != 12 or dn != nstars or mn != nstars or mw != 4 or rw != 8 or rn < 7 or mform != "1E":
        raise SourceError("%s: unexpected table shapes (stars %d/%d, mags %d, form %s)"
                          % (label, dn, nstars, mn, mform))
    with open(path, "rb") as f:
        f.seek(roff)
        rng = struct.unpack("<7d", f.read(56))
        f.seek(doff)
        raw = array.array("I")
        raw.frombytes(f.read(12 * nstars))
        f.seek(moff)
        mags = array.array("f")
        mags.frombytes(f.read(4 * nstars))
    if len(raw) != 3 * nstars or len(mags) != nstars:
        raise SourceError("%s: truncated star tables" % label)
    # Tree data follow the file's own byte order (ENDIAN 04:03:02:01 = little);
    # FITS table columns are big-endian always.
    if sys.byteorder != "little":
        raw.byteswap()
    else:
        mags.byteswap()
    mn_x, mn_y, mn_z, _, _, _, scale = rng
    if not (abs(scale - 4294967295.0 / 2.0) < 1.0 and mn_x == mn_y == mn_z == -1.0):
        raise SourceError("%s: unexpected k-d tree range %r" % (label, rng))
    inv = 1.0 / scale
    ras = array.array("d", bytes(8 * nstars))
    decs = array.array("d", bytes(8 * nstars))
    vts = array.array("d", mags)
    deg = 180.0 / math.pi
    atan2 = math.atan2
    asin = math.asin
    sqrt = math.sqrt
    for i in range(nstars):
        x = raw[3 * i] * inv - 1.0
        y = raw[3 * i + 1] * inv - 1.0
        z = raw[3 * i + 2] * inv - 1.0
        n = sqrt(x * x + y * y + z * z)
        ra = atan2(y, x) * deg
        if ra < 0.0:
            ra += 360.0
        ras[i] = ra
        decs[i] = asin(z / n) * deg
    for i in (0, nstars // 2, nstars - 1):
        if not (-2.0 < vts[i] < 20.0):
            raise SourceError("%s: implausible VT magnitude %r" % (label, vts[i]))
    return ras, decs, vts
