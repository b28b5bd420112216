"""Constellation table generator: the dotted hour/degree forms, the border
refinement, and the committed C++ tables being what the generator writes."""

import filecmp
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_constellation_tables as gen  # noqa: E402
from misc_common import PACKAGES, REPO  # noqa: E402


class DottedForms(unittest.TestCase):
    def test_values_read_back(self):
        cases = [(77.75, 15.0, 5.11), (-11.0, 1.0, -11.0), (17.5, 1.0, 17.3),
                 (-0.5, 1.0, -0.3),                     # the sign applies to the minutes too
                 (359.9999999, 15.0, 0.0), (88.123456, 1.0, 88.074074)]
        for value, scale, dotted in cases:
            with self.subTest(value=value):
                got = gen.dotted(value, scale)
                self.assertAlmostEqual(got, dotted, places=6)
                self.assertAlmostEqual(gen.fold(gen.undotted(got, scale) - value), 0.0, delta=2e-5)


class Borders(unittest.TestCase):
    def test_b1875_parallel_is_followed_within_tolerance(self):
        # The Cepheus / Ursa Minor border at B1875 +86 deg 10' spans hours of
        # right ascension; in J2000 it is a tilted circle around the pole.
        p = gen.P1875
        a = gen.from_vec(gen.mul_t(p, gen.to_vec(15 * 20.0, 86.1667)))
        b = gen.from_vec(gen.mul_t(p, gen.to_vec(15 * 23.0, 86.1667)))
        pts = [a] + gen.split_border(a, b)
        self.assertGreater(len(pts), 2)               # it had to be split
        path = gen.border_path(a, b)
        for k in range(101):                       # every true point lies near the drawing
            q = path(k / 100)
            best = min(gen.separation(q, gen.drawn(s, e, t / 50))
                       for s, e in zip(pts, pts[1:]) for t in range(51))
            self.assertLess(best, gen.BORDER_TOLERANCE + 0.005)

    def test_meridian_border_is_one_segment(self):
        a = gen.from_vec(gen.mul_t(gen.P1875, gen.to_vec(15 * 5.0, 10.0)))
        b = gen.from_vec(gen.mul_t(gen.P1875, gen.to_vec(15 * 5.0, 20.0)))
        self.assertEqual(gen.split_border(a, b), [b])


CACHE = os.environ.get("ORBISTO_CACHE", os.path.join(REPO, ".cache"))
D3 = os.path.join(CACHE, "npm", "d3-celestial-" + PACKAGES["d3-celestial"][2], ".complete")


@unittest.skipUnless(os.path.exists(D3), "d3-celestial is not in the package cache")
class GeneratedSources(unittest.TestCase):
    def test_committed_tables_are_current(self):
        with tempfile.TemporaryDirectory() as tmp:
            gen.write_sources(tmp)
            for name in ("constellation_tables.h", "constellation_tables.cpp"):
                self.assertTrue(filecmp.cmp(os.path.join(tmp, name), os.path.join(gen.OUT_DIR, name),
                                            shallow=False), f"{name} is stale: rerun the generator")


if __name__ == "__main__":
    unittest.main()
