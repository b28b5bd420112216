"""Comet and asteroid element lists: cometes.dat, cometes2.dat, asteroides.dat,
asteroides2.dat, fixed-column text lines the program's loaders read.

Comets come from the Minor Planet Center list shipped by KStars (JSON), the
asteroids from the JPL Small-Body Database answer shipped by KStars."""

import gzip
import json
import math
import os
import re
import unicodedata

from misc_common import SourceError, package_label, source_file

COMET_CAPACITY = 400          # the comet list of the program
COMET_BASE_COUNT = 300        # cometes.dat; the rest of the selection goes to cometes2.dat
BRIGHT_ASTEROIDS = 150        # asteroides.dat
UNUSUAL_ASTEROIDS = 250       # asteroides2.dat (400 in all)

# Comets worth keeping whatever the build date: the great and the returning ones.
NOTABLE_COMETS = ("1P/Halley", "C/1995 O1 (Hale-Bopp)", "2P/Encke", "109P/Swift-Tuttle",
                  "55P/Tempel-Tuttle", "C/1996 B2 (Hyakutake)", "C/2020 F3 (NEOWISE)",
                  "67P/Churyumov-Gerasimenko", "12P/Pons-Brooks", "21P/Giacobini-Zinner",
                  "46P/Wirtanen", "C/2022 E3 (ZTF)", "C/2023 A3 (Tsuchinshan-ATLAS)")


def ascii_text(text):
    """The program's texts are single-byte: fold accents and drop the rest."""
    text = text.replace("\u02bb", "'").replace("\u2019", "'").replace("\u00df", "ss")
    folded = unicodedata.normalize("NFKD", text)
    return "".join(c for c in folded if ord(c) < 128 and not unicodedata.combining(c)).strip()


# ------------------------------------------------------------ date numbers

def calendar_to_jd(year, month, day):
    """Julian day of a calendar date with a day fraction (Gregorian from
    1582 October 15, Julian before)."""
    if month <= 2:
        year, month = year - 1, month + 12
    b = 0
    if (year, month, day) >= (1582, 10, 15):
        a = int(year / 100)
        b = 2 - a + int(a / 4)
    return int(365.25 * year) + int(30.6001 * (month + 1)) + day + 1720994.5 + b


def date_number_to_jd(x):
    """yyyymmdd.dddd -> Julian day, as the element loaders decode it."""
    year = int(x / 10000)
    rest = x - year * 10000
    month = int(rest / 100)
    day = rest - month * 100
    return calendar_to_jd(year, month, day)


def jd_to_calendar(jd):
    """Julian day -> (year, month, day with fraction), Meeus chapter 7."""
    z = int(jd + 0.5)
    f = jd + 0.5 - z
    a = z
    if z >= 2299161:
        alpha = int((z - 1867216.25) / 36524.25)
        a = z + 1 + alpha - int(alpha / 4)
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    day = b - d - int(30.6001 * e) + f
    month = e - 1 if e < 14 else e - 13
    year = c - 4716 if month > 2 else c - 4715
    return year, month, day


def date_number(year, month, day):
    return year * 10000 + month * 100 + day


def fixed(value, width, max_decimals):
    """value right-aligned in width characters with as many decimals as fit."""
    for d in range(max_decimals, -1, -1):
        s = f"{value:{width}.{d}f}"
        if len(s) <= width:
            return s
    raise ValueError(f"{value} does not fit in {width} characters")


def to_float(field):
    """Plain text-to-real conversion of a field: the longest numeric prefix."""
    m = re.match(r"\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", field)
    return float(m.group(0)) if m else 0.0


# ------------------------------------------------------------ comets

def comet_line(c):
    """One comet as the 122 columns of the comet lists (CR LF ended).

    c: dict with name, year, month, day (perihelion, day with fraction), q, e,
    peri, node, i (degrees), h, k (m = H + 5 log delta + K log r)."""
    name = ascii_text(c["name"])[:39]
    t = date_number(c["year"], c["month"], c["day"])
    line = (name.ljust(40) + " " * 5 + fixed(t, 14, 4) + " " + fixed(c["q"], 10, 6)
            + " " + fixed(c["e"], 9, 6) + " " + fixed(c["peri"], 9, 4)
            + " " + fixed(c["node"], 9, 4) + " " + fixed(c["i"], 9, 4)
            + " " + fixed(c["h"], 5, 1) + " " + fixed(c["k"], 5, 1))
    assert len(line) == 122, line
    return line + "\r\n"


