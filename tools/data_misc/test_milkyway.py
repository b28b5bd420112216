"""Milky Way outline files: record text, the band's hinge layout under the
reader's fixed slices and fill rules, and the free contours of the cloud file."""

import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import milkyway as mw  # noqa: E402
from misc_common import equatorial_to_galactic, galactic_to_equatorial  # noqa: E402


def inside(poly, l0, b0):
    """Even-odd test on the sphere: a ray from (l0, b0) along the galactic
    meridian towards the north galactic pole; polygon edges are short."""
    lb = [equatorial_to_galactic(ra, dec) for ra, dec in poly]
    count = 0
    for (lp, bp), (lq, bq) in zip(lb, lb[1:] + lb[:1]):
        dp, dq = mw.fold(lp - l0), mw.fold(lq - l0)
        if (dp < 0) != (dq < 0) and abs(dp) < 90 and abs(dq) < 90:
            b = bp + (bq - bp) * dp / (dp - dq)
            count += b > b0
    return count % 2 == 1


def synthetic_band():
    """A wavy band about 16 degrees wide, its edges walked in opposite senses."""
    north = [galactic_to_equatorial(-k * 0.5 % 360, 8 + 2 * math.sin(math.radians(3 * k * 0.5)))
             for k in range(721)]
    south = [galactic_to_equatorial(k * 0.5 % 360, -8 - 1.5 * math.cos(math.radians(2 * k * 0.5)))
             for k in range(721)]
    return north, south


class Records(unittest.TestCase):
    def test_record_text(self):
        cases = [((0.0, 0.0), b"000000+000000"), ((359.99999, 0.0), b"000000+000000"),
                 ((0.0, -30 / 3600), b"000000-000030"),            # the sign holds with 0 degrees
                 ((15 * (23 + 59 / 60 + 59.6 / 3600), 10 + 59 / 60 + 59.7 / 3600), b"000000+110000"),
                 ((83.822096, -5.391100), b"053517-052328")]
        for (ra, dec), text in cases:
            with self.subTest(ra=ra, dec=dec):
                rec = mw.record_text(ra, dec, 48)
                self.assertEqual(len(rec), 48)
                self.assertEqual(rec[:13], text)
                self.assertTrue(rec.endswith(b"\r\n"))

    def test_records_read_back(self):
        pts = [(83.822096, -5.391100), (266.40499, -28.93617), (0.01, -0.004), (350.0, 89.5)]
        data = b"".join(mw.record_text(ra, dec, 112) for ra, dec in pts)
        for (ra, dec), (ra2, dec2) in zip(pts, mw.read_records(data, 112)):
            self.assertAlmostEqual(ra, ra2, delta=15 / 3600)
            self.assertAlmostEqual(dec, dec2, delta=1 / 3600)


