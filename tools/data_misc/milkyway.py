"""Milky Way outlines: voie-lactee/vl1.dat (the faint band, 20 fixed slices)
and voie-lactee/vl2.dat (brighter clouds, free contours).

Source: the Milky Way outline catalogue of d3-celestial (mw.json): feature
ol1 is the faint band (rings 0 and 1 are its two edges, each a closed loop
around the sky), ol3 the brighter clouds (46 rings).

Records are 13 characters HHMMSSsDDMMSS (RA in whole seconds of time, Dec in
whole arcseconds, the sign applying even when the degrees are 0), padded with
spaces and CR LF to 48 bytes (vl1) or 112 bytes (vl2)."""

import json
import math
import os

from misc_common import (SourceError, equatorial_to_galactic, galactic_to_equatorial,
                         package_label, source_file)

VL1_RECORD = 48
VL2_RECORD = 112

# The slices of the band reader: contour d takes records lo..hi (both
# included); neighbouring slices share a few records; records past 3051 are
# not read. Contours d and d + 10 are filled together as one polygon.
VL1_RANGES = [(0, 185), (182, 365), (362, 545), (542, 956), (954, 1136), (1130, 1383),
              (1380, 1500), (1497, 1630), (1627, 1740), (1737, 1824), (1820, 1960),
              (1954, 2090), (2084, 2210), (2204, 2333), (2327, 2466), (2460, 2583),
              (2577, 2700), (2694, 2833), (2827, 2966), (2960, 3051)]
VL1_RECORDS = 3052

VL2_MAX_CONTOURS = 112
VL2_MAX_POINTS = 250
VL2_JUMP = 2.0            # degrees: a larger step starts a new contour
VL2_STEP = 1.9            # our largest step inside a contour (margin for rounding)

PIECES = 20
PIECE_WIDTH = 360.0 / PIECES   # degrees of galactic longitude
PATH_STEP = 6.0                # spacing of the hinge paths along the band's middle
MAX_TOLERANCE = 5.0            # degrees: the coarsest simplification of a piece's edges


# ------------------------------------------------------------ records

def record_text(ra, dec, size):
    """RA, Dec in degrees -> one fixed record (seconds rounded with carries)."""
    t = round((ra % 360.0) / 15.0 * 3600.0) % 86400
    h, rest = divmod(t, 3600)
    m, s = divmod(rest, 60)
    a = round(abs(dec) * 3600.0)
    d, rest = divmod(a, 3600)
    am, asec = divmod(rest, 60)
    text = f"{h:02d}{m:02d}{s:02d}{'+' if dec >= 0 else '-'}{d:02d}{am:02d}{asec:02d}"
    return (text + " " * (size - 15) + "\r\n").encode("ascii")


def read_records(data, size):
    """The outline readers' decoding: (RA, Dec) in degrees per record."""
    pts = []
    for at in range(0, len(data) - size + 1, size):
        r = data[at:at + 13]
        dig = [c - 48 for c in r]
        ra = (dig[0] * 10 + dig[1] + (dig[2] * 10 + dig[3]) / 60 + (dig[4] * 10 + dig[5]) / 3600) * 15
        dec = dig[7] * 10 + dig[8] + (dig[9] * 10 + dig[10]) / 60 + (dig[11] * 10 + dig[12]) / 3600
        pts.append((ra, dec if r[6] == ord("+") else -dec))
    return pts


def reader_step(p, q):
    """The vl2 reader's step: RA difference folded to 0..180, no cos Dec."""
    dra = abs(q[0] - p[0]) % 360.0
    if dra > 180.0:
        dra = 360.0 - dra
    return math.hypot(dra, q[1] - p[1])


def vl1_contours(points):
    """Contours of the band file as the reader builds them (slots 1..n)."""
    return [[points[i] for i in range(lo, hi + 1) if i < len(points)] for lo, hi in VL1_RANGES]


def vl1_polygons(points):
    """The ten filled polygons: points 1..n-1 of contour d then of contour
    d + 10 (the last point of each dropped), filled without their last point."""
    c = vl1_contours(points)
    polys = []
    for d in range(10):
        poly = c[d][:-1] + c[d + 10][:-1]
        polys.append(poly[:-1])
    return polys


