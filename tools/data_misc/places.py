"""villes.dat, the places file (version 1.1): the text "1.1", then one 76-byte
record per place. Source: the KStars city database (3,428 places, 182
countries); about a thousand are kept, spread over the world."""

import math
import os
import re
import sqlite3

from elements import ascii_text
from misc_common import SourceError, package_label, source_file, split_sexagesimal

CAPACITY = 1000
NAME_LIMIT = 19
RECORD_SIZE = 76

# Where a country has several places, its capital (the first listed name
# present) is the one that keeps the plain name.
CAPITALS = {
    "USA": ["Washington"], "Canada": ["Ottawa"], "Germany": ["Berlin"], "Italy": ["Rome", "Roma"],
    "Russia": ["Moscow", "Moskva"], "Spain": ["Madrid"], "South Korea": ["Seoul"],
    "France": ["Paris"], "Denmark": ["Copenhagen", "Kobenhavn"], "United Kingdom": ["London"],
    "Estonia": ["Tallinn"], "Australia": ["Canberra"], "Ukraine": ["Kiev", "Kyiv"],
    "Japan": ["Tokyo"], "Hungary": ["Budapest"], "Netherlands": ["Amsterdam"],
    "India": ["New Delhi", "Delhi"], "Croatia": ["Zagreb"], "South Africa": ["Pretoria"],
    "Finland": ["Helsinki"], "Mexico": ["Mexico City", "Mexico"], "Brazil": ["Brasilia"],
    "Argentina": ["Buenos Aires"], "China": ["Beijing"], "Sweden": ["Stockholm"],
    "Norway": ["Oslo"], "Poland": ["Warsaw", "Warszawa"], "Austria": ["Vienna", "Wien"],
    "Switzerland": ["Bern"], "Belgium": ["Brussels", "Bruxelles"], "Portugal": ["Lisbon", "Lisboa"],
    "Greece": ["Athens"], "Turkey": ["Ankara"], "Egypt": ["Cairo"], "Chile": ["Santiago"],
    "New Zealand": ["Wellington"], "Ireland": ["Dublin"], "Czech Republic": ["Prague", "Praha"],
    "Iran": ["Tehran"], "Israel": ["Jerusalem"], "Indonesia": ["Jakarta"], "Philippines": ["Manila"],
    "Thailand": ["Bangkok"], "Romania": ["Bucharest"], "Bulgaria": ["Sofia"], "Serbia": ["Belgrade"],
    "Slovakia": ["Bratislava"], "Slovenia": ["Ljubljana"], "Latvia": ["Riga"], "Lithuania": ["Vilnius"],
    "Iceland": ["Reykjavik"], "Pakistan": ["Islamabad"], "Kenya": ["Nairobi"], "Nigeria": ["Abuja"],
    "Peru": ["Lima"], "Colombia": ["Bogota"], "Venezuela": ["Caracas"], "Cuba": ["Havana"],
    "Morocco": ["Rabat"], "Algeria": ["Algiers"], "Saudi Arabia": ["Riyadh"], "Taiwan": ["Taipei"],
}

US_STATES = {
    "Alabama": "AL", "Alaska": "AK", "Arizona": "AZ", "Arkansas": "AR", "California": "CA",
    "Colorado": "CO", "Connecticut": "CT", "Delaware": "DE", "Florida": "FL", "Georgia": "GA",
    "Hawaii": "HI", "Idaho": "ID", "Illinois": "IL", "Indiana": "IN", "Iowa": "IA", "Kansas": "KS",
    "Kentucky": "KY", "Louisiana": "LA", "Maine": "ME", "Maryland": "MD", "Massachusetts": "MA",
    "Michigan": "MI", "Minnesota": "MN", "Mississippi": "MS", "Missouri": "MO", "Montana": "MT",
    "Nebraska": "NE", "Nevada": "NV", "New Hampshire": "NH", "New Jersey": "NJ", "New Mexico": "NM",
    "New York": "NY", "North Carolina": "NC", "North Dakota": "ND", "Ohio": "OH", "Oklahoma": "OK",
    "Oregon": "OR", "Pennsylvania": "PA", "Rhode Island": "RI", "South Carolina": "SC",
    "South Dakota": "SD", "Tennessee": "TN", "Texas": "TX", "Utah": "UT", "Vermont": "VT",
    "Virginia": "VA", "Washington": "WA", "West Virginia": "WV", "Wisconsin": "WI", "Wyoming": "WY",
    "District of Columbia": "DC", "Alberta": "AB", "British Columbia": "BC", "Manitoba": "MB",
    "New Brunswick": "NB", "Newfoundland": "NL", "Newfoundland and Labrador": "NL",
    "Nova Scotia": "NS", "Ontario": "ON", "Prince Edward Island": "PE", "Quebec": "QC",
    "Saskatchewan": "SK", "Northwest Territories": "NT", "Nunavut": "NU", "Yukon": "YT",
}

