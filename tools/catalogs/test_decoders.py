"""Decoders and writers of the star and deep-sky compiler, on small fixtures:
raw records copied from the source packages, checked against catalogue values.

    python3 -m unittest discover -s tools/catalogs -p 'test_*.py'
"""

import math
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import deep_sky  # noqa: E402
import dso_catalog  # noqa: E402
import faint_zones  # noqa: E402
import hip_stars  # noqa: E402
import records  # noqa: E402
import stars  # noqa: E402
import validate  # noqa: E402

DEG = math.pi / 180.0


def sep_arcsec(ra1, dec1, ra2, dec2):
    return validate._sep(ra1, dec1, ra2, dec2) * 3600.0


def star_file(level, ftype, mag_min, mag_range, mag_steps, zone_records):
    """A star file holding the given raw records: {zone: [record bytes]}."""
    nzones = 20 * 4 ** level
    counts = [len(zone_records.get(z, [])) for z in range(nzones)]
    head = struct.pack("<IIIIIiII", hip_stars.MAGIC, ftype, 0, 8, level, mag_min, mag_range, mag_steps)
    body = b"".join(b"".join(zone_records.get(z, [])) for z in range(nzones))
    return head + struct.pack("<%dI" % nzones, *counts) + body


# Level-0 records of stellarium-data 0.22.2 stars_0_0v0_8.cat: (zone, hex).
LEVEL0 = {
    "Sirius": (14, "5d7e0000772e9be34e6af6cc100b420127e6ffff8bc7ffff21940000"),
    "Vega": (2, "7e640100ae4310a9eb86e81b102895003f0a0000500c0000df320000"),
    "Polaris": (19, "f72d0000f95430fec5f57c3e244f4f0ddb0100006efffffff2020000"),
    "Betelgeuse": (17, "556d0000ed9efc3ba3ea221740312b17530100008a0000008f020000"),
}


class StarFileDecoder(unittest.TestCase):
    # Hipparcos (new reduction) places and motions; V and B-V as stored (0.05 and
    # 0.0315 mag steps), parallax in mas.
    CASES = [
        # name, HIP, RA, Dec, V, B-V, pmRA*, pmDec, parallax
        ("Sirius", 32349, 101.2871554, -16.7161160, -1.45, 0.004, -546.01, -1223.07, 379.21),
        ("Vega", 91262, 279.2347347, 38.7836889, 0.00, 0.004, 200.94, 286.23, 130.23),
        ("Polaris", 11767, 37.9545607, 89.2641090, 1.95, 0.634, 44.48, -11.85, 7.54),
        ("Betelgeuse", 27989, 88.7929390, 7.4070640, 0.45, 1.516, 27.54, 11.30, 6.55),
    ]

    def test_level0_records(self):
        zones = {}
        for zone, hexrec in LEVEL0.values():
            zones.setdefault(zone, []).append(bytes.fromhex(hexrec))
        sf = hip_stars.StarFile(star_file(0, 0, -2000, 12800, 256, zones), "fixture")
        got = {s[0]: s for s in hip_stars.iter_stars(sf)}
        for name, hip, ra, dec, v, bv, pmra, pmdec, plx in self.CASES:
            with self.subTest(name):
                s = got[hip]
                self.assertLess(sep_arcsec(s[2], s[3], ra, dec), 0.5)
                self.assertAlmostEqual(s[4], v, places=6)
                self.assertAlmostEqual(s[5], bv, delta=0.001)
                # The stored tangent-plane motion, undone exactly, gives the catalogue motion.
                self.assertAlmostEqual(s[6], pmra, delta=0.1)
                self.assertAlmostEqual(s[7], pmdec, delta=0.1)
                self.assertAlmostEqual(s[8], plx, places=2)

    def test_ten_byte_record_keeps_signs(self):
        # Zone 0 of stars_3_1v0_4.cat, first record: x0 and dx0, dx1 are negative.
        rec = bytes.fromhex("e8e82a923086bff14f03")
        self.assertEqual(hip_stars.decode_type1(rec)[:4], (-333592, 198946, -122, -58))
        sf = hip_stars.StarFile(star_file(3, 1, 9000, 1500, 30, {0: [rec]}), "fixture")
        (s,) = list(hip_stars.iter_stars(sf))
        self.assertAlmostEqual(s[2], 24.775935, places=5)
        self.assertAlmostEqual(s[3], -0.439558, places=5)
        self.assertAlmostEqual(s[4], 9.00, places=6)
        self.assertAlmostEqual(s[5], 1.138, delta=0.001)
        self.assertAlmostEqual(s[6], -12.1, delta=0.05)
        self.assertAlmostEqual(s[7], -5.8, delta=0.05)

    def test_length_must_match_counts(self):
        data = star_file(0, 0, -2000, 12800, 256, {14: [bytes.fromhex(LEVEL0["Sirius"][1])]})
        with self.assertRaises(hip_stars.SourceError):
            hip_stars.StarFile(data[:-1], "fixture")