def vl2_contours(points):
    """Contours of the cloud file as the reader builds them."""
    contours, prev = [], (0.0, 0.0)
    for p in points:
        if not contours or reader_step(prev, p) > VL2_JUMP:
            contours.append([])
        contours[-1].append(p)
        prev = p
    return contours


def vl1_private_slots():
    """For every slice, the records no other slice reads, without records 0
    and 3051 (the hinge); all shared records hold the hinge."""
    owners = [0] * VL1_RECORDS
    for lo, hi in VL1_RANGES:
        for i in range(lo, hi + 1):
            owners[i] += 1
    return [[i for i in range(lo, hi + 1) if owners[i] == 1 and i not in (0, VL1_RECORDS - 1)]
            for lo, hi in VL1_RANGES]


# ------------------------------------------------------------ geometry helpers

def fold(x):
    return (x + 180.0) % 360.0 - 180.0


def importance(poly):
    """Douglas-Peucker rank of every vertex of an open polyline in the plane:
    keeping the vertices whose rank exceeds t is the simplification with
    tolerance t (ends always kept)."""
    n = len(poly)
    rank = [0.0] * n
    if n:
        rank[0] = rank[-1] = math.inf
    stack = [(0, n - 1, math.inf)]
    while stack:
        a, b, cap = stack.pop()
        if b - a < 2:
            continue
        (xa, ya), (xb, yb) = poly[a], poly[b]
        dx, dy = xb - xa, yb - ya
        ln = math.hypot(dx, dy)
        best, where = -1.0, a + 1
        for i in range(a + 1, b):
            x, y = poly[i]
            if ln > 0:
                d = abs(dx * (ya - y) - dy * (xa - x)) / ln
            else:
                d = math.hypot(x - xa, y - ya)
            if d > best:
                best, where = d, i
        r = min(best, cap)
        rank[where] = r
        stack.append((a, where, r))
        stack.append((where, b, r))
    return rank


def simplified(poly, rank, tol):
    return [p for p, r in zip(poly, rank) if r > tol]


# ------------------------------------------------------------ the band (vl1)

def piece_separation(p, q):
    """Pieces p and q apart, in pieces (0..PIECES / 2) of galactic longitude."""
    s = (p - q) % PIECES
    return min(s, PIECES - s)


def pair_pieces(need, budgets, min_sep):
    """A slice for every piece: piece p fits slice r when need[p] <= budgets[r],
    and the slices d and d + 10 (one polygon) hold pieces at least min_sep
    pieces apart, the farthest partners tried first. {slice: piece}, or None."""
    half = PIECES // 2
    failed = set()

    def search(pieces_used, pairs_used, mapping):
        if pairs_used == (1 << half) - 1:
            return True
        if (pieces_used, pairs_used) in failed:
            return False
        p = next(j for j in range(PIECES) if not pieces_used >> j & 1)
        partners = sorted((q for q in range(PIECES)
                           if not pieces_used >> q & 1 and q != p
                           and piece_separation(p, q) >= min_sep),
                          key=lambda q: -piece_separation(p, q))
        for q in partners:
            for d in range(half):
                if pairs_used >> d & 1:
                    continue
                for a, b in ((p, q), (q, p)):
                    if need[a] <= budgets[d] and need[b] <= budgets[d + half]:
                        mapping[d], mapping[d + half] = a, b
                        if search(pieces_used | 1 << p | 1 << q, pairs_used | 1 << d, mapping):
                            return True
        failed.add((pieces_used, pairs_used))
        return False

    mapping = {}
    return mapping if search(0, 0, mapping) else None


