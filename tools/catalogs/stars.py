"""Builds the three star catalogues of the data folder:

bright stars  every star of the Yale Bright Star Catalogue (xplanet's copy),
              placed at its Hipparcos position;
Sky2000       the Hipparcos/Tycho/NOMAD stars of stellarium-data down to V 9.65;
Tycho-2       all those stars, plus the Tycho-2 stars of the astrometry.net
              index that the Stellarium files lack (VT only); VT <= 10.5 in
              part 1, fainter in part 2.

Positions are J2000 at epoch 2000.0. A Hipparcos number may carry several
entries (components of a double); the first one, the primary, is the star;
the second gives the companion's magnitude difference. A further component
that is a bright star in its own right is kept as a star too.

Magnitudes: the Stellarium files store V floored to 0.05 mag and B-V in steps
of 0.0315; where XHIP (via d3-celestial, to V 8) or KStars (to V 9) know the
star we take their values, else the stored ones with half a step added to V.
Tycho BT and VT of these stars come from V and B-V (ESA 1997 relations).
"""

import json
import math
import sys

import faint_zones
import hip_stars
import records
import sky_zones
import sources
import tycho_index
from skyindex import SkyIndex
from sources import SourceError, check

STAR_FILES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat", "stars_3_1v0_4.cat"]

# The generator floored V to 0.05 mag steps; half a step makes it unbiased.
V_DEBIAS = 0.025
# On the stored (floored) V. The densest view one drawing pass loads (orthographic,
# 1920 x 1080 at zoom 3.01, toward Carina) then holds about 36000 stars,
# a tenth below the program's 40000; V 9.7 would leave a twentieth.
SKY2000_LIMIT = 9.65
TYCHO_SPLIT = 10.5           # VT of the faintest part-1 star
PART1_LAST_CODE = round(TYCHO_SPLIT * 100) + 200
INDEX_MATCH_RADIUS = 2.0     # arcsec, at epoch 2000.0 or at the Hipparcos epoch 1991.25
HIPPARCOS_EPOCH_SHIFT = 1991.25 - 2000.0
KSTARS_MATCH_RADIUS = 3.0    # arcsec
KSTARS_MATCH_DMAG = 0.6
FAST_MOTION = 1000.0         # mas/yr: bright stars placed by KStars's Hipparcos J2000 place
FAST_SEARCH_YEARS = 12.0     # how far back an entry's epoch may lie, for the search radius


def log(msg):
    print("catalogs: " + msg, file=sys.stderr, flush=True)