class Band(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        north, south = synthetic_band()
        data, cls.mapping = mw.build_vl1(north, south)
        cls.size = len(data)
        cls.points = mw.read_records(data, mw.VL1_RECORD)

    def test_slices_share_only_the_hinge(self):
        self.assertEqual(self.size, 3052 * 48)
        hinge = self.points[0]
        shared = [i for i in range(3052)
                  if sum(lo <= i <= hi for lo, hi in mw.VL1_RANGES) > 1]
        self.assertEqual(len(shared) + 2 + 2944, 3052)   # shared, records 0 and 3051, private
        for i in shared + [0, 3050, 3051]:
            self.assertEqual(self.points[i], hinge, i)
        self.assertAlmostEqual(equatorial_to_galactic(*hinge)[1], 0.0, delta=1.0)
        self.assertEqual([len(s) for s in mw.vl1_private_slots()],
                         [181, 176, 176, 408, 173, 243, 113, 126, 106, 79,
                          129, 123, 113, 116, 126, 110, 110, 126, 126, 84])

    def test_filled_polygons_cover_the_band_once(self):
        polys = mw.vl1_polygons(self.points)
        self.assertEqual(len(polys), 10)
        for k in range(40):                      # two points per piece
            l0 = 4.5 + 9 * k
            with self.subTest(l=l0):
                self.assertEqual(sum(inside(p, l0, 0.3) for p in polys), 1)
        for l0 in range(5, 360, 30):
            for b0 in (13.0, -12.0):
                self.assertFalse(any(inside(p, l0, b0) for p in polys), (l0, b0))

    def test_partner_slices_hold_pieces_on_opposite_sides(self):
        # One polygon's two halves meet only at the hinge; with the hinge
        # hidden the layer joins them straight, so they should rarely be in
        # view together: about 180 degrees of galactic longitude apart.
        for d in range(10):
            self.assertGreaterEqual(mw.piece_separation(self.mapping[d], self.mapping[d + 10]) * 18, 120, d)

    def test_partner_slices_outline_far_apart(self):
        # The same read back from the file: the middle of each slice's piece
        # (the mean direction of its edge points, which lie 6 degrees or more
        # off the galactic equator while the paths run along it).
        def centre(c):
            lb = [equatorial_to_galactic(*p) for p in c]
            ls = [math.radians(l) for l, b in lb if abs(b) > 4.0]
            return math.degrees(math.atan2(sum(map(math.sin, ls)), sum(map(math.cos, ls))))
        contours = mw.vl1_contours(self.points)
        for d in range(10):
            a, b = centre(contours[d]), centre(contours[d + 10])
            with self.subTest(d=d, a=a, b=b):
                self.assertGreaterEqual(abs(mw.fold(a - b)), 120.0)

    def test_pairing_falls_back_when_budgets_forbid_opposites(self):
        budgets = [100] * 20
        need = [50] * 20
        m = mw.pair_pieces(need, budgets, 10)
        self.assertEqual(sorted(m.values()), list(range(20)))
        self.assertTrue(all(mw.piece_separation(m[d], m[d + 10]) == 10 for d in range(10)))
        # Pieces 0 and 10 only fit the big slices 0 and 1, which are not partners.
        budgets = [200, 200] + [100] * 18
        need[0] = need[10] = 150
        self.assertIsNone(mw.pair_pieces(need, budgets, 10))
        m = mw.pair_pieces(need, budgets, 9)
        self.assertEqual(sorted(m.values()), list(range(20)))
        self.assertEqual({m[0], m[1]}, {0, 10})
        self.assertTrue(all(mw.piece_separation(m[d], m[d + 10]) >= 9 for d in range(10)))


class Clouds(unittest.TestCase):
    def test_contours_split_where_the_reader_splits(self):
        circle = lambda ra0, dec0, r, n: [(ra0 + r * math.cos(2 * math.pi * k / n) / math.cos(math.radians(dec0)),
                                           dec0 + r * math.sin(2 * math.pi * k / n)) for k in range(n + 1)]
        rings = [circle(0.5, 0.5, 3.0, 40),          # passes close to (0, 0)
                 circle(3.0, 1.0, 4.0, 1500),        # overlaps the first, too many points
                 circle(200.0, 60.0, 1.0, 12)]
        data, n = mw.build_vl2(rings)
        contours = mw.vl2_contours(mw.read_records(data, mw.VL2_RECORD))
        self.assertEqual(n, 3)
        self.assertEqual(len(contours), 3)
        self.assertTrue(all(len(c) <= mw.VL2_MAX_POINTS for c in contours))
        self.assertGreater(len(contours[1]), 100)
        for c in contours:                           # closed rings
            self.assertLess(mw.reader_step(c[0], c[-1]), 0.01)

    def test_reader_step_folds_right_ascension(self):
        cases = [((359.5, 0.0), (0.5, 0.0), 1.0), ((10.0, 0.0), (12.5, 0.0), 2.5),
                 ((10.0, 80.0), (190.0, 80.0), 180.0), ((10.0, 0.0), (10.0, -1.9), 1.9)]
        for p, q, step in cases:
            self.assertAlmostEqual(mw.reader_step(p, q), step)


if __name__ == "__main__":
    unittest.main()