# Records of stellarium-data 0.22.2 nebulae/default/catalog.dat (Qt data stream, big-endian).
M31_RECORD = bytes.fromhex(
    "000000ff3fc7deaf800000003fe70c7f40000000401170a3e0000000400b333340000000000000000000000c00"
    "53004100280073002900624009369d200000003ff0740da00000000000002dbf50624de00000003eeb43526000"
    "00000000000000000000000000000000000040885000000000004040800000000000000000e000000000000000"
    "1f000000000000000000000000000000000000000000000000000000000000000000000000000009fd000001c6"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000")
M42_RECORD = bytes.fromhex(
    "000007573ff76854e0000000bfb81671400000004058c000000000004010000000000000000000110000001c00"
    "45004e002b0052004e003b00200033002c00200032002c002000333ff80000000000003ff00000000000000000"
    "005a3f192a73800000003ee2dfd6a0000000000000000000000000000000000000003fda5e35400000003f926e"
    "9780000000000007b8000000000000002a000000000000000000000119000000000000000000000000000003ce"
    "000000000000000000000000000000000000000600350035006400000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000000000000000")
CATALOG_HEADER = bytes.fromhex("000000080033002e0031003600000010007300740061006e0064006100720064")


class DeepSkyDecoder(unittest.TestCase):
    CASES = [
        # name, id, RA, Dec, V, B, type, morphology, major', minor', PA, NGC, M, PGC
        ("M 31", 255, 10.684707, 41.268747, 3.40, 4.36, "Gx", "SA(s)b", 189.1, 61.7, 45, 224, 31, 2557),
        ("M 42", 1879, 83.822096, -5.391100, 4.0, 99.0, "HII", "EN+RN; 3, 2, 3", 90.0, 60.0, 90, 1976, 42, 0),
    ]

    def setUp(self):
        import gzip
        import tempfile
        fd, self.path = tempfile.mkstemp(suffix=".dat")
        with os.fdopen(fd, "wb") as f:
            f.write(gzip.compress(CATALOG_HEADER + M31_RECORD + M42_RECORD))

    def tearDown(self):
        os.unlink(self.path)

    def test_records(self):
        version, edition, objs = dso_catalog.read_catalog(self.path, "fixture")
        self.assertEqual((version, edition, len(objs)), ("3.16", "standard", 2))
        for o, (name, oid, ra, dec, v, b, typ, morph, major, minor, pa, ngc, m, pgc) in zip(objs, self.CASES):
            with self.subTest(name):
                self.assertEqual(o.id, oid)
                self.assertAlmostEqual(o.ra, ra, places=5)
                self.assertAlmostEqual(o.dec, dec, places=5)
                self.assertAlmostEqual(o.vmag, v, places=5)
                self.assertAlmostEqual(o.bmag, b, places=5)
                self.assertEqual(dso_catalog.TYPE_NAMES[o.type], typ)
                self.assertEqual(o.morphology, morph)
                self.assertAlmostEqual(o.major * 60.0, major, places=3)
                self.assertAlmostEqual(o.minor * 60.0, minor, places=3)
                self.assertEqual(o.pa, pa)
                self.assertEqual((o.numbers["NGC"], o.numbers["M"], o.numbers["PGC"]), (ngc, m, pgc))

    def test_our_records(self):
        _v, _e, objs = dso_catalog.read_catalog(self.path, "fixture")
        objs[0].names = ["Andromeda Galaxy", "Andromeda Nebula", "Great Nebula in Andromeda", "Great Spiral"]
        objs[1].names = ["Great Orion Nebula", "Orion Nebula", "Orion A"]

        class Lookup:
            def find(self, ra, dec):
                return "And" if dec > 0 else "Ori"

        zones = deep_sky.build(objs, Lookup(), {})
        got = {}
        import tempfile
        for z, recs in zones.items():
            if recs:
                with tempfile.NamedTemporaryFile() as f:
                    f.write(b"".join(recs))
                    f.flush()
                    for o in validate.read_deep_sky(f.name)[0]:
                        got[o["name"]] = (z, o)
        cases = [
            # name, zone-independent fields: other, type, V, large, small, PA, SB, description, class
            ("NGC 224", "M 31", " Gx", 3.40, 189.1, 61.7, 45, 3.40 + 2.5 * math.log10(math.pi / 4 * 189.1 * 61.7),
             "Andromeda Galaxy; Andromeda Nebula", "SA(s)b"),
            ("NGC 1976", "M 42", "Neb", 4.0, 90.0, 60.0, 90, 4.0 + 2.5 * math.log10(math.pi / 4 * 90.0 * 60.0),
             "Great Orion Nebula; Orion Nebula; Orion A", "EN+RN; 3,"),
        ]
        for name, other, typ, v, large, small, pa, sb, desc, cls in cases:
            with self.subTest(name):
                _z, o = got[name]
                self.assertEqual(o["other"].rstrip(), other)
                self.assertEqual(o["type"], typ)
                self.assertAlmostEqual(o["v"], v, places=5)
                self.assertAlmostEqual(o["large"], large, places=3)
                self.assertAlmostEqual(o["small"], small, places=3)
                self.assertEqual(o["pa"], pa)
                self.assertAlmostEqual(o["sb"], sb, places=4)
                self.assertEqual(o["desc"].rstrip(), desc)
                self.assertEqual(o["cls"].rstrip(), cls)


class DeepSkyNames(unittest.TestCase):
    def obj(self, oid, mag, **numbers):
        o = dso_catalog.DeepSkyObject()
        o.id, o.vmag, o.bmag, o.names, o.texts = oid, mag, 99.0, [], {}
        o.numbers = {k: 0 for k in dso_catalog.NUMBER_FIELDS_1 + dso_catalog.NUMBER_FIELDS_2 +
                     dso_catalog.NUMBER_FIELDS_3}
        o.numbers.update(numbers)
        return o

    def test_name_rules(self):
        # name, other name for: a Messier object with NGC, an NGC + IC object, a lettered NGC
        # pair (the one with a magnitude keeps the number), a Messier object without NGC.
        objs = [self.obj(1, 99.0, NGC=5216, UGC=8571), self.obj(2, 12.0, NGC=5216, UGC=8528),
                self.obj(3, 3.4, NGC=224, M=31, UGC=454), self.obj(4, 11.0, NGC=1234, IC=77, PGC=5),
                self.obj(5, 6.0, M=8, Sh2=25), self.obj(6, 9.0, IC=10, Cr=5)]
        names, dups = deep_sky.names_of(objs, {})
        self.assertEqual(dups, set())
        self.assertEqual(names, {1: ("UGC 8571", "NGC 5216"), 2: ("NGC 5216", "UGC 8528"),
                                 3: ("NGC 224", "M 31"), 4: ("NGC 1234", "IC 77"),
                                 5: ("M 8", "Sh2-25"), 6: ("IC 10", "Cr 5")})

    def test_repeated_records(self):
        # The same nebula listed twice (VdB 98, 7' apart): the record with more designations
        # stays. Two galaxies far apart that would both be "PGC 5": the second takes "UGC 9".
        a = self.obj(10, 7.3, VdB=98, LBN=1062)
        b = self.obj(11, 7.3, VdB=98)
        c = self.obj(12, 12.0, PGC=5)
        d = self.obj(13, 13.0, PGC=5, UGC=9)
        for o, ra, dec in ((a, 114.0, -25.3), (b, 114.133, -25.333), (c, 10.0, 10.0), (d, 50.0, 10.0)):
            o.ra, o.dec = ra, dec
        names, dups = deep_sky.names_of([a, b, c, d], {})
        self.assertEqual(dups, {11})
        self.assertEqual(names, {10: ("VdB 98", ""), 12: ("PGC 5", ""), 13: ("UGC 9", "PGC 5")})

    def test_irregular_classes(self):
        for morph, typ, want in (("I", 0, "Irr"), ("IB(s)m", 0, "Irr IB(s)m"), ("Im", 3, "Irr Im"),
                                 ("Irr", 0, "Irr"), ("IAB(s)m", 0, "Irr IAB(s)m"),
                                 ("II2m", 6, "II2m"), ("I3r", 6, "I3r"), ("SA(s)b", 0, "SA(s)b")):
            o = self.obj(1, 9.0)
            o.morphology, o.type = morph, typ
            self.assertEqual(deep_sky.object_class(o), want, morph)


class BrightStarFields(unittest.TestCase):
    def test_designations(self):
        # The 10-character name of xplanet's BSC: Flamsteed (3), Greek letter (3),
        # superscript digit (1), constellation (3).
        cases = [("  9Alp CMa", (9, "Alp ", "CMa")),       # Sirius
                 ("  1Alp UMi", (1, "Alp ", "UMi")),       # Polaris
                 (" 58Alp Ori", (58, "Alp ", "Ori")),      # Betelgeuse
                 ("   Alp1Cen", (0, "Alp1", "Cen")),
                 ("   Chi1Cep", (0, "Khi1", "Cep")),       # our Greek-letter table spells Khi
                 ("   Mu 2Sco", (0, "Mu 2", "Sco")),
                 (" 75Pi  Tau", (75, "Pi  ", "Tau")),
                 ("112Bet Tau", (112, "Bet ", "Tau")),
                 ("          ", (0, "    ", ""))]
        for name, want in cases:
            self.assertEqual(stars.bsc_designation(name), want, name)

    def test_truncated_catalogue_is_refused(self):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".bsc") as f:
            f.write('# comment\n-16.7161  6.7525 -1.46 "  9Alp CMa" 2491  48915 151881\n')
            f.flush()
            with self.assertRaises(stars.SourceError):
                stars.parse_bsc(f.name)