class Stellarium:
    """All entries of the four star files, as parallel lists in file order."""

    def __init__(self, root):
        pkg = sources.STELLARIUM
        folder = sources.STELLARIUM_STARS
        self.hip, self.comp, self.ra, self.dec, self.v = [], [], [], [], []
        self.bv, self.pmra, self.pmdec, self.sp = [], [], [], []
        for name in STAR_FILES:
            path = sources.source_file(pkg, root, folder + "/" + name)
            sf = hip_stars.read_star_file(path, "%s: %s" % (sources.package_label(pkg), name))
            for hip, comp, ra, dec, v, bv, pmra, pmdec, _plx, sp in hip_stars.iter_stars(sf):
                self.hip.append(hip)
                self.comp.append(comp)
                self.ra.append(ra)
                self.dec.append(dec)
                self.v.append(v)
                self.bv.append(bv)
                self.pmra.append(pmra)
                self.pmdec.append(pmdec)
                self.sp.append(sp)
        n = len(self.hip)
        check(pkg, n == 603418, "%d star records instead of 603418" % n)
        # Entries of each Hipparcos number, in file order.
        self.entries = {}
        for i, hip in enumerate(self.hip):
            if hip:
                self.entries.setdefault(hip, []).append(i)

        with open(sources.source_file(pkg, root, folder + "/stars_hip_cids_0v0_0.cat"),
                  encoding="latin-1") as f:
            self.component_letters = f.read().split("\n")
        with open(sources.source_file(pkg, root, folder + "/stars_hip_sp_0v0_4.cat"),
                  encoding="latin-1") as f:
            self.spectra = f.read().split("\n")
        check(pkg, len(self.spectra) > max(self.sp), "spectral-type list too short")

        # cross-id.dat: HIP, component, SAO, HD, HR.
        self.xid = {}            # (hip, component letter) -> (sao, hd, hr)
        self.by_hr = {}          # hr -> [(hip, component letter)]
        self.by_hd = {}
        with open(sources.source_file(pkg, root, folder + "/cross-id.dat"), encoding="latin-1") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cols = line.rstrip("\n").split("\t")
                cols += [""] * (5 - len(cols))
                hip = int(cols[0])
                comp = cols[1].strip()
                sao, hd, hr = (int(c) if c.strip() else 0 for c in cols[2:5])
                self.xid.setdefault((hip, comp), (sao, hd, hr))
                self.xid.setdefault((hip, None), (sao, hd, hr))
                if hr:
                    self.by_hr.setdefault(hr, []).append((hip, comp))
                if hd:
                    self.by_hd.setdefault(hd, []).append((hip, comp))
        check(pkg, len(self.by_hr) > 9000, "cross-id.dat holds too few HR numbers")

        # Hipparcos 2007 proper motions (mas/yr, pmRA * cos Dec).
        self.hip_pm = {}
        with open(sources.source_file(pkg, root, folder + "/hip_pm.dat"), encoding="latin-1") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cols = line.split()
                self.hip_pm[int(cols[0])] = (float(cols[1]), float(cols[2]))
        check(pkg, len(self.hip_pm) > 100000, "hip_pm.dat holds too few stars")

    def letter(self, i):
        c = self.comp[i]
        return self.component_letters[c] if c < len(self.component_letters) else ""

    def is_primary(self, i):
        """The star of its Hipparcos number (its first entry), or a star without one."""
        hip = self.hip[i]
        return hip == 0 or self.entries[hip][0] == i

    def entry_of(self, hip, comp):
        """The entry of a Hipparcos number for a component letter ("" or None: the primary)."""
        ents = self.entries.get(hip)
        if not ents:
            return None
        if comp:
            for i in ents:
                if self.letter(i) == comp:
                    return i
        return ents[0]

    def spectral(self, i):
        return self.spectra[self.sp[i]].strip() if self.sp[i] else ""

    def motion(self, i):
        pm = self.hip_pm.get(self.hip[i]) if self.hip[i] else None
        return pm if pm is not None else (self.pmra[i], self.pmdec[i])

    def cross_ids(self, i):
        """(sao, hd, hr) of an entry."""
        hip = self.hip[i]
        if not hip:
            return 0, 0, 0
        return self.xid.get((hip, self.letter(i))) or self.xid.get((hip, None)) or (0, 0, 0)


