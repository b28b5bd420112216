"""The 50 zones of the bright-star and deep-sky files.

The program takes a zone's centre as the middle of its members' bounding box
in right ascension and declination, and skips the whole zone when that centre
is more than 15 degrees below the horizon. A member farther than 15 degrees
from its zone centre can therefore be skipped while it is above the horizon,
and a zone holding members on both sides of 0 h would get a centre near 12 h.

Rectangular zones (bands of declination cut into slices of right ascension)
cannot bring the farthest member closer than about 21.4 degrees with 50
zones: the corners of a rectangle are far from its middle. Zones grown around
50 seed points are closer to hexagons. A position belongs to the nearest seed
among those whose right ascension differs from its own by at most 90 degrees,
counted without going through 0 h. That condition keeps every zone on one
side of 0 h and no wider than 180 degrees in right ascension (the zones around
the poles would otherwise wrap round the pole, and their bounding box with
them). The seeds were placed by a minimax search on the bright stars and the
deep-sky objects themselves, so that the farthest member of any zone lies
19.7 degrees from the centre the program computes (the validator measures it).
"""

import math

NZONES = 50

# (right ascension, declination) of the seeds in degrees; zone n is seed n - 1.
SEEDS = [
    (19.72, 70.41), (87.67, 72.04), (193.71, 74.39), (299.41, 71.23), (1.70, 41.92),
    (85.56, 44.43), (130.81, 53.30), (153.21, 30.97), (196.67, 46.93), (252.11, 55.02),
    (293.88, 31.13), (320.69, 38.24), (354.14, 44.53), (17.33, 8.90), (45.79, 29.95),
    (75.37, 10.20), (111.03, 26.82), (128.05, 1.25), (167.51, 0.40), (191.70, 26.34),
    (201.96, 6.11), (225.09, 27.28), (256.06, 18.95), (319.15, 9.09), (352.67, 15.91),
    (1.68, -18.07), (29.84, -23.84), (43.20, -0.33), (73.62, -20.55), (103.46, -6.48),
    (109.23, -26.08), (181.12, -16.30), (238.53, -2.49), (259.16, -29.27), (274.40, -8.71),
    (299.22, -1.13), (312.03, -27.38), (347.00, -14.62), (14.23, -45.90), (72.60, -41.65),
    (143.55, -33.33), (181.79, -51.58), (212.36, -32.14), (289.73, -35.43), (350.65, -39.13),
    (36.75, -71.17), (118.54, -60.71), (207.72, -77.90), (243.52, -60.45), (325.89, -70.74),
]
assert len(SEEDS) == NZONES

# Largest right-ascension difference between a position and its seed.
RA_REACH = 90.0


def _unit(ra, dec):
    r, d = math.radians(ra), math.radians(dec)
    return (math.cos(d) * math.cos(r), math.cos(d) * math.sin(r), math.sin(d))


_SEED_VECTORS = [_unit(ra, dec) for ra, dec in SEEDS]


def zone_of(ra, dec):
    """Zone 1..50 of a position in degrees (J2000)."""
    ra %= 360.0
    x, y, z = _unit(ra, dec)
    best = None
    best_dot = -2.0
    for k, ((sra, _sdec), (sx, sy, sz)) in enumerate(zip(SEEDS, _SEED_VECTORS)):
        if abs(ra - sra) > RA_REACH:
            continue
        d = x * sx + y * sy + z * sz
        if d > best_dot:
            best, best_dot = k, d
    return best + 1