class Band:
    """The band between two edge rings, in galactic (l, b) with l unwrapped
    along each ring."""

    def __init__(self, edge0, edge1):
        self.edges = [self._unwrapped(e) for e in (edge0, edge1)]

    @staticmethod
    def _unwrapped(ring_radec):
        lb = [equatorial_to_galactic(ra, dec) for ra, dec in ring_radec]
        if lb[0] == lb[-1]:
            lb = lb[:-1]
        out = [lb[0]]
        for l, b in lb[1:]:
            out.append((out[-1][0] + fold(l - out[-1][0]), b))
        total = out[-1][0] + fold(lb[0][0] - out[-1][0]) - out[0][0]
        if abs(abs(total) - 360.0) > 1.0:
            raise ValueError("a band edge does not go once around the sky")
        if total > 0:                      # walk both edges with l decreasing
            out = [out[0]] + out[1:][::-1]
            out = Band._rebase(out)
        # two laps so that a walk may start anywhere
        return out + [(l - 360.0, b) for l, b in out] + [(out[0][0] - 720.0, out[0][1])]

    @staticmethod
    def _rebase(pts):
        res = [pts[0]]
        for l, b in pts[1:]:
            res.append((res[-1][0] + fold(l - res[-1][0]), b))
        return res

    def crossings(self, k, values):
        """First crossings of edge k with the decreasing unwrapped longitudes
        `values` (each within 360 below the edge's start): [(index, (l, b))]
        where the crossing lies between points index and index + 1."""
        e = self.edges[k]
        out, i = [], 0
        for v in values:
            while not ((e[i][0] - v) * (e[i + 1][0] - v) <= 0 and e[i][0] != e[i + 1][0]):
                i += 1
            (l0, b0), (l1, b1) = e[i], e[i + 1]
            f = (l0 - v) / (l0 - l1)
            out.append((i, (v, b0 + f * (b1 - b0))))
        return out

    def cut_values(self, k, cuts):
        """The cut longitudes as decreasing unwrapped values below edge k's start,
        with the first one repeated a lap later."""
        start = self.edges[k][0][0]
        vals = sorted((start - ((start - c) % 360.0) for c in cuts), reverse=True)
        return vals + [vals[0] - 360.0]