class Colours:
    """Better photometry than the files' 0.05-mag steps of V and 0.03-mag steps of B-V:
    the XHIP values of d3-celestial by Hipparcos number (to V 8), else KStars by position
    (B-V to V 9), else none."""

    def __init__(self, d3_root, kstars_root):
        pkg = sources.D3
        path = sources.source_file(pkg, d3_root, sources.D3_STARS)
        self.by_hip = {}
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            self.v_by_hip = {}
            for feat in doc["features"]:
                bv = feat["properties"].get("bv")
                if bv not in (None, ""):
                    self.by_hip[int(feat["id"])] = float(bv)
                v = feat["properties"].get("mag")
                if v is not None:
                    self.v_by_hip[int(feat["id"])] = float(v)
        except (OSError, ValueError, KeyError, TypeError) as exc:
            raise SourceError("%s: cannot read %s (%s)" % (sources.package_label(pkg),
                                                          sources.D3_STARS, exc))
        check(pkg, len(self.by_hip) > 40000, "stars.8.json holds too few colours")

        pkg = sources.KSTARS
        path = sources.source_file(pkg, kstars_root, sources.KSTARS_STARS)
        self.kstars = SkyIndex(10.0)
        self.kstars_fast = []
        n = 0
        with open(path, encoding="latin-1") as f:
            for line in f:
                if line.startswith("#") or len(line) < 58:
                    continue
                try:
                    ra = (int(line[0:2]) + int(line[2:4]) / 60.0 + float(line[4:9]) / 3600.0) * 15.0
                    dec = int(line[11:13]) + int(line[13:15]) / 60.0 + float(line[15:19]) / 3600.0
                    if line[10] == "-":
                        dec = -dec
                    v = float(line[46:51])
                    bv = float(line[51:56])
                except ValueError:
                    raise SourceError("%s: unreadable line in stars.dat: %r"
                                      % (sources.package_label(pkg), line[:60]))
                self.kstars.add(ra, dec, (v, bv, line[56:58].strip().rstrip("?")))
                # The fast movers apart, with their places (Hipparcos's at J2000,
                # epoch 2000.0), for a search wider than the index's cells allow.
                try:
                    pm = math.hypot(float(line[20:29]), float(line[29:38]))
                except ValueError:
                    pm = 0.0
                if pm > 0.9 * FAST_MOTION:
                    self.kstars_fast.append((ra, dec, v))
                n += 1
        check(pkg, n > 120000, "stars.dat holds only %d stars" % n)

    def kstars_match(self, ra, dec, v, radius=KSTARS_MATCH_RADIUS):
        """(V, B-V, 2-character type) of the KStars star at this place, or None."""
        for _dist, payload in self.kstars.near(ra, dec, radius):
            if abs(payload[0] - v) < KSTARS_MATCH_DMAG:
                return payload
        return None

    def kstars_place(self, ra, dec, v, radius):
        """The J2000 place at epoch 2000.0 of the fast-moving KStars (Hipparcos) star of
        this magnitude nearest to (ra, dec) within radius arcseconds, or None."""
        best = None
        for kra, kdec, kv in self.kstars_fast:
            if abs(kv - v) >= KSTARS_MATCH_DMAG or abs(kdec - dec) * 3600.0 > radius:
                continue
            dist = angular_arcsec(ra, dec, kra, kdec)
            if dist <= radius and (best is None or dist < best[0]):
                best = (dist, kra, kdec)
        return None if best is None else best[1:]

    def best(self, hip, primary, ra, dec, v, fallback):
        if hip and primary and hip in self.by_hip:
            return self.by_hip[hip]
        if v < 9.2:
            m = self.kstars_match(ra, dec, v)
            if m is not None:
                return m[1]
        return fallback


# BSC abbreviates chi "Chi"; the program's Greek-letter table spells it "Khi".
GREEK_FIX = {"Chi": "Khi"}


def bsc_designation(name):
    """(Flamsteed number or 0, 4-character Bayer field, constellation or "") of a BSC name."""
    flam = name[0:3].strip()
    bayer = name[3:7]
    if bayer[0:3] in GREEK_FIX:
        bayer = GREEK_FIX[bayer[0:3]] + bayer[3]
    if not bayer.strip():
        bayer = "    "
    return (int(flam) if flam else 0), bayer, name[7:10].strip()


def parse_bsc(path):
    """[(hr, hd, ra_deg, dec_deg, v, name10)] from xplanet's BSC file."""
    out = []
    pkg = sources.XPLANET
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            try:
                head, name, tail = line.split('"')
                dec, ra_h, v = (float(x) for x in head.split())
                nums = [int(x) for x in tail.split()]
                hr, hd = nums[0], nums[1]
            except (ValueError, IndexError):
                raise SourceError("%s: unreadable BSC line %r" % (sources.package_label(pkg), line))
            check(pkg, len(name) == 10, "BSC name field %r is not 10 characters" % name)
            out.append((hr, hd, ra_h * 15.0, dec, v, name))
    check(pkg, len(out) == 9096, "BSC holds %d stars instead of 9096" % len(out))
    return out