ABBREVIATIONS = [  # applied in order until the name fits
    (r"\s*\(observatory\)", " Obs"), (r"\bObservatory\b", "Obs"), (r"\bObservatoire\b", "Obs"),
    (r"\bNational Park\b", "NP"), (r"\bNational Preserve\b", "NPres"), (r"\bState Park\b", "SP"),
    (r"\bState Natural Area\b", "SNA"), (r"\bSaint\b", "St"), (r"\bSainte\b", "Ste"),
    (r"\bMount\b", "Mt"), (r"\bFort\b", "Ft"), (r"\bInternational\b", "Int"),
    (r"\s+IDS$", ""), (r"\s*\([^)]*\)", ""), (r"\s+de la\s+", " "), (r"\s+de los\s+", " "),
    (r"\s+de\s+", " "),
]


def parse_dms(text):
    """' 48° 51' 00"' or '-121° 17' 00"' -> (negative, d, m, s); the sign is
    the text's, so -0° 07' stays west."""
    m = re.match(r"\s*([-+]?)\s*(\d+)\D+(\d+)\D+(\d+)", text)
    if not m:
        d = re.fullmatch(r"\s*([-+]?)(\d+\.\d*)\s*", text)  # one row holds decimal degrees
        if not d:
            raise ValueError(f"bad angle {text!r}")
        whole, minutes, seconds = split_sexagesimal(float(d.group(2)))
        return d.group(1) == "-", whole, minutes, seconds
    sign, d, mi, s = m.groups()
    return sign == "-", int(d), int(mi), int(s)


def reader_name(raw20):
    """The loader's reading of a 20-byte name: trailing bytes below 'A'
    (signed, so also bytes of 128 and above) become zero bytes."""
    b = bytearray(raw20)
    i = len(b) - 1
    while i > 0 and (b[i] if b[i] < 128 else b[i] - 256) < ord("A"):
        b[i] = 0
        i -= 1
    return bytes(b).split(b"\0", 1)[0].decode("latin-1")


def fit_name(name):
    """A name of at most 19 characters that the loader reads back unchanged:
    known words abbreviated, then whole words dropped, never cut mid-word
    silently; it must end with a byte the loader keeps (a letter)."""
    name = ascii_text(name)
    for pattern, repl in ABBREVIATIONS:
        if len(name) <= NAME_LIMIT:
            break
        name = re.sub(pattern, repl, name).strip()
    if len(name) > NAME_LIMIT:
        words = re.split(r"(?<=[ \-/])", name)
        while len(words) > 1 and len("".join(words).rstrip(" -/")) > NAME_LIMIT:
            words.pop()
        name = "".join(words).rstrip(" -/")[:NAME_LIMIT]
    return name.rstrip(" -/.,')(0123456789")


def place_record(p):
    """76 bytes of one place (see the module doc): name, longitude (a blank for
    west, '-' for east), latitude (a blank for north, '-' for south), altitude,
    30 reserved bytes."""
    def field(text, size):
        raw = text.encode("ascii")
        assert len(raw) <= size, (text, size)
        return raw + b"\0" * (size - len(raw))
    rec = (field(p["name"], 20)
           + field(("-" if not p["west"] else " ") + str(p["lon"][0]), 5)
           + field(str(p["lon"][1]), 3) + field(" " + str(p["lon"][2]), 3)
           + field((" " if p["north"] else "-") + str(p["lat"][0]), 4)
           + field(str(p["lat"][1]), 2) + field(" " + str(p["lat"][2]), 3)
           + field(" " + str(p["alt"]), 6) + field("0.", 30))
    assert len(rec) == RECORD_SIZE
    return rec


def leading_int(raw):
    m = re.match(rb"\s*([-+]?\d+)", raw)
    return int(m.group(1)) if m else 0


def read_places(data):
    """The places loader: version 1.1 when "1.1" occurs before the first zero
    byte (then 76-byte records after the 3-byte header), else 40-byte records
    of version 1.0 with seconds 0."""
    head = data.split(b"\0", 1)[0]
    places = []
    if b"1.1" in head:
        body, size = data[3:], RECORD_SIZE
        layout = [(20, 5, "lond"), (25, 3, "lonm"), (28, 3, "lons"), (31, 4, "latd"),
                  (35, 2, "latm"), (37, 3, "lats"), (40, 6, "alt")]
    else:
        body, size = data, 40
        layout = [(20, 5, "lond"), (25, 3, "lonm"), (28, 4, "latd"), (32, 2, "latm"), (34, 6, "alt")]
    for at in range(0, len(body) - size + 1, size):
        r = body[at:at + size]
        v = {key: leading_int(r[o:o + n]) for o, n, key in layout}
        lon_field = dict((k, r[o:o + n]) for o, n, k in layout)["lond"]
        lat_field = dict((k, r[o:o + n]) for o, n, k in layout)["latd"]
        places.append({"name": reader_name(r[:20]), "west": b"-" not in lon_field,
                       "north": b"-" not in lat_field,
                       "lon": (abs(v["lond"]), v["lonm"], v.get("lons", 0)),
                       "lat": (abs(v["latd"]), v["latm"], v.get("lats", 0)), "alt": v["alt"]})
    return places