def build_vl1(edge0, edge1):
    """The hinge layout: every shared record, record 0 and records 3050-3051
    hold the hinge H (the band's middle at galactic longitude 0); each slice's
    private records hold a path along the band's middle from H to its piece,
    the closed outline of the piece (the band between two galactic longitude
    cuts 18 degrees apart) and the same path back to H. Out-and-back paths
    enclose no area and run inside the band, so both fill rules of the reader
    (slices d and d + 10 as one polygon, first and last points dropped) fill
    exactly the pieces."""
    band = Band(edge0, edge1)
    cuts = [PIECE_WIDTH * j for j in range(PIECES)]
    path_ls = [PATH_STEP * j for j in range(int(360 / PATH_STEP))]
    # The middle of the band at every path longitude and cut.
    mids = {}
    cross = []
    for k in (0, 1):
        vals = band.cut_values(k, path_ls)
        cross.append({round(v % 360.0, 6) % 360.0: (i, p) for v, (i, p) in
                      zip(vals[:-1], band.crossings(k, vals[:-1]))})
    for l in path_ls:
        key = round(l, 6)
        mids[key] = (l, (cross[0][key][1][1] + cross[1][key][1][1]) / 2.0)
    hinge = mids[0.0]

    # Edge pieces between consecutive cuts, per edge, walking l downwards.
    segs = [{}, {}]
    for k in (0, 1):
        vals = band.cut_values(k, cuts)
        cr = band.crossings(k, vals)
        e = band.edges[k]
        for (ia, pa), (ib, pb) in zip(cr, cr[1:]):
            hi_cut = round(pa[0] % 360.0, 6) % 360.0
            seg = [pa] + e[ia + 1:ib + 1] + [pb]
            segs[k][hi_cut] = seg                 # from cut hi_cut down to hi_cut - 18

    def near_far(j):
        lo, hi = PIECE_WIDTH * j, PIECE_WIDTH * (j + 1)
        return (lo, hi) if lo < 180.0 else (hi % 360.0, lo)

    def path_to(near):
        """Middle-line points from H (excluded) to the cut at `near` (included)."""
        n = int(round(abs(fold(near)) / PATH_STEP))
        sign = 1 if fold(near) >= 0 else -1
        return [mids[round((sign * PATH_STEP * i) % 360.0, 6) % 360.0] for i in range(1, n + 1)]

    ranks = {}
    pieces = []
    for j in range(PIECES):
        near, far = near_far(j)
        hi = (PIECE_WIDTH * (j + 1)) % 360.0
        e0, e1 = segs[0][round(hi, 6) % 360.0], segs[1][round(hi, 6) % 360.0]
        # Both edge pieces run from the cut at `hi` down to hi - 18; orient them near -> far.
        if near != hi:
            e0, e1 = e0[::-1], e1[::-1]
        pieces.append((near, far, e0, e1))
        for k, e in enumerate((e0, e1)):
            base = e[0][0]
            plane = [(base + fold(l - base), b) for l, b in e]
            ranks[(j, k)] = importance(plane)

    def piece_points(j, tol):
        near, far, e0, e1 = pieces[j]
        out = path_to(near)
        junction = out[-1] if out else hinge
        s0 = simplified(e0, ranks[(j, 0)], tol)
        s1 = simplified(e1, ranks[(j, 1)], tol)
        outline = s0 + [mids[round(far % 360.0, 6) % 360.0]] + s1[::-1] + [junction]
        # The way back holds every point twice, from the junction on. The
        # layer leaves out the last point it keeps; when the hinge is below
        # the horizon or behind the view that point lies on this way back,
        # and its twin closes the polygon where a lone point would open a
        # wedge from it to the polygon's first point.
        back = [junction] + [p for p in out[:-1][::-1] for _ in (0, 1)] + [hinge] if out else []
        return out + outline + back

    slots = vl1_private_slots()
    budgets = [len(s) for s in slots]

    def needs(tol):
        return [len(piece_points(j, tol)) for j in range(PIECES)]

    def assign(tol, min_sep):
        need = needs(tol)
        # The largest pieces into the largest slices: when that fails, no
        # assignment fits.
        order_p = sorted(range(PIECES), key=lambda j: -need[j])
        order_r = sorted(range(PIECES), key=lambda r: -budgets[r])
        if any(need[p] > budgets[r] for p, r in zip(order_p, order_r)):
            return None
        if min_sep <= 1:
            return dict(zip(order_r, order_p)), need
        mapping = pair_pieces(need, budgets, min_sep)
        return None if mapping is None else (mapping, need)

    def finest(min_sep):
        """The smallest common tolerance at which every piece fits a slice
        under the pairing wish, or None."""
        lo_t, hi_t = 0.0, MAX_TOLERANCE
        if assign(hi_t, min_sep) is None:
            return None
        for _ in range(40):
            mid_t = (lo_t + hi_t) / 2
            if assign(mid_t, min_sep) is None:
                lo_t = mid_t
            else:
                hi_t = mid_t
        return hi_t

    # Slices d and d + 10 are filled as one polygon, and its two halves meet
    # only at the hinge. When the hinge is below the horizon or behind the
    # view the layer drops it and joins the halves with a straight edge (a
    # chord, or a filled wedge when a path to the hinge is hidden as well).
    # Pieces on opposite sides of the sky are rarely above the horizon and in
    # front of the view together, so a pair holds pieces as close to 180
    # degrees of galactic longitude apart as the slices' budgets allow: first
    # exactly opposite, then less; neighbouring pieces only when nothing else
    # fits (edge wiggles near their shared cut would cancel out under the
    # even-odd fill).
    for min_sep in range(PIECES // 2, 0, -1):
        tol = finest(min_sep)
        if tol is not None:
            break
    else:
        raise ValueError("the band does not fit the slices")
    mapping, need = assign(tol, min_sep)

    points = [hinge] * VL1_RECORDS
    for r in range(PIECES):
        j = mapping[r]
        budget = budgets[r]
        lo_t, hi_t = 0.0, MAX_TOLERANCE
        for _ in range(40):
            mid_t = (lo_t + hi_t) / 2
            if len(piece_points(j, mid_t)) > budget:
                lo_t = mid_t
            else:
                hi_t = mid_t
        seq = piece_points(j, hi_t)
        seq += [hinge] * (budget - len(seq))
        for slot, p in zip(slots[r], seq):
            points[slot] = p
    radec = [galactic_to_equatorial(l % 360.0, b) for l, b in points]
    return b"".join(record_text(ra, dec, VL1_RECORD) for ra, dec in radec), mapping


# ------------------------------------------------------------ the clouds (vl2)

def _unit(ra, dec):
    a, d = math.radians(ra), math.radians(dec)
    return (math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d))


