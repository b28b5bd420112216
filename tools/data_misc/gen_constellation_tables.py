#!/usr/bin/env python3
"""Writes src/catalogs/generated/constellation_tables.{h,cpp}: the sky furniture
built into the program (the 88 constellations with their names and label
anchors, border points and segments, figure lines, proper names of bright
stars by HR number, Greek letters, body names).

Run it by hand when this generator changes; the build does not run it:
    python3 tools/data_misc/gen_constellation_tables.py

Sources: constellation borders (Davenhall & Leggett 1989, CDS VI/49, J2000
corners) and figures from d3-celestial 0.7.35 (BSD-3-Clause, (c) 2015 Olaf
Frohn), fetched with tools/fetch_package.sh; names and label anchors below.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from misc_common import REPO, source_file  # noqa: E402

OUT_DIR = os.path.join(REPO, "src", "catalogs", "generated")

PLANET_NAMES = ["Mercury", "Venus", "Sun", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
                "Pluto", "Moon", "Earth"]

# Bayer letters; the short ones keep a trailing space because a star's Bayer
# field is matched on its first three characters ("Mu 2", "Xi  ").
GREEK_LETTERS = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota",
                 "Kappa", "Lambda", "Mu ", "Nu ", "Xi ", "Omicron", "Pi ", "Rho ", "Sigma", "Tau",
                 "Upsilon", "Phi", "Khi", "Psi", "Omega"]

# abbreviation | Latin name | English name | label RA (hours) | label Dec (degrees)
CONSTELLATIONS = """
And|Andromeda|Andromeda|0.5|40
Ant|Antlia|Air Pump|10.4|-34.4
Aps|Apus|Bird of Paradise|15.5|-78.5
Aql|Aquila|Eagle|19.7|3.5
Aqr|Aquarius|Water Carrier|23|-13.5
Ari|Aries|Ram|2.5|22
Ara|Ara|Altar|17|-56
Aur|Auriga|Charioteer|5.75|41.2
Boo|Bootes|Bear Driver|14.7|30.5
Cae|Caelum|Chisel|4.75|-38.7
Cam|Camelopardalus|Giraffe|5.9|70.25
Cap|Capricornus|Sea Goat|21|-20.5
Car|Carina|Keel|9|-62
Cas|Cassiopeia|Cassiopeia|1|60
Cen|Centaurus|Centaur|13|-43
Cep|Cepheus|Cepheus|22|67
Cet|Cetus|Whale|1.75|-8
Cha|Chamaeleon|Chameleon|10.51|-78.5
Cir|Circinus|Compasses|14.9|-62.75
CMa|Canis Major|Big Dog|6.7|-21
CMi|Canis Minor|Little Dog|7.6|6.5
Cnc|Cancer|Crab|8.7|18.1
Col|Columba|Dove|6|-38
Com|Coma Berenices|Berenice's Hair|13|25
CrA|Corona Australis|Southern Crown|18.9|-40.5
CrB|Corona Borealis|Northern Crown|15.9|32.5
Crt|Crater|Cup|11.5|-14.7
Cru|Crux|Cross|12.5|-60.7
Crv|Corvus|Crow|12.4|-20.45
CVn|Canes Venatici|Hunting Dog|13|39.5
Cyg|Cygnus|Swan|20.7|43
Del|Delphinus|Dolphin|20.55|11.4
Dor|Dorado|Goldfish|5.25|-63.9
Dra|Draco|Dragon|18.5|65.2
Equ|Equuleus|Foal|21.25|7
Eri|Eridanus|River Eridanus|3.9|-18.5
For|Fornax|Furnace|2.6|-34.5
Gem|Gemini|Twins|7.2|24
Gru|Grus|Crane|22.7|-46.95
Her|Hercules|Hercules|17|34
Hor|Horologium|Clock|2.75|-52.5
Hya|Hydra|Water Snake|9.5|-15.5
Hyi|Hydrus|Lesser Water Snake|2.4|-73.5
Ind|Indus|Indian|21.1|-53.5
Lac|Lacerta|Lizard|22.4|46.5
Leo|Leo|Lion|10.7|17
Lep|Lepus|Hare|5.25|-19.7
Lib|Libra|Scales|15|-16.05
LMi|Leo Minor|Little Lion|10.4|33.7
Lup|Lupus|Wolf|15.4|-44.7
Lyn|Lynx|Lynx|7.7|48
Lyr|Lyra|Lyre|19|35
Men|Mensa|Table|5.5|-76.4
Mic|Microscopium|Microscope|21|-36
Mon|Monoceros|Unicorn|7.2|-0.5
Mus|Musca|Fly|12.5|-72
Nor|Norma|Rule|16|-49
Oct|Octans|Octant|21.5|-84.8
Oph|Ophiuchus|Serpent Bearer|17|-1.6
Ori|Orion|Hunter|5.5|1
Pav|Pavo|Peacock|19|-68.75
Peg|Pegasus|Pegasus|23|20
Per|Perseus|Perseus|3.5|44.8
Phe|Phoenix|Phoenix|1|-46.4
Pic|Pictor|Easel|5.2|-50.6
PsA|Piscis Austrinus|Southern Fish|22.5|-32.4
Psc|Pisces|Fishes|1|13
Pup|Puppis|Poop|7.8|-33.2
Pyx|Pyxis|Compass Box|8.9|-29.5
Ret|Reticulum|Net|4.2|-62.5
Scl|Sculptor|Sculptor|0|-30
Sco|Scorpius|Scorpion|17|-33
Sct|Scutum|Shield|18.7|-10.5
Ser|Serpens|Serpent|15.7|12
Sex|Sextans|Sextant|10.25|-3
Sge|Sagitta|Arrow|19.6|18
Sgr|Sagittarius|Archer|18.55|-29
Tau|Taurus|Bull|4|17.4
Tel|Telescopium|Telescope|19.1|-52.4
TrA|Triangulum Australe|Southern Triangle|16|-68.5
Tri|Triangulum|Triangle|2|33.2
Tuc|Tucana|Toucan|23.7|-64.4
UMa|Ursa Major|Great Bear|11.7|57
UMi|Ursa Minor|Little Bear|14.7|80
Vel|Vela|Sails|9.4|-51.5
Vir|Virgo|Virgin|13.4|-4.9
Vol|Volans|Flying Fish|7.75|-69.8
Vul|Vulpecula|Fox|20.25|25.5
"""

# Proper names of bright stars by HR number, in lookup order (first match
# wins; names in capitals are the brightest and best known).
PROPER_NAMES = """
897 ACAMAR; 472 ACHERNAR; 219 Achird; 4730 ACRUX; 3572 Acubens; 2618 ADARA; 4031 Adhafera;
390 Adhil; 5267 AGENA; 7116 Ain al Rami; 1409 Ain; 1605 Al Anz; 8591 Al Kalb al Rai;
3418 Al Minliar al Shuja; 3731 Al Minliar al Asad; 7298 Aladfar; 6903 Alathfar; 7264 Albaldah;
7950 Albali; 7417 ALBIREO; 4623 Alchiba; 5062 ALCOR; 1165 ALCYONE; 1457 ALDEBARAN; 8162 ALDERAMIN;
6396 Aldhibah; 7254 Alfecca Meridiana; 8238 Alfirk; 39 ALGENIB; 4057 ALGIEBA; 936 ALGOL;
4757 Algorab; 2421 ALHENA; 4905 ALIOTH; 5191 ALKAID; 5733 Alkalurops; 4287 Alkes; 8417 Alkurhah;
603 ALMAAK; 8425 ALNAIR; 1791 ALNATH; 1903 ALNILAM; 1948 ALNITAK; 6084 Alniyat; 3748 ALPHARD;
5793 ALPHEKKA; 15 ALPHERATZ; 8974 Alrai; 596 Alrisha; 7462 Alsafi; 3275 Alsciaukat; 7602 ALSHAIN;
7773 Alshat; 3634 Alsuhail; 7557 ALTAIR; 3249 Altarf; 3773 Alterf; 2827 Aludra; 4375 Alula Australis;
4377 Alula Borealis; 7141 Alya; 2484 Alzirr; 8499 Ancha; 850 Angetenar; 99 ANKAA; 7405 Anser;
6134 ANTARES; 5340 ARCTURUS; 7343 Arkab Posterior; 7337 Arkab Prior; 1865 ARNEB; 6370 Arrakis;
7194 Ascella; 3461 Asellus Australis; 3449 Asellus Borealis; 5404 Asellus Primus;
5350 Asellus Secondus; 5329 Asellus Tertius; 1151 Asterope; 1131 Atik; 1178 Atlas; 4910 Auva;
3307 Avior; 8301 Azelfafage; 874 Azha; 3045 Azmidiske; 8450 Baham; 539 Baten Kaitos; 4853 Becrux;
1298 Beid; 1790 BELLATRIX; 2061 BETELGEUSE; 5958 Blaze Star; 951 Botein; 5603 Brachium;
2326 CANOPUS; 1708 CAPELLA; 21 Caph; 2891 CASTOR; 6603 Cebalrai; 1140 Celaeno; 4785 Chara;
4359 Chort; 4915 COR CAROL; 1666 Cursa; 7776 Dabih; 8322 Deneb Algedi; 7852 Deneb Dulfim;
7176 Deneb el Okab; 7235 Deneb el Okab; 74 Deneb Kaitos Shemali; 7924 DENEB; 4534 DENEBOLA;
334 Dheneb; 4968 Diadem; 188 DIPHDA; 5953 Dschubba; 6636 Dsiban; 4301 DUBHE; 5744 Ed Asich;
1142 Electra; 8308 ENIF; 6705 ETAMIN; 8728 FOMALHAUT; 8773 Fum al Samakah; 2282 Furud; 4763 Gacrux;
4434 Gianfar; 7949 Gienah Cygni; 4662 Gienah Ghurab; 2845 Gomeisa; 947 Gorgonea Quarta;
879 Gorgonea Secunda; 921 Gorgonea Tertia; 5984 Graffias; 5978 Grafias; 4550 Groombridge 1830;
6688 Grumium; 1612 Haedi; 1641 Hoedus II; 617 HAMAL; 1577 Hassaleh; 591 Head of Hydrus;
8316 Garnet Star; 5107 Heze; 8634 Homam; 1346 Hyadum I; 1373 Hyadum II; 5506 IZAR; 6027 Jabbah;
804 Kaffaljidhma; 6117 Kajam; 6879 KAUS AUSTRALIS; 6913 Kaus Borealis; 6859 Kaus Meridionalis;
1325 Keid; 8131 Kitalpha; 5563 KOCAB; 6148 Kornephoros; 4786 Kraz in Becvar; 6555 Kuma; 6508 Lesath;
6526 Maasym; 1149 Maia; 321 Marfak; 343 Marfak; 6149 Marfic; 6008 Marfik; 8781 MARKAB; 2948 Markab;
8650 Matar; 2473 Mebsuta; 4660 MEGREZ; 1879 Meissa; 2650 Mekbuda; 2088 Menkalinan; 911 MENKAR;
896 Menkar; 5288 Menkent; 1228 Menkib; 4295 MERAK; 5533 Merga; 1156 Merope; 546 Mesarthim;
544 Metallah; 3685 Miaplacidus; 4630 Minkar; 1852 MINTAKA; 681 MIRA; 337 MIRACH; 834 Miram;
1017 MIRPHAK; 5054 MIZAR; 5235 Mufrid; 2657 Muliphen; 2294 Murzim; 3323 Muscida; 3391 Muscida;
3403 Muscida; 1899 Nair al Saif; 3165 Naos; 6746 Nash; 8278 Nashira; 5602 Nekkar; 1829 NIHAL;
7310 Nodus Secundus; 7121 NUNKI; 5747 Nusakan; 7790 Peacock; 4554 PHAD; 1956 Phaet;
5714 Pherkad Minor; 5735 Pherkad; 2422 Plaskett's star; 1180 Pleione; 7228 Polaris Australis;
424 POLARIS; 2990 POLLUX; 4825 Porrima; 4247 Praecipua; 7747 Prima Giedi; 2943 PROCYON; 2216 Propus;
2134 Propus; 2821 Propus; 1136 Rana; 3873 Ras Elased Australis; 3905 Ras Elased Borealis;
6406 RASALGETHI; 6556 RASALHAGUE; 6536 Rastaban; 3982 REGULUS; 5459 Rigel Kentaurus; 1713 RIGEL;
5487 Rijl al Awwa; 7882 Rotanev; 7851 Ruchba; 403 Ruchbah; 7348 Rukbat; 6378 Sabik; 8518 Sadalachbia;
8414 SADALMELIK; 8232 Sadalsuud; 7796 Sadr; 2004 SAIPH; 8880 Salm; 6553 Sargas; 6410 Sarin;
1481 Sceptrum; 8775 SCHEAT; 7754 Secunda Giedi; 5435 Seginus; 7479 Sham; 553 Sharatan; 6527 SHAULA;
168 SHEDIR; 7106 Sheliak; 2491 SIRIUS; 8610 Situla; 8709 Skat; 5056 SPICA; 1152 Sterope II;
7906 Sualocin; 3852 Subra; 3207 Suhail al Muhlif; 7178 Sulafat; 5338 Syrma; 1543 Tabit;
3569 Talitha; 4069 Tania Australis; 4033 Tania Borealis; 7525 TARAZED; 1145 Taygeta; 3208 Tegmen;
2286 Tejat Posterior; 7597 Terebellum; 7604 Terebellum; 1855 Thabit; 1464 Theemim; 5291 THUBAN;
510 Torcularis Septentrionalis; 3699 Turais; 7582 Tyl; 5854 UNUKALHAI; 7001 VEGA; 4932 VINDEMIATRIX;
2777 Wasat; 2693 Wezen; 2040 Wezn; 6075 Yed Posterior; 6056 Yed Prior; 6789 Yildun; 4689 Zaniah;
1231 Zaurak; 4540 Zavijah; 984 Zibal; 4357 Zosma; 5787 Zuben Elakrab; 5586 Zuben Elakribi;
5531 Zuben Elgenubi; 5685 Zuben Elschemali
"""

# Largest allowed gap, in degrees, between a J2000 border and its drawing by
# linear interpolation in right ascension and declination between two points.
BORDER_TOLERANCE = 0.02
MAX_SEGMENT_RA = 30.0          # degrees of right ascension per segment at most


# ------------------------------------------------------------ precession

B1875_JD = 2405889.258550475   # Besselian epoch 1875.0, the epoch of the border definitions


def precession_matrix(jd):
    """IAU 1976 precession, J2000 mean equator -> mean equator of jd."""
    t = (jd - 2451545.0) / 36525.0
    asec = math.pi / (180 * 3600)
    zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t ** 3) * asec
    z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t ** 3) * asec
    theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t ** 3) * asec
    cz, sz, ct, st, cZ, sZ = (math.cos(zeta), math.sin(zeta), math.cos(theta), math.sin(theta),
                              math.cos(z), math.sin(z))
    return [[cZ * ct * cz - sZ * sz, -cZ * ct * sz - sZ * cz, -cZ * st],
            [sZ * ct * cz + cZ * sz, -sZ * ct * sz + cZ * cz, -sZ * st],
            [st * cz, -st * sz, ct]]


def to_vec(ra, dec):
    a, d = math.radians(ra), math.radians(dec)
    return [math.cos(d) * math.cos(a), math.cos(d) * math.sin(a), math.sin(d)]


def from_vec(v):
    return math.degrees(math.atan2(v[1], v[0])) % 360.0, math.degrees(math.asin(max(-1, min(1, v[2]))))


def mul(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def mul_t(m, v):
    return [sum(m[k][i] * v[k] for k in range(3)) for i in range(3)]


P1875 = precession_matrix(B1875_JD)


def fold(x):
    return (x + 180.0) % 360.0 - 180.0


def separation(a, b):
    va, vb = to_vec(*a), to_vec(*b)
    c = sum(x * y for x, y in zip(va, vb))
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def border_path(a, b):
    """The true J2000 course of the border from corner a to corner b: the
    borders run along B1875 hour circles and parallels. Returns a function of
    t in [0, 1]."""
    ra_a, de_a = from_vec(mul(P1875, to_vec(*a)))
    ra_b, de_b = from_vec(mul(P1875, to_vec(*b)))
    dra = fold(ra_b - ra_a)

    def at(t):
        return from_vec(mul_t(P1875, to_vec(ra_a + t * dra, de_a + t * (de_b - de_a))))
    return at


def drawn(a, b, t):
    """The program's drawing between two border points: linear in RA and Dec."""
    return ((a[0] + t * fold(b[0] - a[0])) % 360.0, a[1] + t * (b[1] - a[1]))