# ------------------------------------------------------------ selection

def _unit(lat, lon):
    la, lo = math.radians(lat), math.radians(lon)
    return (math.cos(la) * math.cos(lo), math.cos(la) * math.sin(lo), math.sin(la))


def select_places(cities):
    """One place per country (its capital when listed), then the place farthest
    from all chosen ones, again and again: a thousand places spread over the
    world rather than a thousand in North America."""
    by_country = {}
    for c in cities:
        by_country.setdefault(c["country"], []).append(c)
    chosen = []
    for country, group in sorted(by_country.items()):
        pick = group[0]
        for capital in CAPITALS.get(country, []):
            hits = [c for c in group if c["plain"] == capital]
            if hits:
                pick = hits[0]
                break
        chosen.append(pick)
    taken = {id(c) for c in chosen}
    rest = [c for c in cities if id(c) not in taken]
    vec = [_unit(c["latdeg"], c["londeg"]) for c in rest]
    chosen_vec = [_unit(c["latdeg"], c["londeg"]) for c in chosen]
    # nearest chosen place of every candidate, as the largest dot product
    best = [max(v[0] * w[0] + v[1] * w[1] + v[2] * w[2] for w in chosen_vec) for v in vec]
    alive = list(range(len(rest)))
    while len(chosen) < CAPACITY and alive:
        k = min(alive, key=lambda i: (best[i], i))
        alive.remove(k)
        chosen.append(rest[k])
        w = vec[k]
        for i in alive:
            v = vec[i]
            d = v[0] * w[0] + v[1] * w[1] + v[2] * w[2]
            if d > best[i]:
                best[i] = d
    return chosen


def disambiguate(chosen):
    """Names are looked up without regard to case: the first holder keeps the
    plain name, later ones get their state or country."""
    used = set()
    for c in chosen:
        base = c["name"]
        options = [base]
        region = US_STATES.get(c["province"]) if c["country"] in ("USA", "Canada") else None
        if region:
            options.append(f"{base} {region}")
        options.append(f"{base} {ascii_text(c['country'])}")
        if c["province"] and c["province"] != base:
            options.append(f"{base} {ascii_text(c['province'])}")
        for letter in "BCDEFGHJK":
            options.append(f"{base} {letter}")
        for opt in options:
            opt = opt if len(opt) <= NAME_LIMIT else fit_name(opt)
            if opt and opt.lower() not in used and reader_name(opt.encode().ljust(20, b"\0")) == opt:
                c["name"] = opt
                used.add(opt.lower())
                break
        else:
            raise ValueError(f"no unique name for {base}")


def load_cities():
    path = source_file("kstars-data", "usr/share/kstars/citydb.sqlite")
    try:
        con = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        rows = con.execute("SELECT id, Name, Province, Country, Latitude, Longitude, Elevation "
                           "FROM city ORDER BY id").fetchall()
        con.close()
    except sqlite3.Error as e:
        raise SourceError(package_label("kstars-data"), f"citydb.sqlite unreadable: {e}") from None
    cities = []
    for cid, name, province, country, lat, lon, elev in rows:
        try:
            south, latd, latm, lats = parse_dms(lat)
            east_neg, lond, lonm, lons = parse_dms(lon)
        except ValueError as e:
            raise SourceError(package_label("kstars-data"), f"citydb.sqlite city {cid}: {e}") from None
        latdeg = (latd + latm / 60 + lats / 3600) * (-1 if south else 1)
        londeg = (lond + lonm / 60 + lons / 3600) * (-1 if east_neg else 1)  # east positive
        cities.append({"id": cid, "plain": ascii_text(name), "name": fit_name(name),
                       "province": province or "", "country": country or "",
                       "latdeg": latdeg, "londeg": londeg, "north": not south,
                       "west": east_neg, "lat": (latd, latm, lats), "lon": (lond, lonm, lons),
                       # -10 marks an unknown elevation
                       "alt": 0 if elev is None or elev == -10 else int(round(elev))})
    return cities


def build(out):
    cities = load_cities()
    if len(cities) < CAPACITY:
        raise SourceError(package_label("kstars-data"), f"only {len(cities)} places in citydb.sqlite")
    chosen = select_places(cities)
    disambiguate(chosen)
    chosen.sort(key=lambda c: (c["name"].lower(), c["name"]))   # the dialog lists them in file order
    data = b"1.1" + b"".join(place_record(c) for c in chosen)
    with open(os.path.join(out, "villes.dat"), "wb") as f:
        f.write(data)
    return {"places": len(chosen), "countries": len({c['country'] for c in chosen})}