def angular_arcsec(ra1, dec1, ra2, dec2):
    d = math.pi / 180.0
    s = (math.sin((dec2 - dec1) * d / 2.0) ** 2 +
         math.cos(dec1 * d) * math.cos(dec2 * d) * math.sin((ra2 - ra1) * d / 2.0) ** 2)
    return 2.0 * math.asin(min(1.0, math.sqrt(s))) / d * 3600.0


def match_bright_stars(st, bsc):
    """The Stellarium entry of each BSC star (None when there is none), and counts."""
    chosen = []
    n_far = 0
    for hr, hd, bra, bdec, _v, _name in bsc:
        best = None
        for hip, comp in st.by_hr.get(hr) or st.by_hd.get(hd) or []:
            i = st.entry_of(hip, comp)
            if i is None:
                continue
            dist = angular_arcsec(bra, bdec, st.ra[i], st.dec[i])
            key = (dist > 60.0, st.v[i], dist)
            if best is None or key < best[0]:
                best = (key, i, dist)
        if best is not None and best[2] > 60.0:
            n_far += 1          # a wrong cross-identification: find the star by place below
            best = None
        chosen.append(best[1] if best is not None else None)
    # Components of doubles the cross-identifications miss: an entry of similar
    # brightness within 10" of the BSC place (0.0001 h precise), not taken already.
    taken = set(i for i in chosen if i is not None)
    index = SkyIndex(30.0)
    for k in range(len(st.v)):
        if st.v[k] < 9.0:
            index.add(st.ra[k], st.dec[k], k)
    n_place = 0
    for n, (hr, hd, bra, bdec, v, _name) in enumerate(bsc):
        if chosen[n] is not None:
            continue
        for _d, k in index.near(bra, bdec, 10.0):
            if k not in taken and abs(st.v[k] + V_DEBIAS - v) < 0.6:
                chosen[n] = k
                taken.add(k)
                n_place += 1
                break
    return chosen, n_far, n_place


def build_bright_stars(st, colours, lookup, bsc_path, stats):
    """Returns ({zone: [record bytes]}, set of Stellarium entries used)."""
    zones = {z: [] for z in range(1, sky_zones.NZONES + 1)}
    used = set()
    n_hip = n_kstars = n_stel = n_none = n_khi = n_lookup = n_sp_cut = n_epoch = 0
    bsc = parse_bsc(bsc_path)
    chosen, n_far, n_by_place = match_bright_stars(st, bsc)
    for (hr, hd, bra, bdec, v, name), i in zip(bsc, chosen):
        if i is not None:
            used.add(i)
            ra, dec = st.ra[i], st.dec[i]
            n_hip += 1
            # Stars moving faster than FAST_MOTION are taken at Hipparcos's
            # J2000 place of epoch 2000.0 from KStars: some of the Stellarium
            # entries hold them at their place of about 1991 (up to a minute of
            # arc away for Groombridge 1830).
            pm = math.hypot(*st.motion(i))
            if pm > FAST_MOTION:
                place = colours.kstars_place(ra, dec, v, pm * FAST_SEARCH_YEARS / 1000.0 + 5.0)
                # Only an entry of another epoch is replaced: KStars rounds its
                # places to 0.15".
                if place is not None and angular_arcsec(ra, dec, place[0], place[1]) > 2.0:
                    n_epoch += 1
                    ra, dec = place
        else:
            ra, dec = bra, bdec
        # Colour index.
        bv = None
        if i is not None and st.is_primary(i) and st.hip[i] in colours.by_hip:
            bv = colours.by_hip[st.hip[i]]
        km = colours.kstars_match(ra, dec, v, KSTARS_MATCH_RADIUS if i is not None else 10.0)
        if bv is None and km is not None:
            bv = km[1]
            n_kstars += 1
        if bv is None and i is not None:
            bv = st.bv[i]
            n_stel += 1
        if bv is None:
            bv = 0.0
            n_none += 1
        spectral = st.spectral(i) if i is not None else ""
        if not spectral and km is not None:
            spectral = km[2]
        if len(spectral) > 20:
            n_sp_cut += 1
        flam, bayer, con = bsc_designation(name)
        if bayer.startswith("Khi"):
            n_khi += 1
        if not con:
            con = lookup.find(ra, dec)
            n_lookup += 1
        ra_u = records.round_half_away(ra * 100000.0) % 36000000
        dec_u = records.round_half_away(dec * 100000.0)
        pm_ra, pm_dec = st.motion(i) if i is not None else (0.0, 0.0)
        rec = records.bright_star(hd, hr, ra_u, dec_u, v, bv, con, flam, bayer, spectral,
                                  pm_ra, pm_dec)
        zones[sky_zones.zone_of(ra_u / 100000.0, dec_u / 100000.0)].append(rec)
    stats["bright stars"] = sum(len(z) for z in zones.values())
    stats["bright stars placed by a Hipparcos/Tycho entry"] = n_hip
    stats["  of which found by place, not by HR/HD number"] = n_by_place
    stats["  of which fast movers moved to their place of epoch 2000.0"] = n_epoch
    stats["bright stars whose cross-identified entry lay over 60\" away"] = n_far
    stats["bright-star B-V from KStars / Stellarium / none"] = "%d / %d / %d" % (n_kstars, n_stel, n_none)
    stats["bright stars given Khi for Chi"] = n_khi
    stats["bright stars given a constellation by boundary lookup"] = n_lookup
    stats["bright-star spectral classes cut to 20 characters"] = n_sp_cut
    return zones, used