def split_border(a, b, path=None, t0=0.0, t1=1.0):
    """Corner-to-corner border as a list of points (a excluded, b included),
    split until the drawing stays within BORDER_TOLERANCE of the true course."""
    path = path or border_path(a, b)
    worst = 0.0
    for i in range(1, 16):
        t = i / 16
        worst = max(worst, separation(path(t0 + t * (t1 - t0)), drawn(a, b, t)))
    if worst <= BORDER_TOLERANCE and abs(fold(b[0] - a[0])) <= MAX_SEGMENT_RA:
        return [b]
    tm = (t0 + t1) / 2
    m = path(tm)
    return split_border(a, m, path, t0, tm) + split_border(m, b, path, tm, t1)


# ------------------------------------------------------------ dotted forms

def dotted(value, scale):
    """Degrees -> the dotted form of the tables: whole units (hours when scale
    is 15, degrees when 1) plus minutes / 100, minutes kept with 4 decimals;
    the sign applies to both parts."""
    units = abs(value) / scale
    minutes = round(units * 60.0, 4)
    whole, rest = divmod(minutes, 60.0)
    v = whole + round(rest, 4) / 100.0
    if scale == 15.0 and v >= 24.0:         # right ascensions stay in 0..24 h
        v -= 24.0
    return -v if value < 0 else v