class TychoRecord(unittest.TestCase):
    def test_coding(self):
        # (BT, VT, pmRA*, pmDec) -> (A, B, C, D)
        cases = [
            ((-1.43, -1.44, -546.01, -1223.07), (29004, 22233, 57 + 4096, 56 + 4096)),
            ((5.00, 5.00, 0.0, 0.0), (0x86A0, 0x86A0, 0x2BC + 4096, 0x2BC + 4096)),
            ((9.5, 9.5, -798.58, 10328.12), (92014 - 65536, 203281 - 3 * 65536, 1150 + 4096, 1150 + 3 * 4096)),
        ]
        for (bt, vt, pmra, pmdec), want in cases:
            rec = records.tycho_star(0, 0, bt, vt, pmra, pmdec)
            self.assertEqual(struct.unpack_from("<HH", rec, 8) + struct.unpack_from("<HH", rec, 16), want)


class Writers(unittest.TestCase):
    """Our records read back by the validator's own decoder (offsets of the file layouts)."""

    def read_back(self, reader, blob):
        import tempfile
        with tempfile.NamedTemporaryFile() as f:
            f.write(blob)
            f.flush()
            recs, rest = reader(f.name)
        self.assertEqual(rest, 0)
        return recs

    def test_bright_star(self):
        blob = records.bright_star(48915, 2491, 10128716, -1671612, -1.46, 0.009, "CMa", 9, "Alp ",
                                   "A1V+DA")
        blob += records.bright_star(39801, 2061, 8879294, 740706, 0.50, 1.50, "Ori", 58, "Alp ",
                                    "M1-M2Ia-Iab")
        sirius, betelgeuse = self.read_back(validate.read_bright, blob)
        self.assertEqual(sirius, {"hd": 48915, "hr": 2491, "ra": 101.28716, "dec": -16.71612,
                                  "v": -1.46, "bv": 0.01, "con": "CMa", "flam": 9, "bayer": "Alp ",
                                  "sp": "A1V+DA" + " " * 14})
        self.assertEqual((betelgeuse["hr"], betelgeuse["v"], betelgeuse["bv"], betelgeuse["flam"]),
                         (2061, 0.5, 1.5, 58))

    def test_sky2000_star(self):
        blob = records.sky2000_star(10128716, -1671612, -144, 1, 0, "A1V", 48915, 151881)
        (rec,) = self.read_back(validate.read_sky2000, blob)
        self.assertEqual(validate.sky2000_star(rec),
                         {"ra": 101.28716, "dec": -16.71612, "vc": -144, "bv": 0.01, "dmag": 0.0,
                          "sp": "A1V", "hd": 48915, "sao": 151881})

    def test_tycho_star(self):
        blob = records.tycho_star(506435775, -83580580, -1.43, -1.44, -546.01, -1223.07)
        (rec,) = self.read_back(validate.read_tycho, blob)
        star = validate.tycho_star(rec)
        self.assertAlmostEqual(star["ra"], 101.287155)
        self.assertAlmostEqual(star["dec"], -16.716116)
        self.assertEqual((star["bt"], star["vt"], star["pmra"], star["pmdec"]), (-1.43, -1.44, -546.0, -1223.1))