def faint_star_set(st, used):
    """Entries that become faint-catalogue stars: one per Hipparcos number (the primary),
    every star without one, and any further component that is a bright star of its own."""
    return [i for i in range(len(st.hip)) if st.is_primary(i) or i in used]


def _sorted_blob(items):
    """items: [(sort key, record bytes)] -> bytes, brightest first."""
    items.sort(key=lambda t: t[0])
    return b"".join(rec for _key, rec in items)


def member_photometry(st, colours, members):
    """{entry: (V, B-V)} of the faint-catalogue stars. XHIP's V is the combined light of a
    double, so it serves only Hipparcos numbers with a single entry."""
    out = {}
    for i in members:
        hip = st.hip[i]
        v = st.v[i] + V_DEBIAS
        if hip and len(st.entries[hip]) == 1 and hip in colours.v_by_hip:
            v = colours.v_by_hip[hip]
        out[i] = (v, colours.best(hip, st.is_primary(i), st.ra[i], st.dec[i], v, st.bv[i]))
    return out


def build_sky2000(st, phot, members, bright, stats):
    """bright: entries that are bright stars, kept whatever their V (a Mira at minimum)."""
    grid = faint_zones.SKY2000
    zones = {z: [] for z in range(1, grid.nzones + 1)}
    n_nudged = 0
    for i in members:
        if st.v[i] > SKY2000_LIMIT + 1e-9 and i not in bright:
            continue
        primary = st.is_primary(i)
        v, bv = phot[i]
        dmag = 0
        if st.hip[i] and primary and len(st.entries[st.hip[i]]) > 1:
            dmag = records.round_half_away((st.v[st.entries[st.hip[i]][1]] - st.v[i]) * 100.0)
        sao, hd, _hr = st.cross_ids(i)
        ra_u = records.round_half_away(st.ra[i] * 100000.0)
        dec_u = records.round_half_away(st.dec[i] * 100000.0)
        zone, ra_n, dec_n = grid.zone_of_units(ra_u, dec_u)
        if (ra_n, dec_n) != (ra_u % grid.circle_units, dec_u):
            n_nudged += 1
        vc = records.round_half_away(v * 100.0)
        rec = records.sky2000_star(ra_n, dec_n, vc, records.round_half_away(bv * 100.0), dmag,
                                   st.spectral(i)[:3], hd, sao)
        zones[zone].append(((vc, ra_n, dec_n), rec))
    stats["Sky2000 stars"] = sum(len(z) for z in zones.values())
    stats["Sky2000 stars moved off a zone edge by one unit"] = n_nudged
    return {z: _sorted_blob(items) for z, items in zones.items()}