def undotted(v, scale):
    i = math.trunc(v)
    f = v - i
    return (i + f * 100.0 / 60.0) * scale


# ------------------------------------------------------------ tables

def borders():
    path = source_file("d3-celestial", "package/data/constellations.borders.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    index, points, segments = {}, [], []

    def point(p):
        key = (round(p[0], 6), round(p[1], 6))
        if key not in index:
            index[key] = len(points)
            points.append(p)
        return index[key]

    for feat in doc["features"]:
        for line in feat["geometry"]["coordinates"]:
            corners = [(lon % 360.0, lat) for lon, lat in line]
            for a, b in zip(corners, corners[1:]):
                prev = point(a)
                for p in split_border(a, b):
                    cur = point(p)
                    if cur != prev:
                        segments.append((prev, cur))
                    prev = cur
    table = []
    for ra, dec in points:
        table.append((dotted(ra, 15.0), dotted(dec, 1.0)))
    return table, segments


def figures():
    path = source_file("d3-celestial", "package/data/constellations.lines.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    pts = []
    for feat in doc["features"]:
        for line in feat["geometry"]["coordinates"]:
            for k, (lon, lat) in enumerate(line):
                pts.append((math.radians(lon % 360.0), math.radians(lat), 0 if k == 0 else 1))
    return pts


def constellations():
    rows = [line.split("|") for line in CONSTELLATIONS.strip().splitlines()]
    assert len(rows) == 88
    return [(a, la, en, float(ra), float(de)) for a, la, en, ra, de in rows]


def proper_names():
    out = []
    for item in " ".join(PROPER_NAMES.split("\n")).split(";"):
        item = item.strip()
        if item:
            hr, name = item.split(" ", 1)
            out.append((int(hr), name.strip()))
    return out


# ------------------------------------------------------------ C++ output

def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def num(x, digits):
    s = f"{x:.{digits}f}".rstrip("0")
    return s + "0" if s.endswith(".") else s


HEADER = """// Generated by tools/data_misc/gen_constellation_tables.py; do not edit.
// Built-in sky furniture: constellations, borders, figures, star names.
#pragma once

#include <cstdint>

namespace orbisto {{

// One of the 88 constellations. The abbreviation is what star records hold;
// the label anchor is where the name is written on the chart (J2000).
struct ConstellationEntry {{
    const char* abbreviation;       // "And", "CMa", ...
    const char* latinName;          // "Andromeda"
    const char* englishName;        // "Andromeda", "Big Dog", ...
    double labelRightAscension;     // hours, 0..24
    double labelDeclination;        // degrees
}};

// A corner of the constellation borders, J2000, in the dotted forms:
// rightAscension = hours + minutes / 100 (5.1130 is 5 h 11.30 min),
// declination = degrees + arcminutes / 100 (-17.3 is -17 deg 30'), the sign
// applying to both parts; minutes may carry decimals. Convert with
// whole + fraction * 100 / 60, then hours * 15 or degrees, then radians.
struct BorderPoint {{
    double rightAscension;
    double declination;
}};

// A border segment between two border points (indices into kBorderPoints),
// drawn through its points at one third and two thirds.
struct BorderSegment {{
    std::int16_t from;
    std::int16_t to;
}};

// A point of the constellation figures (J2000, radians). pen 0 starts a new
// line at this point; pen 1 draws from the previous point to this one.
struct FigurePoint {{
    double rightAscension;          // radians, 0..2pi
    double declination;             // radians
    std::int32_t pen;
}};

// The proper name of a bright star, looked up by its HR (Bright Star
// Catalogue) number; the first entry with the star's number gives its name.
struct StarProperName {{
    std::int32_t hr;
    const char* name;
}};

inline constexpr int kConstellationCount = {nconst};
inline constexpr int kBorderPointCount = {npts};
inline constexpr int kBorderSegmentCount = {nseg};
inline constexpr int kFigurePointCount = {nfig};
inline constexpr int kStarProperNameCount = {nnames};
inline constexpr int kGreekLetterCount = {ngreek};
inline constexpr int kPlanetNameCount = {nplanets};

// The constellations in the program's order (alphabetical by abbreviation,
// with a few historical exceptions).
extern const ConstellationEntry kConstellations[kConstellationCount];

// Border corners, then the segments joining them.
extern const BorderPoint kBorderPoints[kBorderPointCount];
extern const BorderSegment kBorderSegments[kBorderSegmentCount];

// Stick figures, as pen-up / pen-down polylines.
extern const FigurePoint kFigurePoints[kFigurePointCount];

// Proper names of bright stars, in lookup order.
extern const StarProperName kStarProperNames[kStarProperNameCount];

// Greek letter names in alphabet order, matched against the first three
// characters of a star's Bayer field ("Mu ", "Nu ", "Xi ", "Pi ", "Rho " keep
// their trailing space; chi is spelled "Khi").
extern const char* const kGreekLetters[kGreekLetterCount];

// Body names by body index: 0 Mercury, 1 Venus, 2 Sun, 3 Mars, 4 Jupiter,
// 5 Saturn, 6 Uranus, 7 Neptune, 8 Pluto, 9 Moon, 10 Earth.
extern const char* const kPlanetNames[kPlanetNameCount];

}}  // namespace orbisto
"""


def write_sources(out_dir=OUT_DIR):
    consts = constellations()
    bpts, segs = borders()
    figs = figures()
    names = proper_names()
    if len(bpts) > 32767:
        raise SystemExit("too many border points for int16 indices")
    h = HEADER.format(nconst=len(consts), npts=len(bpts), nseg=len(segs), nfig=len(figs),
                      nnames=len(names), ngreek=len(GREEK_LETTERS), nplanets=len(PLANET_NAMES))
    out = ["// Generated by tools/data_misc/gen_constellation_tables.py; do not edit.",
           "// Borders: Davenhall & Leggett 1989 (CDS VI/49), figures: d3-celestial",
           "// (BSD-3-Clause, (c) 2015 Olaf Frohn); see the data folder's CREDITS.txt.",
           '#include "catalogs/generated/constellation_tables.h"', "", "namespace orbisto {", ""]
    out.append("constexpr ConstellationEntry kConstellations[kConstellationCount] = {")
    for a, la, en, ra, de in consts:
        out.append(f"    {{{cstr(a)}, {cstr(la)}, {cstr(en)}, {num(ra, 4)}, {num(de, 4)}}},")
    out += ["};", ""]
    out.append("constexpr BorderPoint kBorderPoints[kBorderPointCount] = {")
    for i in range(0, len(bpts), 4):
        out.append("    " + " ".join(f"{{{num(r, 6)}, {num(d, 6)}}}," for r, d in bpts[i:i + 4]))
    out += ["};", ""]
    out.append("constexpr BorderSegment kBorderSegments[kBorderSegmentCount] = {")
    for i in range(0, len(segs), 8):
        out.append("    " + " ".join(f"{{{a}, {b}}}," for a, b in segs[i:i + 8]))
    out += ["};", ""]
    out.append("constexpr FigurePoint kFigurePoints[kFigurePointCount] = {")
    for i in range(0, len(figs), 3):
        out.append("    " + " ".join(f"{{{num(r, 9)}, {num(d, 9)}, {p}}}," for r, d, p in figs[i:i + 3]))
    out += ["};", ""]
    out.append("constexpr StarProperName kStarProperNames[kStarProperNameCount] = {")
    for i in range(0, len(names), 4):
        out.append("    " + " ".join(f"{{{hr}, {cstr(n)}}}," for hr, n in names[i:i + 4]))
    out += ["};", ""]
    out.append("const char* const kGreekLetters[kGreekLetterCount] = {")
    out.append("    " + " ".join(cstr(g) + "," for g in GREEK_LETTERS))
    out += ["};", ""]
    out.append("const char* const kPlanetNames[kPlanetNameCount] = {")
    out.append("    " + " ".join(cstr(p) + "," for p in PLANET_NAMES))
    out += ["};", "", "}  // namespace orbisto", ""]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "constellation_tables.h"), "w", encoding="ascii") as f:
        f.write(h)
    with open(os.path.join(out_dir, "constellation_tables.cpp"), "w", encoding="ascii") as f:
        f.write("\n".join(out))
    starts = sum(1 for p in figs if p[2] == 0)
    print(f"constellations {len(consts)}, border points {len(bpts)}, border segments {len(segs)}, "
          f"figure points {len(figs)} ({starts} starts), proper names {len(names)}")


if __name__ == "__main__":
    write_sources()
