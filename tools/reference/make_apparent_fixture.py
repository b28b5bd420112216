#!/usr/bin/python3
"""Writes tests/core/fixtures/apparent_fixture.inc, the reference apparent
places of the core tests (tests/core/apparent_test.cpp), from Debian's
python3-skyfield with JPL DE405 and python3-ephem (PyEphem).

Run by hand, and commit the output (the tests never run skyfield):
    apt-get install casacore-data-jpl-de405 python3-casacore python3-skyfield python3-ephem
    (make a DE405 kernel, de405.bsp, for skyfield from casacore-data-jpl-de405)
    /usr/bin/python3 tools/reference/make_apparent_fixture.py de405.bsp KSTARS_STARS_DAT \\
        > tests/core/fixtures/apparent_fixture.inc

KSTARS_STARS_DAT is usr/share/kstars/stars.dat of kstars-data (Hipparcos
places at J2000, epoch 2000.0, proper motions mu_alpha cos delta and mu_delta
in mas/yr, parallaxes in mas). Instants are Universal Time (UT1), as the
program's clock; places are geocentric, on the true equator and equinox of
date (skyfield's apparent().radec(epoch='date'): light time, deflection,
aberration, IAU 2006 precession, IAU 2000A nutation).
"""

import math
import sys

import ephem
from skyfield.api import Star, load, wgs84
from skyfield.magnitudelib import planetary_magnitude

STARS = ["alp CMa", "alp Boo", "alp1Cen", "alp UMi", "mu  Cas", "sig Oct", "eps Ind"]
# Stars without a name in stars.dat, by their proper motion fields.
UNNAMED = {"61 Cyg A": "+004155.1+003258.9", "Groombridge 1830": "+004003.7-005813.0"}
STAR_DATES = [2442413.5, 2451545.0, 2461218.25, 2472014.5]  # 1975.0, 2000.0, 2026.5, 2055.6

# The Moon on seven dates, the Sun and the planets on three.
# (the dates up to 2026, where Delta T is measured: the Moon moves 0.5" a
# second, and the two programs' Delta T of the future differ by seconds.)
MOON_DATES = [2443000.3, 2448000.7, 2451545.0, 2455000.9, 2457000.4, 2460000.1, 2461218.8]
PLANET_DATES = [2447000.5, 2460700.25, 2468000.75]
BODIES = [(0, "mercury barycenter"), (1, "venus barycenter"), (2, "sun"), (3, "mars barycenter"),
          (4, "jupiter barycenter"), (5, "saturn barycenter"), (6, "uranus barycenter"),
          (7, "neptune barycenter")]


def hms(text):
    return (int(text[0:2]) + int(text[2:4]) / 60.0 + float(text[4:9]) / 3600.0) * 15.0


def dms(text):
    d = int(text[1:3]) + int(text[3:5]) / 60.0 + float(text[5:9]) / 3600.0
    return -d if text[0] == "-" else d


def read_stars(path):
    found = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or len(line) < 58:
                continue
            name = None
            for n in STARS:
                if ", " + n + "," in line or line.rstrip().endswith(", " + n):
                    name = n
            for n, motion in UNNAMED.items():
                if line[20:38] == motion:
                    name = n
            if name is None or name in found:
                continue
            found[name] = (hms(line[0:9]), dms(line[10:19]), float(line[20:29]),
                           float(line[29:38]), float(line[38:45]))
    missing = [n for n in STARS + list(UNNAMED) if n not in found]
    if missing:
        sys.exit("stars.dat lacks %s" % missing)
    return found


