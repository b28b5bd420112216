#!/usr/bin/env python3
"""Data-folder compiler, part B: element lists, Milky Way outlines, places,
pictures and credits. Usage: build_misc.py OUT

Rebuilds only when an output is missing or this compiler changed (the stamp
file OUT/.data_misc.stamp holds a hash of the compiler and the list of
outputs). Everything is written to a temporary folder inside OUT and moved
into place only when the whole build succeeded."""

import datetime
import hashlib
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import credits  # noqa: E402
import elements  # noqa: E402
import milkyway  # noqa: E402
import pictures  # noqa: E402
import places  # noqa: E402
from misc_common import HERE, PACKAGES, SourceError, pin  # noqa: E402

STAMP = ".data_misc.stamp"
COMPILER_FILES = ["build.sh", "build_misc.py", "misc_common.py", "elements.py", "places.py",
                  "milkyway.py", "pictures.py", "credits.py"]


def compiler_key():
    h = hashlib.sha256()
    for name in COMPILER_FILES:
        with open(os.path.join(HERE, name), "rb") as f:
            h.update(name.encode() + b"\0" + f.read())
    h.update(repr(sorted(PACKAGES.items())).encode())
    h.update(build_date()[0].isoformat().encode())
    return h.hexdigest()


def read_stamp(out):
    try:
        with open(os.path.join(out, STAMP), encoding="utf-8") as f:
            lines = f.read().splitlines()
        return lines[0], lines[1:]
    except (OSError, IndexError):
        return None, []


def build_date():
    """The date the comet selection centres on: SOURCE_DATE_EPOCH when set,
    else the date pinned in tools/pins.txt (never the day of the compile, so
    that the data folder stays the same byte for byte)."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    d = (datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).date() if epoch
         else datetime.date.fromisoformat(pin("comet-selection")[2]))
    return d, elements.calendar_to_jd(d.year, d.month, d.day)


def build_into(tmp):
    summary = {}
    day, jd = build_date()
    summary["comet selection centred on"] = day.isoformat()
    summary.update(elements.build(tmp, jd))
    summary.update(places.build(tmp))
    summary.update(milkyway.build(tmp))
    messier = pictures.build(tmp)
    credits.write(tmp, messier)
    return summary


def relative_files(root):
    out = []
    for base, _, files in os.walk(root):
        for f in files:
            out.append(os.path.relpath(os.path.join(base, f), root))
    return sorted(out)


def main():
    if len(sys.argv) != 2:
        print("usage: build_misc.py OUT", file=sys.stderr)
        return 2
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    key = compiler_key()
    old_key, old_files = read_stamp(out)
    if old_key == key and old_files and all(os.path.isfile(os.path.join(out, f)) for f in old_files):
        print(f"data_misc: {out} is up to date ({len(old_files)} files)")
        return 0
    start = time.time()
    tmp = tempfile.mkdtemp(prefix=".data_misc.", dir=out)
    try:
        summary = build_into(tmp)
        files = relative_files(tmp)
        for rel in files:
            dest = os.path.join(out, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            os.replace(os.path.join(tmp, rel), dest)
        for rel in set(old_files) - set(files):      # outputs an earlier compiler made
            try:
                os.remove(os.path.join(out, rel))
            except OSError:
                pass
        with open(os.path.join(out, STAMP), "w", encoding="utf-8") as f:
            f.write("\n".join([key] + files) + "\n")
    except SourceError as e:
        print(f"data_misc: {e}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for k, v in summary.items():
        print(f"data_misc: {k}: {v}")
    print(f"data_misc: {len(files)} files written to {out} in {time.time() - start:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
