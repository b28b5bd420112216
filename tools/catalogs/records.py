"""Encoders of our four zone-file record layouts (little-endian, no header).

bright stars   52 bytes   bsc5/NN.dat
Sky2000        40 bytes   sky2000/NNN.dat
Tycho-2        20 bytes   tycho2-1/NNN.dat, tycho2-2/NNN.dat
deep sky      132 bytes   sac/NN.dat
"""

import math
import struct
import unicodedata

BRIGHT = struct.Struct("<iiii4shh3sB4s20s")
SKY2000 = struct.Struct("<iihhh6s3s2s3siii")
TYCHO = struct.Struct("<iiHH4sHH")
DEEP_SKY = struct.Struct("<6fBc18s18sc3sc3sc50sc10s")

assert BRIGHT.size == 52 and SKY2000.size == 40 and TYCHO.size == 20 and DEEP_SKY.size == 132

_GREEK = {"α": "alpha", "β": "beta", "γ": "gamma", "δ": "delta", "ε": "epsilon", "ζ": "zeta",
          "η": "eta", "θ": "theta", "ι": "iota", "κ": "kappa", "λ": "lambda", "μ": "mu", "ν": "nu",
          "ξ": "xi", "ο": "omicron", "π": "pi", "ρ": "rho", "σ": "sigma", "τ": "tau",
          "υ": "upsilon", "φ": "phi", "χ": "chi", "ψ": "psi", "ω": "omega"}


def cp1252(text):
    """Text for the program's single-byte fields (code page 1252): Greek letters spelt out,
    typographic apostrophes made plain, accents dropped where 1252 has no such letter."""
    out = []
    for ch in text:
        ch = _GREEK.get(ch, ch)
        if ch in ("\u2019", "\u2018"):
            ch = "'"
        try:
            out.append(ch.encode("cp1252"))
        except UnicodeEncodeError:
            base = unicodedata.normalize("NFKD", ch).encode("ascii", "ignore")
            out.append(base if base else b"?")
    return b"".join(out)


def field(text, size, pad=b" "):
    """A fixed text field: cut to size, padded with spaces."""
    raw = text if isinstance(text, bytes) else cp1252(text)
    return raw[:size].ljust(size, pad)


def round_half_away(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def bright_star(hd, hr, ra_u, dec_u, vmag, bv, constellation, flamsteed, bayer, spectral,
                pm_ra=0.0, pm_dec=0.0):
    """pm_ra (mu_alpha cos delta) and pm_dec in mas/yr, stored as whole mas/yr in the two
    16-bit words after the position (0 for none; the fastest star moves 10.4"/yr)."""
    motion = struct.pack("<hh", clamp16(pm_ra), clamp16(pm_dec))
    return BRIGHT.pack(hd, hr, ra_u, dec_u, motion, round_half_away(vmag * 100.0),
                       round_half_away(bv * 100.0), field(constellation, 3), flamsteed,
                       field(bayer, 4), field(spectral, 20))


def clamp16(value):
    return min(max(round_half_away(value), -32767), 32767)


def sky2000_star(ra_u, dec_u, vmag_c, bv_c, dmag_c, spectral, hd, sao):
    """vmag_c, bv_c, dmag_c already in hundredths."""
    return SKY2000.pack(ra_u, dec_u, vmag_c, bv_c, dmag_c, b"\0" * 6, field(spectral, 3), b"  ",
                        b"   ", 0, hd, sao)


PM_MIN = -10000.0        # mas/yr: 20 bits of 0.1 mas/yr steps, offset by 100000
PM_MAX = 94857.5


def coded_motion(pm):
    """P = round(10 pm) + 100000 in 0.1 mas/yr steps; 100000 for no motion."""
    p = round_half_away(10.0 * pm) + 100000
    return min(max(p, 0), 16 * 65536 - 1)


def coded_magnitude(mag):
    """Magnitude x 100 + 200 in the low 12 bits (-2.00 .. 38.95)."""
    return min(max(round_half_away(mag * 100.0) + 200, 0), 4095)


def tycho_star(ra_u, dec_u, bt, vt, pm_ra, pm_dec):
    p_ra = coded_motion(pm_ra)
    p_dec = coded_motion(pm_dec)
    c = coded_magnitude(bt) + 4096 * (p_ra >> 16)
    d = coded_magnitude(vt) + 4096 * (p_dec >> 16)
    return TYCHO.pack(ra_u, dec_u, p_ra & 0xFFFF, p_dec & 0xFFFF, b"\0" * 4, c, d)


def deep_sky(ra, dec, vmag, surface, large, small, pa, name, other, code, constellation,
             description, cls):
    sp = b" "
    return DEEP_SKY.pack(ra, dec, vmag, surface, large, small, pa, b"\0", field(name, 18),
                         field(other, 18), sp, field(code, 3), sp, field(constellation, 3), sp,
                         field(description, 50), sp, field(cls, 10))