def read_comet_line(line):
    """The comet loader's view of one line: the fields by character position."""
    f = lambda a, b: to_float(line[a:b + 1])
    return {"name": line[0:40].rstrip(" ")[:39], "perihelion_jd": date_number_to_jd(f(45, 58)),
            "q": f(60, 69), "e": f(71, 79), "peri": f(81, 89), "node": f(91, 99),
            "i": f(101, 109), "h": f(111, 115), "k": f(117, 121)}


def comet_from_mpc(rec):
    """A KStars/MPC comet record -> our comet fields. MPC's G is the n of
    2.5 n log10(r); our slope K multiplies log10(r) directly, so K = 2.5 G."""
    return {"name": rec["Designation_and_name"].strip(), "year": int(rec["Year_of_perihelion"]),
            "month": int(rec["Month_of_perihelion"]), "day": float(rec["Day_of_perihelion"]),
            "q": float(rec["Perihelion_dist"]), "e": float(rec["e"]), "peri": float(rec["Peri"]),
            "node": float(rec["Node"]), "i": float(rec["i"]), "h": float(rec["H"]),
            "k": 2.5 * float(rec["G"]), "type": rec.get("Orbit_type", "")}


def select_comets(comets, build_jd):
    """Base list and update list. Asteroids on comet-like orbits (type A) are
    left out; the notable comets go first, then those whose perihelion lies
    nearest the build date, brighter first on ties."""
    pool = [c for c in comets if c["type"] != "A"]
    seen, unique = set(), []
    for c in pool:                      # one entry per designation
        if ascii_text(c["name"]) not in seen:
            seen.add(ascii_text(c["name"]))
            unique.append(c)
    notable = [c for c in unique if c["name"] in NOTABLE_COMETS]
    rest = [c for c in unique if c["name"] not in NOTABLE_COMETS]
    rest.sort(key=lambda c: (abs(calendar_to_jd(c["year"], c["month"], c["day"]) - build_jd), c["h"]))
    chosen = (notable + rest)[:COMET_CAPACITY]
    base, update = chosen[:COMET_BASE_COUNT], chosen[COMET_BASE_COUNT:]
    by_time = lambda c: calendar_to_jd(c["year"], c["month"], c["day"])
    return sorted(base, key=by_time), sorted(update, key=by_time)


# ------------------------------------------------------------ asteroids

def asteroid_name(full_name):
    """SBDB full_name -> our name: '(1) Ceres', '(12345) 1993 FX' or '2012 TE324'."""
    s = ascii_text(full_name)
    m = re.match(r"^(\d+)\s*(.*?)\s*(?:\((.+)\))?$", s)
    if m:
        number, name, prov = m.groups()
        return f"({number}) {name or prov or ''}".strip()
    m = re.match(r"^\((.+)\)$", s)
    return m.group(1) if m else s


def shorten_name(name, limit=23):
    """Names longer than the field lose whole words from the end."""
    if len(name) <= limit:
        return name
    words = name.split(" ")
    while len(words) > 1 and len(" ".join(words)) > limit:
        words.pop()
    return " ".join(words)[:limit]


def asteroid_line(a):
    """One asteroid line: name, '|', then epoch (14), e (10), a (8), i (8),
    node (9), argument of perihelion (9), 7 ignored characters, mean anomaly
    (10), H (5), G (5); single separators elsewhere; CR LF ended."""
    y, m, d = jd_to_calendar(a["epoch_jd"])
    line = (shorten_name(a["name"]).ljust(23) + "|" + fixed(date_number(y, m, d), 14, 4)
            + " " + fixed(a["e"], 10, 8) + " " + fixed(a["a"], 8, 5) + " " + fixed(a["i"], 8, 5)
            + " " + fixed(a["node"], 9, 5) + " " + fixed(a["peri"], 9, 5) + " " * 7
            + fixed(a["M"], 10, 6) + " " + fixed(a["h"], 5, 2) + " " + fixed(a["g"], 5, 2))
    return line + "\r\n"


