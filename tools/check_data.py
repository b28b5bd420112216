#!/usr/bin/env python3
"""Checks a data folder against tools/data_manifest.txt, the SHA-256 of every
file the data compile writes. The compile is reproducible byte for byte (the
packages and the comet-selection date are pinned in tools/pins.txt), so any
difference means a compiler, a decoder or a source package changed.

  tools/check_data.py DATA            exit 0 when DATA matches the manifest
  tools/check_data.py DATA --write    write the manifest from DATA

Hidden files and folders (the compilers' stamps and temporary folders) are
not part of the data and are left out. Exit 1 on a difference, with one line
per file missing, unexpected or different; 2 on a usage error."""

import hashlib
import os
import sys

MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data_manifest.txt")
HEADER = ("# SHA-256 of each file of the compiled data folder, by path; checked by\n"
          "# tools/check_data.py, rewritten with tools/check_data.py DATA --write.\n")


def data_files(root):
    """Sorted relative paths (with '/') of the folder's files, hidden ones left out."""
    found = []
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in files:
            if not name.startswith("."):
                rel = os.path.relpath(os.path.join(base, name), root)
                found.append(rel.replace(os.sep, "/"))
    return sorted(found)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def digests(root):
    return {rel: sha256(os.path.join(root, rel)) for rel in data_files(root)}


def read_manifest(path):
    expected = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            digest, sep, rel = line.partition("  ")
            if not sep or len(digest) != 64 or not rel:
                raise ValueError("%s:%d: expected 'SHA256  PATH'" % (path, number))
            expected[rel] = digest
    return expected


def compare(expected, actual):
    """Lines telling each difference, in path order; empty when they agree."""
    problems = []
    for rel in sorted(set(expected) | set(actual)):
        if rel not in actual:
            problems.append("missing: " + rel)
        elif rel not in expected:
            problems.append("not in the manifest: " + rel)
        elif expected[rel] != actual[rel]:
            problems.append("different: " + rel)
    return problems


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "--write"):
        print("usage: check_data.py DATA [--write]", file=sys.stderr)
        return 2
    root = argv[1]
    if not os.path.isdir(root):
        print("check_data: %s is not a folder" % root, file=sys.stderr)
        return 2
    actual = digests(root)
    if len(argv) == 3:
        with open(MANIFEST, "w", encoding="utf-8", newline="\n") as f:
            f.write(HEADER)
            f.writelines("%s  %s\n" % (actual[rel], rel) for rel in sorted(actual))
        print("check_data: %d files written to %s" % (len(actual), MANIFEST))
        return 0
    problems = compare(read_manifest(MANIFEST), actual)
    for p in problems:
        print("check_data: " + p, file=sys.stderr)
    if problems:
        print("check_data: %s differs from tools/data_manifest.txt in %d files"
              % (root, len(problems)), file=sys.stderr)
        return 1
    print("check_data: %s matches tools/data_manifest.txt (%d files)" % (root, len(actual)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
