"""How many faint stars one drawing selection loads.

The chart loads every zone whose centre projects inside the window enlarged by
a margin M on each side (M = 10.62 degrees x R for Sky2000, 5.31 degrees x R
for Tycho-2, R = 1000 x zoom pixels per radian), then reads those zones' stars
until the catalogue's array is full. We search pointings and window rotations
for the largest total, for the three projections:

 1  polar chart around the zenith, zenith distance proportional to the radius
    (0.637 R per radian), the window sliding along a vertical through the zenith;
 2  orthographic view, R x sin of the distance from the view centre;
 3  gnomonic view, R x tan of the distance from the view centre.
"""

import math

DEG = math.pi / 180.0


def _unit(ra, dec):
    c = math.cos(dec * DEG)
    return (c * math.cos(ra * DEG), c * math.sin(ra * DEG), math.sin(dec * DEG))


def _frame(centre, rot):
    """Unit vectors east-ish (e) and north-ish (n) at the view centre, turned by rot degrees."""
    cx, cy, cz = centre
    # A reference direction not parallel to the centre.
    ref = (0.0, 0.0, 1.0) if abs(cz) < 0.9 else (1.0, 0.0, 0.0)
    ex = ref[1] * cz - ref[2] * cy
    ey = ref[2] * cx - ref[0] * cz
    ez = ref[0] * cy - ref[1] * cx
    n = math.sqrt(ex * ex + ey * ey + ez * ez)
    e = (ex / n, ey / n, ez / n)
    nn = (cy * e[2] - cz * e[1], cz * e[0] - cx * e[2], cx * e[1] - cy * e[0])
    c, s = math.cos(rot * DEG), math.sin(rot * DEG)
    e2 = tuple(c * a + s * b for a, b in zip(e, nn))
    n2 = tuple(-s * a + c * b for a, b in zip(e, nn))
    return e2, n2


def selected(projection, centre, rot, zones, zoom, margin_deg, width, height):
    """Zone numbers chosen for one view; zones = [(zone, unit vector)]; centre is the view
    centre (projections 2 and 3) or the zenith (projection 1, window centred on it)."""
    R = 1000.0 * zoom
    M = margin_deg * DEG * R
    hx = width / 2.0 + M
    hy = height / 2.0 + M
    e, n = _frame(centre, rot)
    out = []
    cx, cy, cz = centre
    for zone, v in zones:
        d = v[0] * cx + v[1] * cy + v[2] * cz
        if projection == 3:
            if d <= 0.0:
                continue
            x = R * (v[0] * e[0] + v[1] * e[1] + v[2] * e[2]) / d
            y = R * (v[0] * n[0] + v[1] * n[1] + v[2] * n[2]) / d
        elif projection == 2:
            if d <= 0.0:
                continue
            x = R * (v[0] * e[0] + v[1] * e[1] + v[2] * e[2])
            y = R * (v[0] * n[0] + v[1] * n[1] + v[2] * n[2])
        else:
            zeta = math.acos(max(-1.0, min(1.0, d)))
            rho = zeta / (math.pi / 2.0) * R
            px = v[0] * e[0] + v[1] * e[1] + v[2] * e[2]
            py = v[0] * n[0] + v[1] * n[1] + v[2] * n[2]
            h = math.hypot(px, py)
            if h == 0.0:
                x = y = 0.0
            else:
                x, y = rho * px / h, rho * py / h
        if abs(x) < hx and abs(y) < hy:
            out.append(zone)
    return out


def fibonacci(n):
    g = math.pi * (3.0 - math.sqrt(5.0))
    pts = []
    for i in range(n):
        z = 1.0 - 2.0 * (i + 0.5) / n
        r = math.sqrt(1.0 - z * z)
        pts.append((r * math.cos(g * i), r * math.sin(g * i), z))
    return pts


def worst_selection(projection, centres, counts, zoom, margin_deg, width, height,
                    samples=1500, rotations=6):
    """(largest number of stars, number of zones in that selection, view centre RA/Dec).
    centres: {zone: (ra, dec)}; counts: {zone: stars}. A coarse search over view centres
    and window rotations, refined around the densest views found."""
    zones = [(z, _unit(*centres[z])) for z in sorted(centres)]
    # Only zones within this angle of the view centre can be selected.
    R = 1000.0 * zoom
    half_diag = math.hypot(width / 2.0, height / 2.0) / R + 2 * margin_deg * DEG
    reach = half_diag * (math.pi / 2.0 if projection == 1 else 1.0) + 0.05
    cos_reach = math.cos(min(reach, math.pi))

    def total(centre, rot):
        near = [(z, v) for z, v in zones
                if v[0] * centre[0] + v[1] * centre[1] + v[2] * centre[2] >= cos_reach]
        sel = selected(projection, centre, rot, near, zoom, margin_deg, width, height)
        return sum(counts[z] for z in sel), len(sel)

    scored = []
    for c in fibonacci(samples):
        for k in range(rotations):
            rot = 180.0 * k / rotations
            t, nz = total(c, rot)
            scored.append((t, nz, c, rot))
    scored.sort(key=lambda s: -s[0])
    best = scored[0]
    # Hill-climb from the densest views: shift the centre by half a step either way
    # along both axes and turn the window, halving the steps each round.
    for start in scored[:8]:
        cur = start
        step = math.sqrt(4.0 * math.pi / samples)
        turn = 90.0 / rotations
        for _round in range(4):
            _t, _nz, c, rot = cur
            e, n = _frame(c, 0.0)
            for dx in (-0.5, 0.0, 0.5):
                for dy in (-0.5, 0.0, 0.5):
                    p = [c[i] + step * (dx * e[i] + dy * n[i]) for i in range(3)]
                    norm = math.sqrt(sum(a * a for a in p))
                    p = tuple(a / norm for a in p)
                    for drot in (-turn, 0.0, turn):
                        tt, nzz = total(p, rot + drot)
                        if tt > cur[0]:
                            cur = (tt, nzz, p, rot + drot)
            step *= 0.5
            turn *= 0.5
        if cur[0] > best[0]:
            best = cur
    t, nz, c, _rot = best
    ra = math.atan2(c[1], c[0]) / DEG % 360.0
    dec = math.asin(max(-1.0, min(1.0, c[2]))) / DEG
    return t, nz, (ra, dec)
