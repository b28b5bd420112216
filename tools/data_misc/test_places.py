"""Places file records: the byte layout, the loader's reading, names that
survive the loader, and a selection spread over the world."""

import os
import sys
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import places  # noqa: E402


def place(name, lon, west, lat, north, alt=0):
    return {"name": name, "lon": lon, "west": west, "lat": lat, "north": north, "alt": alt}


def city(name, country, lat, lon, province=""):
    return {"name": name, "plain": name, "country": country, "province": province,
            "latdeg": lat, "londeg": lon}


class Records(unittest.TestCase):
    def test_paris_bytes(self):
        rec = places.place_record(place("Paris", (2, 20, 55), False, (48, 51, 12), True, 36))
        self.assertEqual(len(rec), 76)
        fields = [(0, 20, b"Paris" + b"\0" * 15), (20, 5, b"-2\0\0\0"), (25, 3, b"20\0"),
                  (28, 3, b" 55"), (31, 4, b" 48\0"), (35, 2, b"51"), (37, 3, b" 12"),
                  (40, 6, b" 36\0\0\0"), (46, 30, b"0." + b"\0" * 28)]
        for offset, size, want in fields:
            with self.subTest(offset=offset):
                self.assertEqual(rec[offset:offset + size], want)

    def test_file_reads_back(self):
        table = [place("Paris", (2, 20, 55), False, (48, 51, 12), True, 36),
                 place("La Silla Obs", (70, 43, 53), True, (29, 15, 40), False, 2400),
                 place("Dead Sea", (35, 30, 0), False, (31, 30, 0), True, -430),
                 place("Greenwich West", (0, 0, 5), True, (0, 0, 30), False, 0)]
        data = b"1.1" + b"".join(places.place_record(p) for p in table)
        self.assertEqual(places.read_places(data), table)

    def test_version_1_0_file_has_no_seconds(self):
        rec = b"Quito".ljust(20, b"\0") + b" 78\0\0" + b"30\0" + b"-0\0\0" + b"13" + b" 2850\0"
        self.assertEqual(places.read_places(rec * 2),
                         [place("Quito", (78, 30, 0), True, (0, 13, 0), False, 2850)] * 2)

    def test_loader_strips_trailing_bytes_below_A(self):
        cases = [(b"Paris 2", "Paris"), (b"Obs. (2)", "Obs"), (b"Bogot\xe1", "Bogot"),
                 (b"Ulm", "Ulm"), (b"St. John's", "St. John's")]
        for raw, name in cases:
            with self.subTest(raw=raw):
                self.assertEqual(places.reader_name(raw.ljust(20, b"\0")), name)


class Names(unittest.TestCase):
    def test_long_and_foreign_names_fit_and_survive_the_loader(self):
        cases = [("Meudon (observatory)", "Meudon Obs"), ("S\u00e3o Paulo", "Sao Paulo"),
                 ("Observatoire de Haute Provence", "Obs Haute Provence"),
                 ("Pic du Midi (observatory)", "Pic du Midi Obs"),
                 ("Big Cypress National Preserve (Ochopee) IDS", "Big Cypress NPres"),
                 ("Head-Smashed-In Buffalo Jump", "Head-Smashed-In")]
        for source, want in cases:
            with self.subTest(source=source):
                got = places.fit_name(source)
                self.assertEqual(got, want)
                self.assertEqual(places.reader_name(got.encode("ascii").ljust(20, b"\0")), got)

    def test_angle_text(self):
        cases = [(" 48\u00b0 51' 00\"", (False, 48, 51, 0)), ("-121\u00b0 17' 00\"", (True, 121, 17, 0)),
                 ("-0\u00b0 07' 39\"", (True, 0, 7, 39)), ("47.8339", (False, 47, 50, 2))]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(places.parse_dms(text), want)

    def test_duplicates_get_their_state_or_country(self):
        chosen = [city("Paris", "France", 48.85, 2.33), city("Paris", "USA", 39.6, -87.7, "Illinois"),
                  city("Paris", "Kiribati", 1.97, -157.45, "Christmas Island"),
                  city("PARIS", "Canada", 43.2, -80.4, "Ontario")]
        places.disambiguate(chosen)
        self.assertEqual([c["name"] for c in chosen], ["Paris", "Paris IL", "Paris Kiribati", "PARIS ON"])


class Selection(unittest.TestCase):
    def test_one_per_country_then_the_most_isolated(self):
        cluster = [city(f"Town{k}", "Land", 50.0 + 0.01 * k, 8.0, "") for k in range(20)]
        remote = [city("Faraway", "Land", -40.0, 170.0), city("Midway", "Land", 10.0, 80.0)]
        capital = [city("Capitol", "Other", 0.0, 0.0)]
        with mock.patch.object(places, "CAPACITY", 5), \
                mock.patch.dict(places.CAPITALS, {"Other": ["Capitol"]}):
            chosen = places.select_places(cluster + remote + capital)
        names = [c["name"] for c in chosen]
        self.assertEqual(names[:2], ["Town0", "Capitol"])
        self.assertEqual(set(names[2:4]), {"Faraway", "Midway"})
        self.assertEqual(len(names), 5)


if __name__ == "__main__":
    unittest.main()
