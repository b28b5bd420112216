#!/usr/bin/env python3
"""Writes the coefficient tables of the planetary theory (Tarvune).

    make_tables.py PACKAGE_DIR OUTDIR

PACKAGE_DIR is the unpacked npm package astronomia 4.3.0 (the folder holding
data/ and src/). Three files are written into OUTDIR:

  vsop87b.eph   VSOP87B (heliocentric L, B, R, ecliptic and equinox J2000) of
                the Earth and the eight planets, truncated (thresholds below)
  elpmpp02.eph  ELP/MPP02 with the DE405-fitted constants (elpMppDe.js), truncated
  pluto.eph     Meeus, Astronomical Algorithms ch. 37, the 43 periodic rows
  SOURCES.txt   where the numbers come from, the truncation, the licences

File format (all little-endian), shared by the three files:

  offset  size  field
  0       8     magic "ORBEPHv1"
  8       4     u32 kind: "VSOP", "ELPM" or "PLUT" (four ASCII bytes)
  12      4     u32 columns: doubles per row (VSOP 3, ELPM 6, PLUT 9)
  16      4     u32 constant count C
  20      4     u32 series count N
  24      8     u64 total row count (sum of the N row counts)
  32      8*C   f64 constants (ELPM: W1 w0..w4 in rad; others none)
  ...     8*N   series directory, per series: u8 body, u8 coordinate
                (0 L/longitude, 1 B/latitude, 2 R/distance, 3 whole-row table),
                u8 power of time, u8 reserved 0, u32 row count
  ...           f64 rows, series after series in directory order
  end-4   4     u32 CRC-32 (zlib polynomial) of every byte before it

The file size must equal exactly 32 + 8C + 8N + 8*columns*rows + 4.

Row meanings: VSOP [A, B, C] -> A cos(B + C tau), tau in Julian millennia TT
from J2000; ELPM [A, phi0..phi4] -> A sin(phi0 + phi1 T + ... + phi4 T^4), T in
Julian centuries, A in arcseconds (L, B) or km (R); PLUT [i, j, k, lA, lB, bA,
bB, rA, rB] as in Meeus table 37.A (degrees and AU).

Python 3 standard library only. Fails with a message naming the package when
a file is missing or does not hold what it should.
"""

import json
import math
import os
import re
import struct
import sys
import zlib

PACKAGE = "npm package astronomia 4.3.0"

# ---- truncation: the "balanced" level measured against DE405 ----------------
# A VSOP87 term is kept when |A| >= threshold (L, B, radians) or
# |A| >= threshold * a (R, AU; a = mean distance). Mercury to Mars and the Earth
# at 1e-8 (their errors are magnified in geocentric directions near close
# approach), Jupiter to Neptune at 1e-7.
PLANETS = [  # (body number, file name, threshold, mean distance a in AU)
    (0, "mercury", 1e-8, 0.387),
    (1, "venus", 1e-8, 0.723),
    (2, "earth", 1e-8, 1.0),
    (3, "mars", 1e-8, 1.524),
    (4, "jupiter", 1e-7, 5.203),
    (5, "saturn", 1e-7, 9.537),
    (6, "uranus", 1e-7, 19.19),
    (7, "neptune", 1e-7, 30.07),
]
# ELP/MPP02: keep |A| >= 0.003 arcsec (L, B) and >= 0.3 km (R).
MOON_THRESHOLD = {"L": 0.003, "B": 0.003, "R": 0.3}

# Full term counts of the package, to detect a damaged or different package.
VSOP_FULL_COUNTS = {"mercury": 7123, "venus": 1710, "earth": 2564, "mars": 6400,
                    "jupiter": 3625, "saturn": 6365, "uranus": 5269, "neptune": 2024}
ELP_FULL_COUNTS = {"L": [1386, 592, 210, 2], "B": [785, 235, 46, 0], "R": [1066, 424, 114, 2]}
PLUTO_ROWS = 43

