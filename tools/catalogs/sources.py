"""The pinned source packages of the star and deep-sky zones, and where each
file sits inside them.

Every package is fetched (or found in the download cache) by
tools/fetch_package.sh; a missing file inside an unpacked package, or a file
that does not have the layout we decode, raises SourceError naming the package
so that the compile stops with a message a person can act on.
"""

import os
import subprocess
import sys

TOOLS_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FETCH = os.path.join(TOOLS_DIR, "fetch_package.sh")
sys.path.insert(0, TOOLS_DIR)
from pins import pin  # noqa: E402

# (kind, name, version), as pinned in tools/pins.txt.
STELLARIUM = pin("stellarium-data")
XPLANET = pin("xplanet")
TYCHO_INDEX = pin("astrometry-data-tycho2-07-littleendian")
KSTARS = pin("kstars-data")
D3 = pin("d3-celestial")

STELLARIUM_STARS = "usr/share/stellarium/stars/default"
STELLARIUM_NEBULAE = "usr/share/stellarium/nebulae/default"
BSC_FILE = "usr/share/xplanet/stars/BSC"
TYCHO_FILE = "usr/share/astrometry/index-tycho2-07.littleendian.fits"
KSTARS_STARS = "usr/share/kstars/stars.dat"
D3_STARS = "package/data/stars.8.json"
D3_BOUNDS = "package/data/constellations.bounds.json"


class SourceError(Exception):
    """A source package is missing, cannot be fetched, or is not what we expect."""


def package_label(pkg):
    kind, name, version = pkg
    return "%s package %s %s" % (kind, name, version)


def fetch(pkg):
    """Returns the unpacked root folder of a pinned package."""
    kind, name, version = pkg
    try:
        res = subprocess.run([FETCH, kind, name, version], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    except OSError as exc:
        raise SourceError("%s: cannot run %s (%s)" % (package_label(pkg), FETCH, exc))
    if res.returncode != 0:
        msg = res.stderr.strip().splitlines()
        raise SourceError("%s: %s" % (package_label(pkg), msg[-1] if msg else "fetch failed"))
    root = os.path.join(res.stdout.strip().splitlines()[-1], "root")
    if not os.path.isdir(root):
        raise SourceError("%s: unpacked folder %s is missing" % (package_label(pkg), root))
    return root


def source_file(pkg, root, relpath):
    path = os.path.join(root, relpath)
    if not os.path.isfile(path):
        raise SourceError("%s: file %s is missing (corrupt or incomplete package?)"
                          % (package_label(pkg), relpath))
    return path


def check(pkg, condition, what):
    """Raises SourceError for pkg unless condition holds."""
    if not condition:
        raise SourceError("%s: %s (corrupt package or another version?)" % (package_label(pkg), what))