def tycho_magnitudes(v, bv):
    """BT and VT from Johnson V and B-V (ESA 1997, vol. 1, sect. 1.3)."""
    bt_vt = bv / 0.850
    vt = v + 0.090 * bt_vt
    return vt + bt_vt, vt


def build_tycho(st, phot, members, index_path, stats):
    grid = faint_zones.TYCHO2
    part1 = {z: [] for z in range(1, grid.nzones + 1)}
    part2 = {z: [] for z in range(1, grid.nzones + 1)}
    n_nudged = [0]

    def put(ra, dec, bt, vt, pmra, pmdec):
        ra_u = records.round_half_away(ra * 5000000.0)
        dec_u = records.round_half_away(dec * 5000000.0)
        zone, ra_n, dec_n = grid.zone_of_units(ra_u, dec_u)
        if (ra_n, dec_n) != (ra_u % grid.circle_units, dec_u):
            n_nudged[0] += 1
        rec = records.tycho_star(ra_n, dec_n, bt, vt, pmra, pmdec)
        # One integer sort key: magnitude, then right ascension, then declination.
        coded = records.coded_magnitude(vt)
        key = (coded << 64) | (ra_n << 32) | (dec_n + (1 << 31))
        (part1 if coded <= PART1_LAST_CODE else part2)[zone].append((key, rec))

    # Our Stellarium stars, found again in the index at their 2000.0 place and, for
    # Hipparcos stars (the index holds the Hipparcos supplement at epoch 1991.25),
    # at their 1991.25 place.
    index = SkyIndex(20.0)
    for i in members:
        pmra, pmdec = st.motion(i)
        index.add(st.ra[i], st.dec[i], i)
        if st.hip[i] and math.hypot(pmra, pmdec) > 30.0:
            cosd = max(math.cos(math.radians(st.dec[i])), 1e-6)
            dec = st.dec[i] + pmdec * HIPPARCOS_EPOCH_SHIFT / 3.6e6
            ra = (st.ra[i] + pmra * HIPPARCOS_EPOCH_SHIFT / 3.6e6 / cosd) % 360.0
            index.add(ra, dec, i)
        bt, vt = tycho_magnitudes(*phot[i])
        put(st.ra[i], st.dec[i], bt, vt, pmra, pmdec)
    log("matching the Tycho-2 index against the Hipparcos/Tycho stars")
    label = sources.package_label(sources.TYCHO_INDEX)
    ras, decs, vts = tycho_index.read_index(index_path, label)
    check(sources.TYCHO_INDEX, len(ras) == 1871011, "index holds %d stars" % len(ras))
    n_index = 0
    near = index.near
    for k in range(len(ras)):
        if near(ras[k], decs[k], INDEX_MATCH_RADIUS):
            continue
        vt = round(vts[k], 3)
        # No BT in the index: BT = VT, a colourless star (BT - VT = 0).
        put(ras[k], decs[k], vt, vt, 0.0, 0.0)
        n_index += 1
    stats["Tycho-2 stars from the Hipparcos/Tycho files"] = len(members)
    stats["Tycho-2 stars added from the index"] = n_index
    stats["Tycho-2 part 1 / part 2 stars"] = "%d / %d" % (sum(len(z) for z in part1.values()),
                                                       sum(len(z) for z in part2.values()))
    stats["Tycho-2 stars moved off a zone edge by one unit"] = n_nudged[0]
    return ({z: _sorted_blob(items) for z, items in part1.items()},
            {z: _sorted_blob(items) for z, items in part2.items()})
