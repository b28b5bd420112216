"""Builds the deep-sky zones from the Stellarium DSO catalogue.

Selection (room for 11000): every object with an NGC, IC, Messier or Caldwell
number that has a magnitude or a size; then up to 400 others with some
catalogue designation, dark nebulae excepted: those of magnitude 8 or brighter
by magnitude (the Large Magellanic Cloud, the big Collinder clusters), then the
largest ones.
"""

import math
import re

import dso_catalog
import records
import sky_zones

CAPACITY = 11000
EXTRAS = 400
UNKNOWN = 79.9               # magnitude / surface brightness the program treats as unknown
NO_PA = 255

TYPE_CODE = {}
for _t in ("Gx", "AGx", "RGx", "IGx", "QSO", "BLL", "BLA", "PossQSO", "GxCl", "PartOfGx"):
    TYPE_CODE[_t] = " Gx"
for _t in ("Cl", "OC", "SA", "SC"):
    TYPE_CODE[_t] = " Oc"
TYPE_CODE["GC"] = " Gb"
for _t in ("PN", "PossPN", "PPN"):
    TYPE_CODE[_t] = " Pl"
for _t in ("N", "EN", "RN", "BN", "HII", "SNR", "SNRC", "ISM"):
    TYPE_CODE[_t] = "Neb"
TYPE_CODE["Cl+N"] = "C+N"
for _t in ("DN", "MolCld"):
    TYPE_CODE[_t] = " Nb"
for _t in ("Star", "SymbStar", "EmLineStar", "EMO", "YSO", "SNC", "Region", "Unknown"):
    TYPE_CODE[_t] = "Unk"
assert set(TYPE_CODE) == set(dso_catalog.TYPE_NAMES)

DARK = ("DN", "MolCld")
GALAXY_TYPES = ("Gx", "AGx", "RGx", "IGx")

# Designations in the order a name is chosen; a number with its prefix.
NAME_ORDER = [("NGC", "NGC %d"), ("IC", "IC %d"), ("M", "M %d"), ("C", "C %d"), ("B", "B %d"),
              ("Sh2", "Sh2-%d"), ("VdB", "VdB %d"), ("RCW", "RCW %d"), ("LDN", "LDN %d"),
              ("LBN", "LBN %d"), ("Cr", "Cr %d"), ("Mel", "Mel %d"), ("PGC", "PGC %d"),
              ("UGC", "UGC %d"), ("Arp", "Arp %d"), ("VV", "VV %d"), ("DWB", "DWB %d"),
              ("Tr", "Tr %d"), ("St", "St %d"), ("Ru", "Ru %d"), ("VdBHa", "VdBHa %d")]
TEXT_ORDER = [("Ced", "Ced %s"), ("PK", "PK %s"), ("PNG", "PN G%s"), ("SNRG", "SNR G%s"),
              ("ACO", "ACO %s"), ("HCG", "HCG %s"), ("ESO", "ESO %s"), ("VdBH", "VdBH %s")]
OTHER_ORDER = [("C", "C %d"), ("Sh2", "Sh2-%d"), ("Cr", "Cr %d"), ("Mel", "Mel %d"),
               ("UGC", "UGC %d"), ("PGC", "PGC %d")]

# A Hubble type of an irregular galaxy: "I", "Im", "IB(s)m", "IAB(s)m", "I0", "Ip..." ...
# (but not a Trumpler class such as "II2m", nor a type that already reads "Ir...").
_IRREGULAR = re.compile(r"^I($|[0mABp.:(?])")


def magnitude(o):
    if o.vmag < 99.0:
        return o.vmag
    if o.bmag < 99.0:
        return o.bmag
    return None


def designations(o, skip=()):
    """All designations of an object in name order, as texts."""
    out = []
    for key, fmt in NAME_ORDER:
        if key not in skip and o.numbers.get(key):
            out.append((key, fmt % o.numbers[key]))
    for key, fmt in TEXT_ORDER:
        if key not in skip and o.texts.get(key):
            out.append((key, fmt % o.texts[key]))
    return out


def select(objs, stats):
    main = []
    extra = []
    for o in objs:
        n = o.numbers
        if n["NGC"] or n["IC"] or n["M"] or n["C"]:
            if magnitude(o) is not None or o.major > 0.0:
                main.append(o)
        elif dso_catalog.TYPE_NAMES[o.type] not in DARK and designations(o):
            extra.append(o)
    bright = sorted((o for o in extra if magnitude(o) is not None and magnitude(o) <= 8.0),
                    key=lambda o: (magnitude(o), o.id))
    big = sorted((o for o in extra if not (magnitude(o) is not None and magnitude(o) <= 8.0)
                  and o.major * 60.0 >= 60.0), key=lambda o: (-o.major, o.id))
    stats["deep-sky extras available (magnitude <= 8 / large)"] = "%d / %d" % (len(bright), len(big))
    return main, bright + big


def choose(objs, stats):
    """The objects we write, each once: a record that repeats an object already chosen
    (same name, within 10') is left out, and the extras fill the room up to 400."""
    main, extras = select(objs, stats)
    _names, dups = names_of(main + extras, {})
    main = [o for o in main if o.id not in dups]
    extras = [o for o in extras if o.id not in dups]
    room = min(EXTRAS, CAPACITY - len(main))
    stats["deep-sky records left out as repeats"] = len(dups)
    stats["deep-sky extras chosen"] = min(room, len(extras))
    sel = main + extras[:room]
    sel.sort(key=lambda o: o.id)
    return sel


