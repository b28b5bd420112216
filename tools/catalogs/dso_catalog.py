"""Decoder of the Stellarium deep-sky catalogue (nebulae/default/catalog.dat)
and its proper names (names.dat).

catalog.dat is a gzip of a Qt data stream, big-endian: two strings (version,
edition), then one record per object until the end of the stream.
"""

import gzip
import math
import re
import struct
import zlib

from sources import SourceError

TYPE_NAMES = ["Gx", "AGx", "RGx", "IGx", "QSO", "Cl", "OC", "GC", "SA", "SC", "N", "PN", "DN",
              "RN", "BN", "EN", "Cl+N", "HII", "SNR", "ISM", "EMO", "BLL", "BLA", "MolCld", "YSO",
              "PossQSO", "PossPN", "PPN", "Star", "SymbStar", "EmLineStar", "SNC", "SNRC", "GxCl",
              "PartOfGx", "Region", "Unknown"]

# Catalogue number fields in stream order (uint32, 0 = none).
NUMBER_FIELDS_1 = ["NGC", "IC", "M", "C", "B", "Sh2", "VdB", "RCW", "LDN", "LBN", "Cr", "Mel",
                   "PGC", "UGC"]
NUMBER_FIELDS_2 = ["Arp", "VV"]
TEXT_FIELDS = ["PK", "PNG", "SNRG", "ACO", "HCG", "ESO", "VdBH"]
NUMBER_FIELDS_3 = ["DWB", "Tr", "St", "Ru", "VdBHa"]

_D = struct.Struct(">d")
_I = struct.Struct(">I")
_i = struct.Struct(">i")


class _Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def u32(self):
        v = _I.unpack_from(self.data, self.pos)[0]
        self.pos += 4
        return v

    def i32(self):
        v = _i.unpack_from(self.data, self.pos)[0]
        self.pos += 4
        return v

    def f64(self):
        v = _D.unpack_from(self.data, self.pos)[0]
        self.pos += 8
        return v

    def qstring(self):
        n = self.u32()
        if n == 0xFFFFFFFF:
            return ""
        if n > len(self.data) - self.pos or n % 2:
            raise ValueError("bad string length %d at %d" % (n, self.pos - 4))
        s = self.data[self.pos:self.pos + n].decode("utf-16-be")
        self.pos += n
        return s


class DeepSkyObject:
    __slots__ = ["id", "ra", "dec", "bmag", "vmag", "type", "morphology", "major", "minor", "pa",
                 "numbers", "texts", "names"]

    def designation(self, key):
        return self.numbers.get(key, 0)


def read_catalog(path, label):
    """Returns (version, edition, [DeepSkyObject]); ra, dec in degrees, sizes in degrees."""
    try:
        with gzip.open(path, "rb") as f:
            data = f.read()
    except (OSError, EOFError, zlib.error) as exc:
        raise SourceError("%s: cannot decompress catalog.dat (%s)" % (label, exc))
    s = _Stream(data)
    objs = []
    deg = 180.0 / math.pi
    try:
        version = s.qstring()
        edition = s.qstring()
        while s.pos < len(data):
            o = DeepSkyObject()
            o.id = s.u32()
            o.ra = s.f64() * deg % 360.0
            o.dec = s.f64() * deg
            o.bmag = s.f64()
            o.vmag = s.f64()
            o.type = s.u32()
            o.morphology = s.qstring()
            o.major = s.f64()
            o.minor = s.f64()
            o.pa = s.i32()
            for _ in range(6):  # z, z error, parallax, its error, distance, its error
                s.f64()
            numbers = {}
            for key in NUMBER_FIELDS_1:
                numbers[key] = s.u32()
            texts = {"Ced": s.qstring().replace(" ", "")}
            for key in NUMBER_FIELDS_2:
                numbers[key] = s.u32()
            for key in TEXT_FIELDS:
                texts[key] = s.qstring().replace(" ", "")
            for key in NUMBER_FIELDS_3:
                numbers[key] = s.u32()
            o.numbers = numbers
            o.texts = texts
            o.names = []
            if o.type >= len(TYPE_NAMES):
                raise ValueError("object %d has unknown type %d" % (o.id, o.type))
            objs.append(o)
    except (struct.error, ValueError, UnicodeDecodeError) as exc:
        raise SourceError("%s: catalog.dat is corrupt (%s)" % (label, exc))
    return version, edition, objs


# names.dat prefixes -> our designation keys (an empty prefix means the
# catalogue's own running number).
_NAME_PREFIX = {"NGC": "NGC", "IC": "IC", "M": "M", "C": "C", "B": "B", "SH2": "Sh2", "VDB": "VdB",
                "RCW": "RCW", "LDN": "LDN", "LBN": "LBN", "CR": "Cr", "MEL": "Mel", "PGC": "PGC",
                "UGC": "UGC", "ARP": "Arp", "VV": "VV", "DWB": "DWB", "TR": "Tr", "ST": "St",
                "RU": "Ru", "VDBHA": "VdBHa", "CED": "Ced", "PK": "PK", "PNG": "PNG", "SNRG": "SNRG",
                "ACO": "ACO", "HCG": "HCG", "ESO": "ESO", "VDBH": "VdBH"}

_NAME_RE = re.compile(r'_\("(.*?)"\)')


def attach_names(path, label, objs):
    """Appends the proper names of names.dat to the objects they designate, in file order.
    Returns the number of name lines that found no object."""
    index = {}
    for o in objs:
        index[("", str(o.id))] = o
        for key, num in o.numbers.items():
            if num:
                index[(key, str(num))] = o
        for key, text in o.texts.items():
            if text:
                index[(key, text)] = o
    unmatched = 0
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                prefix = line[0:5].strip().upper()
                ident = line[5:20].strip().replace(" ", "")
                m = _NAME_RE.search(line[20:])
                if not m:
                    continue
                key = "" if prefix == "" else _NAME_PREFIX.get(prefix)
                o = index.get((key, ident)) if key is not None else None
                if o is None:
                    unmatched += 1
                    continue
                name = m.group(1)
                if name not in o.names:
                    o.names.append(name)
    except (OSError, UnicodeDecodeError) as exc:
        raise SourceError("%s: cannot read names.dat (%s)" % (label, exc))
    return unmatched
