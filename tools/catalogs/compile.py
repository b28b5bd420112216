#!/usr/bin/env python3
"""Compiles the star and deep-sky zone files of the data folder.

    compile.py OUT [--force]

Writes OUT/bsc5, OUT/sky2000, OUT/tycho2-1, OUT/tycho2-2 and OUT/sac. Nothing is
done when every output file exists and is newer than this generator's own
files. The new files are written into a temporary folder inside OUT, checked
by the validator, and only then moved into place, so a failed compile leaves
the previous data untouched.
"""

import glob
import os
import shutil
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import faint_zones  # noqa: E402
import sky_zones  # noqa: E402
import sources  # noqa: E402
from sources import SourceError  # noqa: E402

FOLDERS = {"bsc5": (sky_zones.NZONES, 2), "sky2000": (faint_zones.SKY2000.nzones, 3),
           "tycho2-1": (faint_zones.TYCHO2.nzones, 3), "tycho2-2": (faint_zones.TYCHO2.nzones, 3),
           "sac": (sky_zones.NZONES, 2)}


def log(msg):
    print("catalogs: " + msg, file=sys.stderr, flush=True)


def expected_outputs(out):
    for folder, (n, width) in FOLDERS.items():
        for z in range(1, n + 1):
            yield os.path.join(out, folder, "%0*d.dat" % (width, z))


def up_to_date(out):
    generator = [p for p in glob.glob(os.path.join(HERE, "*.py")) + glob.glob(os.path.join(HERE, "*.sh"))
                 if not os.path.basename(p).startswith("test_")]
    newest_source = max(os.path.getmtime(p) for p in generator)
    oldest = None
    for path in expected_outputs(out):
        try:
            t = os.path.getmtime(path)
        except OSError:
            return False
        oldest = t if oldest is None else min(oldest, t)
    return oldest is not None and oldest >= newest_source


def write_zones(folder, zones, width):
    os.makedirs(folder)
    for zone, data in zones.items():
        if isinstance(data, list):
            data = b"".join(data)
        with open(os.path.join(folder, "%0*d.dat" % (width, zone)), "wb") as f:
            f.write(data)


def compile_into(tmp, stats):
    import deep_sky
    import dso_catalog
    import stars
    from constellation_lookup import ConstellationLookup

    t0 = time.time()
    stel_root = sources.fetch(sources.STELLARIUM)
    xplanet_root = sources.fetch(sources.XPLANET)
    d3_root = sources.fetch(sources.D3)
    kstars_root = sources.fetch(sources.KSTARS)
    tycho_root = sources.fetch(sources.TYCHO_INDEX)
    stats["packages ready (s)"] = round(time.time() - t0, 1)

    lookup = ConstellationLookup(sources.source_file(sources.D3, d3_root, sources.D3_BOUNDS),
                                 sources.package_label(sources.D3))

    log("deep-sky objects")
    pkg = sources.STELLARIUM
    label = sources.package_label(pkg)
    version, edition, objs = dso_catalog.read_catalog(
        sources.source_file(pkg, stel_root, sources.STELLARIUM_NEBULAE + "/catalog.dat"), label)
    sources.check(pkg, version == "3.16" and len(objs) == 94663,
                  "deep-sky catalogue %s with %d objects, expected 3.16 with 94663" % (version, len(objs)))
    stats["names.dat lines without an object"] = dso_catalog.attach_names(
        sources.source_file(pkg, stel_root, sources.STELLARIUM_NEBULAE + "/names.dat"), label, objs)
    write_zones(os.path.join(tmp, "sac"), deep_sky.build(objs, lookup, stats), 2)
    del objs

    log("bright stars")
    st = stars.Stellarium(stel_root)
    colours = stars.Colours(d3_root, kstars_root)
    bright, used = stars.build_bright_stars(
        st, colours, lookup, sources.source_file(sources.XPLANET, xplanet_root, sources.BSC_FILE), stats)
    write_zones(os.path.join(tmp, "bsc5"), bright, 2)

    log("Sky2000 zones")
    members = stars.faint_star_set(st, used)
    phot = stars.member_photometry(st, colours, members)
    del colours
    write_zones(os.path.join(tmp, "sky2000"), stars.build_sky2000(st, phot, members, used, stats), 3)

    log("Tycho-2 zones")
    part1, part2 = stars.build_tycho(
        st, phot, members,
        sources.source_file(sources.TYCHO_INDEX, tycho_root, sources.TYCHO_FILE), stats)
    write_zones(os.path.join(tmp, "tycho2-1"), part1, 3)
    write_zones(os.path.join(tmp, "tycho2-2"), part2, 3)


def install(tmp, out):
    """Moves the new folders into OUT, each replacing its predecessor."""
    for folder in FOLDERS:
        dest = os.path.join(out, folder)
        old = os.path.join(tmp, folder + ".old")
        if os.path.exists(dest):
            os.rename(dest, old)
        os.rename(os.path.join(tmp, folder), dest)
    for folder in FOLDERS:
        shutil.rmtree(os.path.join(tmp, folder + ".old"), ignore_errors=True)


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    force = "--force" in argv
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = os.path.abspath(args[0])
    os.makedirs(out, exist_ok=True)
    if not force and up_to_date(out):
        log("stars and deep-sky zones are up to date")
        return 0
    t0 = time.time()
    # Leftovers of a compile that was killed (a live one finishes within minutes).
    for stale in glob.glob(os.path.join(out, ".catalogs-*")):
        if time.time() - os.path.getmtime(stale) > 3 * 3600:
            shutil.rmtree(stale, ignore_errors=True)
    # A terminated compile still removes its temporary folder (the finally below).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    tmp = tempfile.mkdtemp(prefix=".catalogs-", dir=out)
    stats = {}
    try:
        compile_into(tmp, stats)
        log("validating")
        import validate
        problems, report = validate.validate(tmp)
        if problems:
            for line in report:
                log("  " + line)
            for p in problems:
                log("invalid: " + p)
            log("compile failed; the previous files are kept")
            return 1
        install(tmp, out)
    except SourceError as exc:
        log("error: %s" % exc)
        log("compile failed; the previous files are kept")
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for key, value in stats.items():
        log("  %s: %s" % (key, value))
    for line in report:
        log("  " + line)
    log("done in %.0f s" % (time.time() - t0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