def _sep_arcmin(a, b):
    d = math.pi / 180.0
    s = (math.sin((b.dec - a.dec) * d / 2.0) ** 2 +
         math.cos(a.dec * d) * math.cos(b.dec * d) * math.sin((b.ra - a.ra) * d / 2.0) ** 2)
    return 2.0 * math.asin(min(1.0, math.sqrt(s))) / d * 60.0


def names_of(sel, stats):
    """({object id: (name, other name)}, ids of repeated records).

    Lettered NGC (and IC) objects share their number: the one with a magnitude, else
    the first, keeps "NGC n"; the others are named by their next designation with
    "NGC n" as other name. Any other clash of names: a record within 10' of the one
    that keeps the name repeats it; a farther one takes its next designation."""
    result = {}
    taken = {}
    for key in ("NGC", "IC"):
        groups = {}
        for o in sel:
            if o.numbers[key] and not (key == "IC" and o.numbers["NGC"]):
                groups.setdefault(o.numbers[key], []).append(o)
        for num, group in groups.items():
            if len(group) < 2:
                continue
            keep = next((o for o in group if magnitude(o) is not None), group[0])
            for o in group:
                if o is not keep:
                    taken[o.id] = key
    renamed = 0
    choices = {}
    for o in sel:
        if o.id in taken:
            key = taken[o.id]
            skip = ("NGC", "IC") if key == "IC" else ("NGC",)
            alt = [d for _k, d in designations(o, skip)] + o.names[:1]
            other = ("NGC %d" if key == "NGC" else "IC %d") % o.numbers[key]
            choices[o.id] = (alt, other)
            renamed += 1
            continue
        des = designations(o)
        if des:
            name_key = des[0][0]
        else:
            name_key = None
        other = ""
        if name_key != "M" and o.numbers["M"]:
            other = "M %d" % o.numbers["M"]
        elif name_key == "NGC" and o.numbers["IC"]:
            other = "IC %d" % o.numbers["IC"]
        else:
            for key, fmt in OTHER_ORDER:
                if key != name_key and o.numbers.get(key):
                    other = fmt % o.numbers[key]
                    break
        choices[o.id] = ([d for _k, d in des] + o.names[:1], other)
    # A record near another one of the same name (10') repeats it: the one with a
    # magnitude, then with more designations, stays.
    dups = set()
    by_name = {}
    for o in sel:
        by_name.setdefault(choices[o.id][0][0] if choices[o.id][0] else "", []).append(o)
    for group in by_name.values():
        group.sort(key=lambda o: (magnitude(o) is None, -len(choices[o.id][0]), o.id))
        for k, o in enumerate(group):
            if any(_sep_arcmin(p, o) <= 10.0 for p in group[:k] if p.id not in dups):
                dups.add(o.id)
    # Different objects that would share a name: those with fewer other designations
    # choose first, the others fall back on their next designation.
    owner = set()
    for o in sorted(sel, key=lambda o: (len(choices[o.id][0]), o.id)):
        if o.id in dups:
            continue
        alts, other = choices[o.id]
        for k, name in enumerate(alts):
            if name not in owner:
                owner.add(name)
                if k > 0 and (not other or other == name):
                    other = alts[0]
                result[o.id] = (name, other)
                break
        else:
            dups.add(o.id)
    stats["deep-sky objects renamed (shared NGC/IC number)"] = renamed
    return result, dups


def description(names, size=50):
    """Proper names joined by "; ", whole names only (the first one cut if it alone is too long)."""
    text = ""
    for n in names:
        n = records.cp1252(n).decode("cp1252")
        cand = n if not text else text + "; " + n
        if len(cand) > size:
            if not text:
                text = n[:size]
            break
        text = cand
    return text


def object_class(o):
    cls = o.morphology.strip()
    if dso_catalog.TYPE_NAMES[o.type] in GALAXY_TYPES and _IRREGULAR.match(cls):
        # The chart draws the bright core of a galaxy unless its class says "Ir".
        cls = "Irr" if cls == "I" else "Irr " + cls
    return cls


def build(objs, lookup, stats):
    sel = choose(objs, stats)
    assert len(sel) <= CAPACITY
    names, dups = names_of(sel, stats)
    assert not dups
    zones = {z: [] for z in range(1, sky_zones.NZONES + 1)}
    n_irr = n_swapped = n_long = 0
    for o in sel:
        mag = magnitude(o)
        major, minor = o.major * 60.0, o.minor * 60.0
        if minor > major:
            n_swapped += 1
        large, small = max(major, minor), min(major, minor)
        if large > 0.0 and small <= 0.0:
            small = large                     # only one axis known: a round object
        if mag is not None and large > 0.0:
            surface = mag + 2.5 * math.log10(math.pi / 4.0 * large * small)
        else:
            surface = UNKNOWN
        if large <= 0.0 or small >= large or o.pa == 0:
            pa = NO_PA
        else:
            pa = o.pa % 180
        name, other = names[o.id]
        if len(records.cp1252(name)) > 17:
            n_long += 1
        cls = object_class(o)
        if cls != o.morphology.strip():
            n_irr += 1
        ra = o.ra % 360.0
        rec = records.deep_sky(ra, o.dec, mag if mag is not None else UNKNOWN, surface, large,
                               small, pa, name, other, TYPE_CODE[dso_catalog.TYPE_NAMES[o.type]],
                               lookup.find(ra, o.dec), description(o.names), cls)
        zones[sky_zones.zone_of(ra, o.dec)].append(rec)
    stats["deep-sky objects"] = len(sel)
    stats["deep-sky classes marked Irr"] = n_irr
    stats["deep-sky objects with minor axis > major (swapped)"] = n_swapped
    stats["deep-sky names longer than 17 characters"] = n_long
    return zones