def densified(ring):
    """Closed ring of (RA, Dec) with steps under VL2_STEP in the reader's metric
    (linear in unwrapped RA and Dec between the given points)."""
    out = [ring[0]]
    for p, q in zip(ring, ring[1:]):
        n = max(1, math.ceil(reader_step(p, q) / VL2_STEP))
        dra = fold(q[0] - p[0])
        for i in range(1, n + 1):
            f = i / n
            out.append(((p[0] + f * dra) % 360.0, p[1] + f * (q[1] - p[1])))
    return out


def fit_ring(ring):
    """Simplify a closed ring until, densified for the reader, it holds at most
    VL2_MAX_POINTS points (first = last)."""
    if ring[0] != ring[-1]:
        ring = ring + [ring[0]]
    base = ring[0][0]
    plane = []
    for ra, dec in ring:
        prev = plane[-1][0] if plane else base
        plane.append((prev + fold(ra - prev), dec))
    # rank in a plane scaled by cos Dec so that the tolerance is an angle
    cosd = math.cos(math.radians(sum(d for _, d in ring) / len(ring)))
    rank = importance([(x * cosd, y) for x, y in plane])
    if len(densified(ring)) <= VL2_MAX_POINTS:
        return densified(ring)
    lo_t, hi_t = 0.0, 10.0
    for _ in range(40):
        t = (lo_t + hi_t) / 2
        if len(densified(simplified(ring, rank, t))) > VL2_MAX_POINTS:
            lo_t = t
        else:
            hi_t = t
    return densified(simplified(ring, rank, hi_t))


def order_rings(rings):
    """Each contour must start more than 2 degrees (reader's metric) from the
    previous contour's last point, the first from (0, 0): rotate closed rings
    to a vertex far enough; postpone a ring that has none."""
    margin = VL2_JUMP + 0.2
    out, prev, pending = [], (0.0, 0.0), list(rings)
    while pending:
        for idx, ring in enumerate(pending):
            body = ring[:-1]
            far = [i for i, p in enumerate(body) if reader_step(prev, p) > margin]
            if far:
                i = far[0]
                rotated = body[i:] + body[:i]
                rotated.append(rotated[0])
                out.append(rotated)
                prev = rotated[-1]
                del pending[idx]
                break
        else:
            raise ValueError("cannot order the cloud contours")
    return out


def build_vl2(rings):
    fitted = [fit_ring([(ra % 360.0, dec) for ra, dec in r]) for r in rings]
    ordered = order_rings(fitted)
    if len(ordered) > VL2_MAX_CONTOURS:
        raise ValueError("too many cloud contours")
    return b"".join(record_text(ra, dec, VL2_RECORD) for ring in ordered for ra, dec in ring), len(ordered)


# ------------------------------------------------------------ build

def load_outlines():
    path = source_file("d3-celestial", "package/data/mw.json")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        feats = {f["id"]: f["geometry"]["coordinates"] for f in doc["features"]}
        ol1 = [ring for poly in feats["ol1"] for ring in poly]
        ol3 = [ring for poly in feats["ol3"] for ring in poly]
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise SourceError(package_label("d3-celestial"), f"mw.json unreadable: {e}") from None
    if len(ol1) < 2 or not ol3:
        raise SourceError(package_label("d3-celestial"), "mw.json lacks the band edges or clouds")
    to_radec = lambda ring: [(lon % 360.0, lat) for lon, lat in ring]
    return to_radec(ol1[0]), to_radec(ol1[1]), [to_radec(r) for r in ol3]


def build(out):
    edge0, edge1, clouds = load_outlines()
    try:
        vl1, _ = build_vl1(edge0, edge1)
        vl2, n2 = build_vl2(clouds)
    except ValueError as e:
        raise SourceError(package_label("d3-celestial"), f"mw.json: {e}") from None
    folder = os.path.join(out, "voie-lactee")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "vl1.dat"), "wb") as f:
        f.write(vl1)
    with open(os.path.join(folder, "vl2.dat"), "wb") as f:
        f.write(vl2)
    return {"vl1 records": len(vl1) // VL1_RECORD, "vl2 records": len(vl2) // VL2_RECORD,
            "vl2 contours": n2}
