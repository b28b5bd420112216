"""Comet and asteroid lines: source record -> our fixed columns -> the loaders'
reading, against the published elements."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import elements  # noqa: E402

# As shipped in KStars' cometels.json.gz (MPC elements).
HALE_BOPP = {"Orbit_type": "C", "Provisional_packed_desig": "J95O010", "Year_of_perihelion": 1997,
             "Month_of_perihelion": 3, "Day_of_perihelion": 29.6466, "Perihelion_dist": 0.890662,
             "e": 0.994972, "Peri": 130.4139, "Node": 282.7613, "i": 89.2742, "Epoch_year": 2022,
             "Epoch_month": 8, "Epoch_day": 24, "H": -2.0, "G": 4.0,
             "Designation_and_name": "C/1995 O1 (Hale-Bopp)", "Ref": "MPC106342"}
HALLEY = {"Comet_num": 1, "Orbit_type": "P", "Year_of_perihelion": 1986, "Month_of_perihelion": 2,
          "Day_of_perihelion": 22.695, "Perihelion_dist": 0.59863, "e": 0.966503, "Peri": 112.1408,
          "Node": 59.2191, "i": 162.1946, "H": 4.0, "G": 6.0, "Designation_and_name": "1P/Halley",
          "Ref": "98, 1083"}

# As shipped in KStars' asteroids.dat (JPL SBDB query answer, all text).
SBDB_FIELDS = ["full_name", "neo", "H", "G", "diameter", "extent", "albedo", "rot_per", "orbit_id",
               "epoch_mjd", "e", "a", "q", "i", "om", "w", "ma", "per_y", "moid", "class"]
CERES = ["     1 Ceres (A801 AA)", "N", "3.33", "0.12", "939.4", "964.4 x 964.2 x 891.8", "0.090",
         "9.074170", "48", "59800", ".07863575691875528", "2.766619044655007", "2.549063861972717",
         "10.58679512153367", "80.2664361119415", "73.53162522557164", "334.3271698971151",
         "4.60184774356845", "1.58611", "MBA"]
SEDNA_LIKE = ["       (2012 TE324)", "N", "6.59", None, None, None, None, None, "6", "59800",
              ".1225108557976078", "46.42925664182879", "40.74116867659158", "5.54187842630369",
              "151.8363842474845", "300.4373959564091", "319.717504982727", "316.370366706833",
              "39.7624", "TNO"]


class DateNumbers(unittest.TestCase):
    def test_date_numbers_to_julian_days(self):
        cases = [(20021215.5, 2452624.0),      # 2002 December 15.5
                 (15821020.0, 2299165.5),      # 1582 October 20: Gregorian
                 (15821004.0, 2299159.5),      # 1582 October 4: Julian, the day before the reform
                 (20000101.5, 2451545.0),      # J2000.0
                 (19970329.6466, 2450537.1466)]
        for number, jd in cases:
            with self.subTest(number=number):
                self.assertAlmostEqual(elements.date_number_to_jd(number), jd, places=6)

    def test_calendar_round_trip(self):
        for jd in (2451545.0, 2459800.5, 2299160.5, 2450537.1466):
            y, m, d = elements.jd_to_calendar(jd)
            self.assertAlmostEqual(elements.calendar_to_jd(y, m, d), jd, places=6)


class Comets(unittest.TestCase):
    def test_hale_bopp_reads_back_as_published(self):
        line = elements.comet_line(elements.comet_from_mpc(HALE_BOPP))
        self.assertTrue(line.endswith("\r\n"))
        self.assertEqual(len(line), 124)
        got = elements.read_comet_line(line)
        self.assertEqual(got["name"], "C/1995 O1 (Hale-Bopp)")
        self.assertAlmostEqual(got["perihelion_jd"], 2450537.1466, places=4)
        want = {"q": 0.890662, "e": 0.994972, "peri": 130.4139, "node": 282.7613, "i": 89.2742,
                "h": -2.0, "k": 10.0}               # K = 2.5 G: MPC's G multiplies 2.5 log r
        for key, value in want.items():
            with self.subTest(field=key):
                self.assertAlmostEqual(got[key], value, places=6)

    def test_fields_sit_in_their_columns(self):
        line = elements.comet_line(elements.comet_from_mpc(HALLEY))
        self.assertEqual(line[0:40].rstrip(), "1P/Halley")
        self.assertEqual(line[40:45], " " * 5)
        self.assertEqual(line[45:59].strip(), "19860222.6950")
        self.assertEqual(float(line[60:70]), 0.59863)
        self.assertEqual(float(line[101:110]), 162.1946)
        self.assertEqual(float(line[117:122]), 15.0)

    def test_selection_skips_comet_like_asteroids_and_keeps_the_nearest(self):
        def comet(name, year, kind="C", h=10.0):
            return {"name": name, "year": year, "month": 1, "day": 1.0, "q": 1.0, "e": 0.5,
                    "peri": 0.0, "node": 0.0, "i": 0.0, "h": h, "k": 10.0, "type": kind}
        pool = [comet("A/2019 X1", 2025, "A"), comet("C/2000 A1", 2000), comet("C/2025 B1", 2025, h=12.0),
                comet("C/2025 B2", 2025, h=8.0), comet("C/2025 B2", 2025, h=8.0)]
        base, update = elements.select_comets(pool, elements.calendar_to_jd(2025, 1, 1))
        names = [c["name"] for c in base + update]
        self.assertNotIn("A/2019 X1", names)
        self.assertEqual(names.count("C/2025 B2"), 1)
        self.assertEqual(len(names), 3)


class Asteroids(unittest.TestCase):
    def test_ceres_reads_back_as_published(self):
        rec = elements.asteroid_from_sbdb(SBDB_FIELDS, CERES)
        got = elements.read_asteroid_line(elements.asteroid_line(rec))
        self.assertEqual(got["name"], "(1) Ceres")
        self.assertAlmostEqual(got["epoch_jd"], 2459800.5, places=4)    # MJD 59800
        want = {"e": 0.07863575691875528, "a": 2.766619044655007, "i": 10.58679512153367,
                "node": 80.2664361119415, "peri": 73.53162522557164, "M": 334.3271698971151,
                "h": 3.33, "g": 0.12}
        for key, value in want.items():
            with self.subTest(field=key):
                self.assertAlmostEqual(got[key], value, places=4)

    def test_missing_slope_defaults_and_unusable_rows_are_skipped(self):
        rec = elements.asteroid_from_sbdb(SBDB_FIELDS, SEDNA_LIKE)
        self.assertEqual(rec["g"], 0.15)
        self.assertEqual(rec["name"], "2012 TE324")
        got = elements.read_asteroid_line(elements.asteroid_line(rec))
        self.assertAlmostEqual(got["a"], 46.42925664182879, places=4)
        no_mean_anomaly = list(CERES)
        no_mean_anomaly[16] = None
        self.assertIsNone(elements.asteroid_from_sbdb(SBDB_FIELDS, no_mean_anomaly))

    def test_names(self):
        cases = [("     1 Ceres (A801 AA)", "(1) Ceres"), ("       (2012 TE324)", "2012 TE324"),
                 ("  12345 (1993 FX)", "(12345) 1993 FX"), ("136199 Eris (2003 UB313)", "(136199) Eris"),
                 ("  4015 Wilson-Harrington (1979 VA)", "(4015) Wilson-Harrington")]
        for source, ours in cases:
            with self.subTest(source=source):
                self.assertEqual(elements.asteroid_name(source), ours)
        self.assertEqual(elements.shorten_name("(123456) Aaaaaa Bbbbbbbb Cccccc"), "(123456) Aaaaaa")

    def test_large_orbits_keep_their_columns(self):
        rec = dict(elements.asteroid_from_sbdb(SBDB_FIELDS, CERES), a=506.0843, i=179.123456)
        got = elements.read_asteroid_line(elements.asteroid_line(rec))
        self.assertAlmostEqual(got["a"], 506.0843, places=3)
        self.assertAlmostEqual(got["i"], 179.1235, places=3)
        self.assertAlmostEqual(got["M"], 334.327170, places=5)


if __name__ == "__main__":
    unittest.main()