def main():
    ts = load.timescale(builtin=True)
    eph = load(sys.argv[1])
    earth = eph["earth"]
    stars = read_stars(sys.argv[2])
    out = sys.stdout
    out.write("// Written by tools/reference/make_apparent_fixture.py (skyfield %s, JPL DE405,\n"
              "// kstars-data's Hipparcos stars, PyEphem %s); do not edit.\n"
              % (__import__("skyfield").__version__, ephem.__version__))

    out.write("// Stars: name, J2000 RA and Dec (deg), pmRA cos Dec, pmDec (mas/yr), parallax\n"
              "// (mas), JD (UT), apparent RA and Dec of date (deg).\n"
              "#ifdef APPARENT_STAR\n")
    for name in STARS + list(UNNAMED):
        ra, dec, pmra, pmdec, plx = stars[name]
        star = Star(ra_hours=ra / 15.0, dec_degrees=dec, ra_mas_per_year=pmra,
                    dec_mas_per_year=pmdec, parallax_mas=plx)
        for jd in STAR_DATES:
            t = ts.ut1_jd(jd)
            a, d, _ = earth.at(t).observe(star).apparent().radec(epoch="date")
            out.write('APPARENT_STAR("%s", %.7f, %.7f, %.1f, %.1f, %.1f, %.4f, %.8f, %.8f)\n'
                      % (name.strip(), ra, dec, pmra, pmdec, plx, jd, a._degrees, d.degrees))
    out.write("#endif\n")

    out.write("// Bodies: body number, JD (UT), geocentric apparent RA and Dec of date (deg).\n"
              "#ifdef APPARENT_BODY\n")
    rows = [(9, "moon", jd) for jd in MOON_DATES]
    rows += [(n, name, jd) for n, name in BODIES for jd in PLANET_DATES]
    for number, name, jd in rows:
        t = ts.ut1_jd(jd)
        a, d, _ = earth.at(t).observe(eph[name]).apparent().radec(epoch="date")
        out.write("APPARENT_BODY(%d, %.4f, %.8f, %.8f)\n" % (number, jd, a._degrees, d.degrees))
    out.write("#endif\n")

    # The setting Sun over Paris (48.85 N, 2.35 E), 2024 March 20, every minute
    # from 17:46 to 18:05 UT, refracted for 10 C and 1013 hPa (skyfield stops
    # refracting below an apparent -1 degree, reached at 18:06).
    out.write("// The Sun over Paris: JD (UT), refracted altitude (deg) for 10 C, 1013 hPa.\n"
              "#ifdef SUN_ALTITUDE\n")
    paris = earth + wgs84.latlon(48.85, 2.35)
    for k in range(20):
        t = ts.ut1(2024, 3, 20, 17, 46 + k)
        alt, _, _ = paris.at(t).observe(eph["sun"]).apparent().altaz(temperature_C=10.0,
                                                                      pressure_mbar=1013.0)
        out.write("SUN_ALTITUDE(%.8f, %.6f)\n" % (t.ut1, alt.degrees))
    out.write("#endif\n")

    # The total lunar eclipse of 2018 July 27: the Moon's geocentric distance
    # from the shadow's axis (the point opposite the Sun) at greatest eclipse
    # (20:22 UT), an hour before the umbral phase (17:24) and at its start.
    out.write("// The eclipsed Moon: JD (UT), geocentric distance from the shadow's axis (deg).\n"
              "#ifdef MOON_SHADOW\n")
    for hour, minute in [(20, 22), (17, 24), (18, 24)]:
        t = ts.ut1(2018, 7, 27, hour, minute)
        e = earth.at(t)
        moon = e.observe(eph["moon"]).apparent()
        sun = e.observe(eph["sun"]).apparent()
        distance = 180.0 - moon.separation_from(sun).degrees
        out.write("MOON_SHADOW(%.8f, %.5f)\n" % (t.ut1, distance))
    out.write("#endif\n")

    out.write("// Saturn: JD (UT), visual magnitude (Mallama & Hilton 2018, rings included).\n"
              "#ifdef SATURN_MAGNITUDE\n")
    for jd in [2460939.5, 2458680.5, 2463500.5, 2466000.5]:
        t = ts.ut1_jd(jd)
        m = planetary_magnitude(earth.at(t).observe(eph["saturn barycenter"]))
        out.write("SATURN_MAGNITUDE(%.4f, %.4f)\n" % (jd, float(m)))
    out.write("#endif\n")

    # PyEphem's H, G magnitudes of two asteroids on elements of their own
    # (values near the 2025 osculating ones): the distances and the phase angle
    # come out beside the magnitude, so the test needs no orbit.
    out.write("// Asteroids: H, G, r, delta (AU), phase angle (deg), PyEphem magnitude.\n"
              "#ifdef ASTEROID_MAGNITUDE\n")
    bodies = [
        "Vesta,e,7.1439,103.7022,151.5359,2.361535,0.2716,0.089885,45.0,03/31.0/2025,2000,H3.25,0.32",
        "Juno,e,12.9863,169.8218,247.8880,2.668600,0.2259,0.256120,210.0,03/31.0/2025,2000,H5.20,0.25",
    ]
    for line in bodies:
        b = ephem.readdb(line)
        for date in ["2025/5/1", "2025/9/1", "2026/1/15", "2026/6/1"]:
            b.compute(date)
            r, delta = b.sun_distance, b.earth_distance
            big_r = ephem.Sun(date).earth_distance
            cos_beta = (r * r + delta * delta - big_r * big_r) / (2 * r * delta)
            beta = math.degrees(math.acos(max(-1.0, min(1.0, cos_beta))))
            h, g = b._H, b._G
            out.write("ASTEROID_MAGNITUDE(%.2f, %.2f, %.8f, %.8f, %.6f, %.4f)\n"
                      % (h, g, r, delta, beta, b.mag))
    out.write("#endif\n")


main()