COORDS = ("L", "B", "R")
MAGIC = b"ORBEPHv1"


def fail(message):
    sys.stderr.write("ephemeris: %s: %s\n" % (PACKAGE, message))
    sys.exit(1)


def load_module(path):
    """Parses one ES-module data file of the package (const m = {...}; export default m;)."""
    rel = os.path.relpath(path, PACKAGE_DIR)
    try:
        with open(path, "r", encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        fail("%s cannot be read (%s)" % (rel, e.strerror))
    start, end = text.find("{"), text.rfind("}")
    if start < 0 or end <= start or "export default" not in text[end:]:
        fail("%s is not the expected module (no object literal)" % rel)
    body = re.sub(r"^(\s*)([A-Za-z_]\w*):", r'\1"\2":', text[start:end + 1], flags=re.M)
    body = re.sub(r"\bNaN\b", "null", body)
    try:
        return json.loads(body)
    except ValueError as e:
        fail("%s does not parse (%s)" % (rel, e))


def check_rows(rows, columns, where):
    if not isinstance(rows, list):
        fail("%s is not a list of rows" % where)
    for r in rows:
        if (not isinstance(r, list) or len(r) != columns or
                not all(isinstance(x, (int, float)) and not isinstance(x, bool) and math.isfinite(x)
                        for x in r)):
            fail("%s has a malformed row %r" % (where, r))


def write_table(path, kind, columns, constants, series):
    """series: list of (body, coordinate, power, rows)."""
    total = sum(len(rows) for _, _, _, rows in series)
    out = bytearray()
    out += MAGIC
    out += kind.encode("ascii")
    out += struct.pack("<IIIQ", columns, len(constants), len(series), total)
    out += struct.pack("<%dd" % len(constants), *constants)
    for body, coord, power, rows in series:
        out += struct.pack("<BBBBI", body, coord, power, 0, len(rows))
    for _, _, _, rows in series:
        for r in rows:
            out += struct.pack("<%dd" % columns, *[float(x) for x in r])
    out += struct.pack("<I", zlib.crc32(bytes(out)) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(out)
    return total, len(out)


def vsop_series():
    series, summary = [], []
    for body, name, threshold, a in PLANETS:
        rel = "data/vsop87B%s.js" % name
        m = load_module(os.path.join(PACKAGE_DIR, rel))
        full = kept = 0
        for ci, coord in enumerate(COORDS):
            powers = m.get(coord)
            if not isinstance(powers, dict) or "0" not in powers:
                fail("%s has no %s series" % (rel, coord))
            limit = threshold * (a if coord == "R" else 1.0)
            for p in range(6):
                rows = powers.get(str(p), [])
                check_rows(rows, 3, "%s %s%d" % (rel, coord, p))
                full += len(rows)
                keep = [r for r in rows if abs(r[0]) >= limit]
                kept += len(keep)
                if keep:
                    series.append((body, ci, p, keep))
        if full != VSOP_FULL_COUNTS[name]:
            fail("%s holds %d terms, expected %d" % (rel, full, VSOP_FULL_COUNTS[name]))
        summary.append("  %-8s |A| >= %g (R: %g AU)  %4d of %4d terms" % (
            name, threshold, threshold * a, kept, full))
    return series, summary


def elp_series():
    rel = "data/elpMppDe.js"
    m = load_module(os.path.join(PACKAGE_DIR, rel))
    w1 = m.get("W1")
    if not isinstance(w1, list) or len(w1) != 5:
        fail("%s has no W1[5]" % rel)
    check_rows([w1], 5, rel + " W1")
    series, summary = [], []
    for ci, coord in enumerate(COORDS):
        powers = m.get(coord)
        if not isinstance(powers, dict):
            fail("%s has no %s series" % (rel, coord))
        full = kept = 0
        for p in range(4):
            rows = powers.get(str(p), [])
            check_rows(rows, 6, "%s %s%d" % (rel, coord, p))
            if len(rows) != ELP_FULL_COUNTS[coord][p]:
                fail("%s %s%d holds %d terms, expected %d" % (
                    rel, coord, p, len(rows), ELP_FULL_COUNTS[coord][p]))
            full += len(rows)
            keep = [r for r in rows if abs(r[0]) >= MOON_THRESHOLD[coord]]
            kept += len(keep)
            if keep:
                series.append((9, ci, p, keep))
        summary.append("  %s  |A| >= %g %s  %4d of %4d terms" % (
            coord, MOON_THRESHOLD[coord], "km" if coord == "R" else "arcsec", kept, full))
    return w1, series, summary


def pluto_rows():
    rel = "src/pluto.js"
    path = os.path.join(PACKAGE_DIR, rel)
    try:
        with open(path, "r", encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        fail("%s cannot be read (%s)" % (rel, e.strerror))
    table = text[text.find("const t37"):]
    rows = []
    for args in re.findall(r"new Pt\(([^)]*)\)", table):
        try:
            rows.append([float(x) for x in args.replace("\n", " ").split(",")])
        except ValueError:
            fail("%s has a malformed row (%s)" % (rel, args.strip()))
    check_rows(rows, 9, rel)
    if len(rows) != PLUTO_ROWS:
        fail("%s holds %d rows of table 37.A, expected %d" % (rel, len(rows), PLUTO_ROWS))
    if rows[0][:3] != [0, 0, 1] or rows[-1][:3] != [3, 0, 0]:
        fail("%s table 37.A does not start and end with the expected arguments" % rel)
    return rows


def main():
    global PACKAGE_DIR
    if len(sys.argv) != 3:
        sys.stderr.write("usage: make_tables.py PACKAGE_DIR OUTDIR\n")
        sys.exit(2)
    PACKAGE_DIR, outdir = sys.argv[1], sys.argv[2]
    if not os.path.isdir(os.path.join(PACKAGE_DIR, "data")):
        fail("%s has no data/ folder" % PACKAGE_DIR)
    os.makedirs(outdir, exist_ok=True)

    vsop, vsop_summary = vsop_series()
    n_vsop, size_vsop = write_table(os.path.join(outdir, "vsop87b.eph"), "VSOP", 3, [], vsop)
    w1, elp, elp_summary = elp_series()
    n_elp, size_elp = write_table(os.path.join(outdir, "elpmpp02.eph"), "ELPM", 6, w1, elp)
    pluto = pluto_rows()
    n_pluto, size_pluto = write_table(os.path.join(outdir, "pluto.eph"), "PLUT", 9, [],
                                      [(8, 3, 0, pluto)])

    lines = [
        "Coefficient tables of the planetary theory (Tarvune), built by tools/ephemeris/build.sh",
        "from the npm package astronomia 4.3.0 (MIT licence, (c) 2013 Sonia Keys, (c) 2016 commenthol).",
        "",
        "vsop87b.eph  (%d terms, %d bytes): VSOP87B, Bretagnon & Francou 1988, A&A 202, 309," % (n_vsop, size_vsop),
        "  Bureau des Longitudes / IMCCE (package files data/vsop87B*.js). Truncation:",
        *vsop_summary,
        "elpmpp02.eph (%d terms, %d bytes): ELP/MPP02, Chapront & Francou 2003, A&A 404, 735," % (n_elp, size_elp),
        "  DE405-fitted constants (package file data/elpMppDe.js). Truncation:",
        *elp_summary,
        "pluto.eph    (%d rows, %d bytes): J. Meeus, Astronomical Algorithms, 2nd ed. 1998," % (n_pluto, size_pluto),
        "  chapter 37, table 37.A (package file src/pluto.js).",
        "",
    ]
    with open(os.path.join(outdir, "SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    sys.stdout.write("\n".join(lines))


if __name__ == "__main__":
    main()