def read_asteroid_line(line):
    """The asteroid loader's view of a line (leading spaces skipped, name up to
    '|', then the fixed-width fields)."""
    s = line.lstrip(" ")
    bar = s.index("|")
    name = s[:bar].rstrip(" ")[:23]
    widths = [("epoch", 14), ("e", 10), ("a", 8), ("i", 8), ("node", 9), ("peri", 9),
              ("M", 10), ("h", 5), ("g", 5)]
    pos, out = bar + 1, {"name": name}
    for key, w in widths:
        text = s[pos:pos + w]
        if key == "epoch":
            out["epoch_jd"] = date_number_to_jd(to_float(text.replace(" ", "")))
        else:
            out[key] = to_float(text)
        pos += w + (7 if key == "peri" else 1)
    return out


def asteroid_from_sbdb(fields, row):
    """One SBDB row (all text or null) -> our fields, or None when unusable."""
    r = dict(zip(fields, row))
    try:
        rec = {"name": asteroid_name(r["full_name"]), "e": float(r["e"]), "a": float(r["a"]),
               "i": float(r["i"]), "node": float(r["om"]), "peri": float(r["w"]),
               "M": float(r["ma"]), "h": float(r["H"]),
               "g": float(r["G"]) if r["G"] not in (None, "") else 0.15,
               "epoch_jd": float(r["epoch_mjd"]) + 2400000.5, "class": r["class"] or ""}
    except (TypeError, ValueError):
        return None
    rec["numbered"] = rec["name"].startswith("(")
    return rec


def select_asteroids(rows):
    """Bright list: the numbered main-belt, Mars-crosser and Trojan objects with
    the smallest H. Unusual list: Amors, Mars-crossers and Centaurs, topped up
    with the brightest trans-Neptunian objects."""
    bright_classes = {"MBA", "OMB", "IMB", "MCA", "TJN", "AST"}
    bright = sorted((r for r in rows if r["numbered"] and r["class"] in bright_classes),
                    key=lambda r: (r["h"], r["name"]))[:BRIGHT_ASTEROIDS]
    taken = {r["name"] for r in bright}
    unusual = sorted((r for r in rows if r["class"] in {"AMO", "MCA", "CEN"} and r["name"] not in taken),
                     key=lambda r: (r["h"], r["name"]))[:UNUSUAL_ASTEROIDS]
    taken |= {r["name"] for r in unusual}
    if len(unusual) < UNUSUAL_ASTEROIDS:
        tnos = sorted((r for r in rows if r["class"] == "TNO" and r["name"] not in taken),
                      key=lambda r: (r["h"], r["name"]))
        unusual += tnos[:UNUSUAL_ASTEROIDS - len(unusual)]
    return bright, unusual


# ------------------------------------------------------------ build

def load_comets():
    path = source_file("kstars-data", "usr/share/kstars/cometels.json.gz")
    try:
        with gzip.open(path, "rt", encoding="utf-8") as f:
            records = json.load(f)
        return [comet_from_mpc(r) for r in records]
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise SourceError(package_label("kstars-data"), f"cometels.json.gz unreadable: {e}") from None


def load_asteroids():
    path = source_file("kstars-data", "usr/share/kstars/asteroids.dat")
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        fields, data = doc["fields"], doc["data"]
    except (OSError, ValueError, KeyError) as e:
        raise SourceError(package_label("kstars-data"), f"asteroids.dat unreadable: {e}") from None
    rows = [asteroid_from_sbdb(fields, row) for row in data]
    return [r for r in rows if r is not None]


def build(out, build_jd):
    base, update = select_comets(load_comets(), build_jd)
    bright, unusual = select_asteroids(load_asteroids())
    if len(base) < 100 or len(bright) < BRIGHT_ASTEROIDS:
        raise SourceError(package_label("kstars-data"), "too few comets or asteroids decoded")
    for name, items, fmt in (("cometes.dat", base, comet_line), ("cometes2.dat", update, comet_line),
                             ("asteroides.dat", bright, asteroid_line),
                             ("asteroides2.dat", unusual, asteroid_line)):
        with open(os.path.join(out, name), "w", encoding="ascii", newline="") as f:
            f.write("".join(fmt(x) for x in items))
    return {"comets (base)": len(base), "comets (update)": len(update),
            "bright asteroids": len(bright), "unusual asteroids": len(unusual)}
