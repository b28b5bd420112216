"""Shared helpers of the data-folder compiler (part B): pinned source packages,
clear failures, sexagesimal and galactic conversions."""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools"))
from pins import pin  # noqa: E402

# The pinned source packages (tools/pins.txt): (kind, name, version). Any other
# version is refused by the fetcher, so every figure this compiler writes is reproducible.
PACKAGES = {name: pin(name) for name in
            ("kstars-data", "stellarium-data", "xplanet-images", "d3-celestial")}


class SourceError(Exception):
    """A source package is missing, incomplete or not what we expect."""

    def __init__(self, package, message):
        super().__init__(f"source package {package}: {message}")
        self.package = package


_roots = {}


def package_root(key):
    """Unpacked root of a pinned package (fetched into the shared cache once)."""
    if key in _roots:
        return _roots[key]
    kind, name, version = PACKAGES[key]
    fetch = os.path.join(REPO, "tools", "fetch_package.sh")
    try:
        out = subprocess.run([fetch, kind, name, version], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    except subprocess.CalledProcessError as e:
        raise SourceError(f"{name} {version}", (e.stderr.strip() or "cannot be fetched")) from None
    root = os.path.join(out.stdout.strip().splitlines()[-1], "root")
    if not os.path.isdir(root):
        raise SourceError(f"{name} {version}", f"not unpacked in {root}")
    _roots[key] = root
    return root


def source_file(key, relpath):
    """Path of a file inside a pinned package; fails naming the package when absent."""
    path = os.path.join(package_root(key), relpath)
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        kind, name, version = PACKAGES[key]
        raise SourceError(f"{name} {version}", f"{relpath} is missing or empty (corrupt package?)")
    return path


def package_label(key):
    kind, name, version = PACKAGES[key]
    return f"{name} {version}"


# ---------------------------------------------------------------- angles

def split_sexagesimal(value, fraction_digits=0):
    """|value| as (whole, minutes, seconds) with seconds rounded to the given
    digits and the carries done (59.99999" never prints as 60")."""
    scale = 10 ** fraction_digits
    total = round(abs(value) * 3600 * scale)
    whole, rest = divmod(total, 3600 * scale)
    minutes, seconds = divmod(rest, 60 * scale)
    if fraction_digits:
        return whole, minutes, seconds / scale
    return whole, minutes, seconds


def angular_distance(ra1, dec1, ra2, dec2):
    """Great-circle distance, all in degrees."""
    r1, d1, r2, d2 = map(math.radians, (ra1, dec1, ra2, dec2))
    c = math.sin(d1) * math.sin(d2) + math.cos(d1) * math.cos(d2) * math.cos(r1 - r2)
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


# Galactic frame (J2000): north galactic pole and the galactic longitude of the
# north celestial pole.
NGP_RA = math.radians(192.85948)
NGP_DEC = math.radians(27.12825)
L_NCP = 122.93192


def equatorial_to_galactic(ra, dec):
    """(RA, Dec) J2000 in degrees -> (l, b) in degrees, l in [0, 360)."""
    a, d = math.radians(ra), math.radians(dec)
    sb = math.sin(d) * math.sin(NGP_DEC) + math.cos(d) * math.cos(NGP_DEC) * math.cos(a - NGP_RA)
    b = math.degrees(math.asin(max(-1.0, min(1.0, sb))))
    l = L_NCP - math.degrees(math.atan2(math.cos(d) * math.sin(a - NGP_RA),
                                        math.sin(d) * math.cos(NGP_DEC)
                                        - math.cos(d) * math.sin(NGP_DEC) * math.cos(a - NGP_RA)))
    return l % 360.0, b


def galactic_to_equatorial(l, b):
    """(l, b) in degrees -> (RA, Dec) J2000 in degrees, RA in [0, 360)."""
    lr, br = math.radians(L_NCP - l), math.radians(b)
    sd = math.sin(br) * math.sin(NGP_DEC) + math.cos(br) * math.cos(NGP_DEC) * math.cos(lr)
    dec = math.degrees(math.asin(max(-1.0, min(1.0, sd))))
    ra = NGP_RA + math.atan2(math.cos(br) * math.sin(lr),
                             math.sin(br) * math.cos(NGP_DEC)
                             - math.cos(br) * math.sin(NGP_DEC) * math.cos(lr))
    return math.degrees(ra) % 360.0, dec


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