class FaintZones(unittest.TestCase):
    def test_named_stars(self):
        for name, ra, dec, z2000, zt in (("Sirius", 101.2872, -16.7161, 123, 481),
                                         ("Vega", 279.2347, 38.7837, 61, 254),
                                         ("Polaris", 37.9461, 89.2641, 90, 370),
                                         ("Canopus", 95.9880, -52.6957, 161, 675),
                                         ("M31", 10.6847, 41.2687, 47, 227)):
            with self.subTest(name):
                for grid, want in ((faint_zones.SKY2000, z2000), (faint_zones.TYCHO2, zt)):
                    self.assertEqual(grid.zone_of(ra, dec), want)
                    self.assertEqual(grid.find_zone(ra * DEG, dec * DEG), want)

    def test_fast_lookup_is_the_lookup(self):
        # The validator's shortcut must give the program's answer, ties on edges included.
        for g in (faint_zones.SKY2000, faint_zones.TYCHO2):
            decs = [k * g.width * s for k in range(0, int(90 / g.width) + 1) for s in (1, -1)]
            decs += [d + e for d in (0.0, 33.3, -71.0) for e in (0.001, -0.001)]
            for dec in decs:
                for ra in (0.0, 3.75, 7.5, 15.0, 100.0, 187.5, 359.999):
                    with self.subTest(grid=g.name, ra=ra, dec=dec):
                        self.assertEqual(g.find_zone_fast(ra * DEG, dec * DEG),
                                         g.find_zone(ra * DEG, dec * DEG))

    def test_edges(self):
        # Points exactly on an edge in storage units are moved one unit into the zone the
        # writer gives them, where the program's nearest-centre lookup finds them too.
        g = faint_zones.SKY2000
        for ra_u, dec_u in ((0, 0), (1500000, 1500000), (1500000, -1500000), (35999999, 9000000),
                            (36000000 * 5 // 24, 750000), (0, -9000000), (1800000, -1499999)):
            zone, ra_n, dec_n = g.zone_of_units(ra_u, dec_u)
            self.assertLessEqual(abs(ra_n - ra_u % 36000000) + abs(dec_n - dec_u), 2)
            ra, dec = ra_n / 1e5, dec_n / 1e5
            self.assertEqual(g.zone_of(ra, dec), zone)
            self.assertEqual(g.find_zone(ra * DEG, dec * DEG), zone)
            self.assertEqual(g.find_zone_fast(ra * DEG, dec * DEG), zone)
        self.assertEqual(g.zone_of_units(0, 0)[0], 1)
        self.assertEqual(g.zone_of_units(1500000, -1500000)[0], 117)


if __name__ == "__main__":
    unittest.main()
