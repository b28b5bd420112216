#!/usr/bin/env python3
"""Checks the star and deep-sky zone files of a data folder.

    validate.py DATA [--quick]

Reads the files the way the program's loaders do (its own decoding, written
from the record layouts, not the compiler's encoders) and checks: record
sizes and capacities; faint-star zone membership on both grids (the writer's
band-and-slice rule and the program's nearest-centre lookup must agree);
faint zones sorted brightest first; the Tycho-2 split between parts 1 and 2;
no bright-star or deep-sky zone straddling 0 h, and how far their members lie
from the zone centre the loader computes; the largest faint-star selection one
drawing pass can load against the array capacities; that every bright star
finds itself again in Sky2000 and Tycho-2 as the star reports look it up; and
known values of a few stars and deep-sky objects. --quick skips the selection
search. Exit status 1 when a check fails.
"""

import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import faint_zones  # noqa: E402
import selection  # noqa: E402

DEG = math.pi / 180.0

CAPACITY_HEADER = os.path.join(HERE, "..", "..", "src", "catalogs", "catalogue_set.h")


def program_capacities(path=CAPACITY_HEADER):
    """The array capacities as the program declares them (inline constexpr int kXCapacity = N;),
    so that the checks below follow the program and cannot drift from it."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = {m.group(1): int(m.group(2).replace("'", ""))
             for m in re.finditer(r"constexpr\s+int\s+k(\w+)Capacity\s*=\s*([0-9']+)\s*;", text)}
    names = ("BrightStar", "DeepSky", "Sky2000", "Tycho2", "Tycho2Faint")
    missing = [n for n in names if n not in found]
    if missing:
        raise ValueError("%s declares no capacity for %s" % (path, ", ".join(missing)))
    return {n: found[n] for n in names}


_CAPACITIES = program_capacities()
BRIGHT_CAPACITY = _CAPACITIES["BrightStar"]
DEEP_SKY_CAPACITY = _CAPACITIES["DeepSky"]
SKY2000_CAPACITY = _CAPACITIES["Sky2000"]
TYCHO1_CAPACITY = _CAPACITIES["Tycho2"]
TYCHO2_CAPACITY = _CAPACITIES["Tycho2Faint"]
SELECTION_MARGIN = 1.05     # a selection must leave this much room in its array
MAX_ZONE_RADIUS = 20.0      # degrees; fails above (see sky_zones.py)
MATCH_LIMIT = 0.0001        # radians, the star reports' cross-match distance

CONSTELLATIONS = set(
    "And Ant Aps Aql Aqr Ari Ara Aur Boo Cae Cam Cap Car Cas Cen Cep Cet Cha Cir CMa CMi Cnc Col "
    "Com CrA CrB Crt Cru Crv CVn Cyg Del Dor Dra Equ Eri For Gem Gru Her Hor Hya Hyi Ind Lac Leo "
    "Lep Lib LMi Lup Lyn Lyr Men Mic Mon Mus Nor Oct Oph Ori Pav Peg Per Phe Pic PsA Psc Pup Pyx "
    "Ret Scl Sco Sct Ser Sex Sge Sgr Tau Tel TrA Tri Tuc UMa UMi Vel Vir Vol Vul".split())
GREEK3 = ["Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The", "Iot", "Kap", "Lam", "Mu ",
          "Nu ", "Xi ", "Omi", "Pi ", "Rho", "Sig", "Tau", "Ups", "Phi", "Khi", "Psi", "Ome"]
TYPE_CODES = {" Gx", " Oc", " Pl", "Neb", "C+N", "Unk", " Gb", " Nb"}


# ---------------------------------------------------------------- decoding

def _records(path, size):
    with open(path, "rb") as f:
        data = f.read()
    return data, len(data) // size, len(data) % size


def _text(raw):
    return raw.decode("cp1252", errors="replace")


def read_bright(path):
    data, n, rest = _records(path, 52)
    stars = []
    for k in range(n):
        o = 52 * k
        hd, hr, ra, dec = struct.unpack_from("<4i", data, o)
        v, bv = struct.unpack_from("<2h", data, o + 20)
        stars.append({"hd": hd, "hr": hr, "ra": ra / 100000.0, "dec": dec / 100000.0,
                      "v": v / 100.0, "bv": bv / 100.0, "con": _text(data[o + 24:o + 27]),
                      "flam": data[o + 27], "bayer": _text(data[o + 28:o + 32]),
                      "sp": _text(data[o + 32:o + 52])})
    return stars, rest


SKY2000_FIELDS = struct.Struct("<iihhh6s3s5siii")   # RA, Dec, V, B-V, dmag, -, sp, -, DM, HD, SAO
TYCHO_FIELDS = struct.Struct("<iiHH4sHH")           # RA, Dec, A, B, -, C, D


def read_sky2000(path):
    """Records as tuples (RA deg, Dec deg, V x 100, raw fields)."""
    data, n, rest = _records(path, 40)
    out = [(f[0] / 100000.0, f[1] / 100000.0, f[2], f)
           for f in SKY2000_FIELDS.iter_unpack(data[:40 * n])]
    return out, rest


def sky2000_star(rec):
    f = rec[3]
    return {"ra": rec[0], "dec": rec[1], "vc": f[2], "bv": f[3] / 100.0, "dmag": f[4] / 100.0,
            "sp": _text(f[6]), "hd": f[9], "sao": f[10]}


def read_tycho(path):
    """Records as tuples (RA deg, Dec deg, VT x 100 + 200, raw fields)."""
    data, n, rest = _records(path, 20)
    out = [(f[0] / 5000000.0, f[1] / 5000000.0, f[6] & 0xFFF, f)
           for f in TYCHO_FIELDS.iter_unpack(data[:20 * n])]
    return out, rest


def tycho_star(rec):
    _ra, _dec, _v, (_r, _d, a, b, _x, c, d) = rec
    return {"ra": rec[0], "dec": rec[1], "bt": ((c & 0xFFF) - 200) / 100.0,
            "vt": ((d & 0xFFF) - 200) / 100.0, "a": a, "b": b, "c": c, "d": d,
            "pmra": ((c >> 12) * 65536 + a - 100000) / 10.0,
            "pmdec": ((d >> 12) * 65536 + b - 100000) / 10.0}


def read_deep_sky(path):
    data, n, rest = _records(path, 132)
    objs = []
    for k in range(n):
        o = 132 * k
        ra, dec, v, sb, large, small = struct.unpack_from("<6f", data, o)
        objs.append({"ra": ra, "dec": dec, "v": v, "sb": sb, "large": large, "small": small,
                     "pa": data[o + 24], "name": _text(data[o + 26:o + 44]).rstrip(" ")[:17],
                     "other": _text(data[o + 44:o + 62]), "type": _text(data[o + 63:o + 66]),
                     "con": _text(data[o + 67:o + 70]), "desc": _text(data[o + 71:o + 121]),
                     "cls": _text(data[o + 122:o + 132])})
    return objs, rest


# ---------------------------------------------------------------- geometry

def _sep(ra1, dec1, ra2, dec2):
    """Angular distance in degrees."""
    s = (math.sin((dec2 - dec1) * DEG / 2.0) ** 2 +
         math.cos(dec1 * DEG) * math.cos(dec2 * DEG) * math.sin((ra2 - ra1) * DEG / 2.0) ** 2)
    return 2.0 * math.asin(min(1.0, math.sqrt(s))) / DEG


def loader_centre(members):
    """The zone centre as the loaders compute it: middle of the RA and Dec bounding box."""
    ras = [m["ra"] for m in members]
    decs = [m["dec"] for m in members]
    return (min(ras) + max(ras)) / 2.0, (min(decs) + max(decs)) / 2.0


def straddles_ra0(members):
    """True when the shortest arc of right ascension holding every member crosses 0 h: the
    widest gap between members is then not the one across 0 h."""
    ras = sorted(m["ra"] % 360.0 for m in members)
    if len(ras) < 2:
        return False
    wrap_gap = ras[0] + 360.0 - ras[-1]
    return any(b - a > wrap_gap for a, b in zip(ras, ras[1:]))


def report_match(ra, dec, cands):
    """The star reports' cross-match: nearest by sqrt(dRA^2 + dDec^2) (no cos dec) within
    1e-4 rad. Candidates are records as dicts or as tuples starting with RA, Dec."""
    best = None
    for c in cands:
        cra, cdec = (c["ra"], c["dec"]) if isinstance(c, dict) else (c[0], c[1])
        dra = abs(ra - cra) * DEG % (2 * math.pi)
        if dra > math.pi:
            dra = 2 * math.pi - dra
        d = math.hypot(dra, (dec - cdec) * DEG)
        if best is None or d < best[0]:
            best = (d, c)
    return best[1] if best is not None and best[0] <= MATCH_LIMIT else None


# ---------------------------------------------------------------- checks

class Checker:
    def __init__(self):
        self.problems = []
        self.report = []

    def fail(self, msg):
        self.problems.append(msg)

    def expect(self, cond, msg):
        if not cond:
            self.fail(msg)
        return cond

    def near(self, got, want, tol, what):
        return self.expect(abs(got - want) <= tol, "%s: %r, expected %r" % (what, got, want))


def _load_zones(ck, folder, count, width, reader):
    zones = {}
    for z in range(1, count + 1):
        path = os.path.join(folder, "%0*d.dat" % (width, z))
        if not os.path.isfile(path):
            ck.fail("missing %s" % path)
            zones[z] = []
            continue
        recs, rest = reader(path)
        ck.expect(rest == 0, "%s: length is not a whole number of records" % path)
        zones[z] = recs
    return zones


def check_compact_zones(ck, name, zones):
    worst = (0.0, 0, None)
    for z, members in zones.items():
        if not ck.expect(members, "%s zone %d is empty" % (name, z)):
            continue
        ck.expect(not straddles_ra0(members), "%s zone %d straddles 0 h" % (name, z))
        cra, cdec = loader_centre(members)
        for m in members:
            d = _sep(cra, cdec, m["ra"], m["dec"])
            if d > worst[0]:
                worst = (d, z, m)
    d, z, _m = worst
    sizes = [len(m) for m in zones.values()]
    ck.report.append("%s: %d in 50 zones (%d..%d per zone); farthest member %.2f deg from its "
                     "zone centre (zone %d)"
                     % (name, sum(sizes), min(sizes), max(sizes), d, z))
    ck.expect(d <= MAX_ZONE_RADIUS, "%s: a member lies %.2f deg from its zone centre" % (name, d))


def check_faint_grid(ck, name, grid, zones):
    """Membership (writer rule, nearest-centre lookup) and brightest-first order."""
    bad_member = bad_order = 0
    for z, stars in zones.items():
        prev = None
        for ra, dec, mag, _f in stars:
            if grid.zone_of(ra, dec) != z or grid.find_zone_fast(ra * DEG, dec * DEG) != z:
                bad_member += 1
                if bad_member <= 5:
                    ck.fail("%s: star at %.7f %.7f is in zone %d, belongs to %d / lookup %d"
                            % (name, ra, dec, z, grid.zone_of(ra, dec),
                               grid.find_zone_fast(ra * DEG, dec * DEG)))
            if prev is not None and mag < prev:
                bad_order += 1
            prev = mag
    ck.expect(bad_member == 0, "%s: %d stars outside their zone" % (name, bad_member))
    ck.expect(bad_order == 0, "%s: %d stars out of brightest-first order" % (name, bad_order))


def check_grids(ck):
    for grid, cases in ((faint_zones.SKY2000, [(1, 7.5, 7.5), (92, 300.0, 82.5), (184, 300.0, -82.5)]),
                        (faint_zones.TYCHO2, [(370, 45.0, 86.25), (746, 315.0, -86.25)])):
        for zone, ra, dec in cases:
            c = grid.centres[zone]
            ck.expect(abs(c[0] - ra) < 1e-9 and abs(c[1] - dec) < 1e-9,
                      "%s zone %d centred at %r" % (grid.name, zone, c))
    for name, ra, dec, z2000, zt in (("Sirius", 101.2872, -16.7161, 123, 481),
                                     ("Vega", 279.2347, 38.7837, 61, 254),
                                     ("Polaris", 37.9461, 89.2641, 90, 370),
                                     ("Canopus", 95.9880, -52.6957, 161, 675),
                                     ("M31", 10.6847, 41.2687, 47, 227)):
        for grid, want in ((faint_zones.SKY2000, z2000), (faint_zones.TYCHO2, zt)):
            got = (grid.zone_of(ra, dec), grid.find_zone(ra * DEG, dec * DEG))
            ck.expect(got == (want, want), "%s in %s zone %r, expected %d" % (name, grid.name, got, want))


def check_bright(ck, bright):
    allstars = [s for z in sorted(bright) for s in bright[z]]
    ck.expect(len(allstars) <= BRIGHT_CAPACITY, "%d bright stars > %d" % (len(allstars), BRIGHT_CAPACITY))
    by_hr = {s["hr"]: s for s in allstars}
    for s in allstars:
        if s["con"] not in CONSTELLATIONS or not (s["bayer"] == "    " or s["bayer"][:3] in GREEK3):
            ck.fail("bright star HR %d: constellation %r, Bayer %r" % (s["hr"], s["con"], s["bayer"]))
            break
    for hr, hd, ra, dec, v, bv, con, flam, bayer, sp in (
            (2491, 48915, 101.28716, -16.71612, -1.46, 0.01, "CMa", 9, "Alp ", "A1V+DA"),
            (2061, 39801, None, None, 0.50, 1.50, "Ori", 58, "Alp ", None),
            (5459, None, None, None, -0.01, None, "Cen", 0, "Alp1", None),
            (1, 3, None, None, 6.70, None, "And", 0, "    ", None)):
        s = by_hr.get(hr)
        if not ck.expect(s is not None, "bright star HR %d missing" % hr):
            continue
        what = "bright star HR %d" % hr
        if hd is not None:
            ck.expect(s["hd"] == hd, "%s: HD %d" % (what, s["hd"]))
        if ra is not None:
            ck.near(s["ra"], ra, 0.00001, what + " RA")
            ck.near(s["dec"], dec, 0.00001, what + " Dec")
        ck.near(s["v"], v, 0.001, what + " V")
        if bv is not None:
            ck.near(s["bv"], bv, 0.011, what + " B-V")
        ck.expect((s["con"], s["flam"], s["bayer"]) == (con, flam, bayer),
                  "%s: %r %r %r" % (what, s["con"], s["flam"], s["bayer"]))
        if sp is not None:
            ck.expect(s["sp"].rstrip() == sp, "%s: spectral class %r" % (what, s["sp"]))
    # Fast movers at their Hipparcos place of J2000, epoch 2000.0 (kstars-data's
    # stars.dat), within an arcsecond: a place of the Hipparcos epoch would be
    # 10 to 60" away.
    for hr, ra, dec in ((8085, 316.7247917, 38.7494167),    # 61 Cyg A, 5.3"/yr
                        (4550, 178.2448750, 37.7186667),    # Groombridge 1830, 7.1"/yr
                        (1325, 63.8180000, -7.6528611),     # 40 Eri, 4.1"/yr
                        (321, 17.0682917, 54.9203333),      # mu Cas, 3.8"/yr
                        (8387, 330.8402500, -56.7859722),   # eps Ind, 4.7"/yr
                        (5340, 213.9152917, 19.1824167)):   # Arcturus, 2.3"/yr
        s = by_hr.get(hr)
        if not ck.expect(s is not None, "bright star HR %d missing" % hr):
            continue
        c = (math.sin(dec * DEG) * math.sin(s["dec"] * DEG) +
             math.cos(dec * DEG) * math.cos(s["dec"] * DEG) * math.cos((ra - s["ra"]) * DEG))
        off = math.degrees(math.acos(min(1.0, c))) * 3600.0
        ck.expect(off < 1.0, "bright star HR %d %.1f\" from its Hipparcos place of 2000.0" % (hr, off))
    khi = sum(1 for s in allstars if s["bayer"].startswith("Khi"))
    chi = sum(1 for s in allstars if s["bayer"].startswith("Chi"))
    ck.expect(khi > 30 and chi == 0, "bright stars: %d Khi, %d Chi" % (khi, chi))
    for two in ("Mu ", "Nu ", "Xi ", "Pi "):
        ck.expect(any(s["bayer"].startswith(two) for s in allstars), "no bright star with %r" % two)
    return allstars


def check_deep_sky(ck, sac):
    objs = [o for z in sorted(sac) for o in sac[z]]
    ck.expect(len(objs) <= DEEP_SKY_CAPACITY, "%d deep-sky objects > %d" % (len(objs), DEEP_SKY_CAPACITY))
    by_name = {}
    for o in objs:
        by_name.setdefault(o["name"], o)
        by_name.setdefault(o["other"].rstrip(), o)
        if (o["type"] not in TYPE_CODES or o["con"] not in CONSTELLATIONS or
                not (o["pa"] == 255 or o["pa"] < 180) or not o["name"] or o["small"] > o["large"]):
            ck.fail("deep-sky object %r: type %r, constellation %r, PA %d, size %r x %r"
                    % (o["name"], o["type"], o["con"], o["pa"], o["large"], o["small"]))
            break
    names = [o["name"] for o in objs]
    seen = set()
    repeats = sorted(set(n for n in names if n in seen or seen.add(n)))
    ck.expect(not repeats, "deep-sky names are not unique: %s" % ", ".join(repeats[:10]))
    messier = sum(1 for k in range(1, 111) if ("M %d" % k) in by_name)
    ck.expect(messier == 110, "only %d Messier objects findable by name or other name" % messier)
    for name, other, ra, dec, v, typ, con, large, small, pa, cls in (
            ("NGC 224", "M 31", 10.684707, 41.268747, 3.40, " Gx", "And", 189.1, 61.7, 45, "SA(s)b"),
            ("NGC 1976", "M 42", 83.822096, -5.391100, 4.0, "Neb", "Ori", 90.0, 60.0, 90, None),
            ("NGC 6543", None, None, None, 8.1, " Pl", "Dra", 0.497, 0.33, None, None),
            ("M 8", None, None, None, None, "Neb", "Sgr", None, None, None, None),
            ("NGC 6205", "M 13", None, None, None, " Gb", "Her", None, None, None, None),
            ("NGC 2632", "M 44", None, None, None, " Oc", "Cnc", None, None, None, None),
            ("NGC 1952", "M 1", None, None, None, "Neb", "Tau", None, None, None, None),
            ("NGC 6514", "M 20", None, None, None, "C+N", "Sgr", None, None, None, None),
            ("IC 4715", "M 24", None, None, None, " Oc", "Sgr", None, None, None, None)):
        o = by_name.get(name)
        if not ck.expect(o is not None, "deep-sky %s missing" % name):
            continue
        what = "deep-sky %s" % name
        if other is not None:
            ck.expect(o["other"].rstrip() == other, "%s: other name %r" % (what, o["other"]))
        if ra is not None:
            ck.near(o["ra"], ra, 1e-5, what + " RA")
            ck.near(o["dec"], dec, 1e-5, what + " Dec")
        if v is not None:
            ck.near(o["v"], v, 1e-5, what + " V")
        ck.expect(o["type"] == typ and o["con"] == con, "%s: %r %r" % (what, o["type"], o["con"]))
        if large is not None:
            ck.near(o["large"], large, 0.01, what + " large size")
            ck.near(o["small"], small, 0.01, what + " small size")
        if pa is not None:
            ck.expect(o["pa"] == pa, "%s: PA %d" % (what, o["pa"]))
        if cls is not None:
            ck.expect(o["cls"].rstrip() == cls, "%s: class %r" % (what, o["cls"]))
    m31 = by_name.get("NGC 224")
    if m31:
        ck.expect(m31["desc"].startswith("Andromeda Galaxy; "), "M31 description %r" % m31["desc"])
        ck.near(m31["sb"], 3.40 + 2.5 * math.log10(math.pi / 4 * 189.1 * 61.7), 0.01, "M31 surface brightness")
    lmc = [o for o in objs if "Large Magellanic Cloud" in o["desc"]]
    ck.expect(len(lmc) == 1, "the Large Magellanic Cloud is missing")
    return objs


def check_faint(ck, sky, t1, t2):
    n_sky = sum(len(z) for z in sky.values())
    n1 = sum(len(z) for z in t1.values())
    n2 = sum(len(z) for z in t2.values())
    ck.report.append("Sky2000 %d stars, Tycho-2 part 1 %d, part 2 %d" % (n_sky, n1, n2))
    check_faint_grid(ck, "Sky2000", faint_zones.SKY2000, sky)
    check_faint_grid(ck, "Tycho-2 part 1", faint_zones.TYCHO2, t1)
    check_faint_grid(ck, "Tycho-2 part 2", faint_zones.TYCHO2, t2)
    split = round(10.5 * 100) + 200
    ck.expect(all(s[2] <= split for z in t1.values() for s in z), "Tycho-2 part 1 star fainter than 10.5")
    ck.expect(all(s[2] > split for z in t2.values() for s in z), "Tycho-2 part 2 star of 10.5 or brighter")
    # Sirius in both catalogues.
    s = report_match(101.287155, -16.716116, [sky2000_star(r) for r in sky[123]])
    if ck.expect(s is not None, "Sirius not in Sky2000 zone 123"):
        ck.expect(s["hd"] == 48915 and s["sao"] == 151881, "Sirius Sky2000 HD %d SAO %d" % (s["hd"], s["sao"]))
        ck.near(s["vc"] / 100.0, -1.44, 0.03, "Sirius Sky2000 V")
        ck.near(s["bv"], 0.01, 0.011, "Sirius Sky2000 B-V")
        ck.expect(s["sp"] == "A1V", "Sirius Sky2000 spectral class %r" % s["sp"])
        ck.expect(sky2000_star(sky[123][0]) == s, "Sirius is not first in its Sky2000 zone")
    t = report_match(101.287155, -16.716116, [tycho_star(r) for r in t1[481]])
    if ck.expect(t is not None, "Sirius not in Tycho-2 part 1 zone 481"):
        ck.expect((t["a"], t["b"], t["c"] >> 12, t["d"] >> 12) == (29004, 22233, 1, 1),
                  "Sirius Tycho-2 coded motions %r" % ((t["a"], t["b"], t["c"], t["d"]),))
        ck.near(t["pmra"], -546.0, 0.05, "Sirius pmRA")
        ck.near(t["pmdec"], -1223.1, 0.05, "Sirius pmDec")
        ck.near(t["vt"], -1.44, 0.03, "Sirius VT")
        ck.near(t["bt"], -1.43, 0.03, "Sirius BT")
    for name, ra, dec, zs, zt in (("Vega", 279.234735, 38.783692, 61, 254),
                                  ("Polaris", 37.9461, 89.2641, 90, 370),
                                  ("Canopus", 95.9880, -52.6957, 161, 675)):
        ck.expect(any(_sep(ra, dec, s[0], s[1]) < 0.01 for s in sky[zs]), "%s not in Sky2000 zone %d" % (name, zs))
        ck.expect(any(_sep(ra, dec, s[0], s[1]) < 0.01 for s in t1[zt]), "%s not in Tycho-2 zone %d" % (name, zt))


def check_cross_matches(ck, bright, sky, t1):
    """A bright star's report loads the Sky2000 and Tycho-2 zones FindSky2000Zone and
    FindTycho2Zone give for its position and matches within 1e-4 rad."""
    def near_dec(zone_records, dec):
        # Only records within 0.006 deg of declination can be within 1e-4 rad.
        return [r for r in zone_records if abs(r[1] - dec) < 0.006]

    miss_s = miss_t = 0
    for s in bright:
        zs = faint_zones.SKY2000.find_zone_fast(s["ra"] * DEG, s["dec"] * DEG)
        zt = faint_zones.TYCHO2.find_zone_fast(s["ra"] * DEG, s["dec"] * DEG)
        if report_match(s["ra"], s["dec"], near_dec(sky[zs], s["dec"])) is None:
            miss_s += 1
        if report_match(s["ra"], s["dec"], near_dec(t1[zt], s["dec"])) is None:
            miss_t += 1
    ck.report.append("bright stars without a Sky2000 / Tycho-2 match in their zone: %d / %d of %d"
                     % (miss_s, miss_t, len(bright)))
    ck.expect(miss_s < len(bright) // 100 and miss_t < len(bright) // 100,
              "too many bright stars without a Sky2000 or Tycho-2 match")


def check_selections(ck, sky, t1, t2, width=1920, height=1080):
    counts_s = {z: len(v) for z, v in sky.items()}
    counts_1 = {z: len(v) for z, v in t1.items()}
    counts_2 = {z: len(v) for z, v in t2.items()}
    for proj in (3, 2, 1):
        rows = []
        for label, grid, counts, zoom, margin, cap in (
                ("Sky2000 zoom 3.01", faint_zones.SKY2000, counts_s, 3.01, 10.62, SKY2000_CAPACITY),
                ("Tycho-2 part 1 zoom 10", faint_zones.TYCHO2, counts_1, 10.0, 5.31, TYCHO1_CAPACITY),
                ("Tycho-2 part 1 zoom 20.01", faint_zones.TYCHO2, counts_1, 20.01, 5.31, TYCHO1_CAPACITY),
                ("Tycho-2 part 2 zoom 20.01", faint_zones.TYCHO2, counts_2, 20.01, 5.31, TYCHO2_CAPACITY)):
            centres = {z: grid.centres[z] for z in range(1, grid.nzones + 1)}
            total, nz, (ra, dec) = selection.worst_selection(proj, centres, counts, zoom, margin,
                                                            width, height)
            rows.append("%s: %d stars in %d zones (near RA %.0f Dec %+.0f), capacity %d"
                        % (label, total, nz, ra, dec, cap))
            ck.expect(total * SELECTION_MARGIN <= cap,
                      "projection %d, %s: a selection loads %d stars, too many for %d"
                      % (proj, label, total, cap))
        ck.report.append("largest selections, %dx%d window, projection %d:" % (width, height, proj))
        ck.report.extend("    " + r for r in rows)


def validate(folder, quick=False):
    ck = Checker()
    check_grids(ck)
    bright = _load_zones(ck, os.path.join(folder, "bsc5"), 50, 2, read_bright)
    sac = _load_zones(ck, os.path.join(folder, "sac"), 50, 2, read_deep_sky)
    sky = _load_zones(ck, os.path.join(folder, "sky2000"), 184, 3, read_sky2000)
    t1 = _load_zones(ck, os.path.join(folder, "tycho2-1"), 746, 3, read_tycho)
    t2 = _load_zones(ck, os.path.join(folder, "tycho2-2"), 746, 3, read_tycho)
    if ck.problems:
        return ck.problems, ck.report
    allbright = check_bright(ck, bright)
    check_compact_zones(ck, "bright stars", bright)
    check_deep_sky(ck, sac)
    check_compact_zones(ck, "deep-sky objects", sac)
    check_faint(ck, sky, t1, t2)
    check_cross_matches(ck, allbright, sky, t1)
    if not quick:
        check_selections(ck, sky, t1, t2)
    return ck.problems, ck.report


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    problems, report = validate(args[0], quick="--quick" in argv)
    for line in report:
        print(line)
    for p in problems:
        print("FAIL: " + p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
