"""The pinned source packages of the data compile, read from tools/pins.txt:
pin(name) gives (kind, name, version)."""

import os

PINS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pins.txt")


def _load():
    pins = {}
    with open(PINS_FILE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) != 3:
                raise ValueError("%s:%d: expected 'kind name version'" % (PINS_FILE, number))
            kind, name, version = fields
            pins[name] = (kind, name, version)
    return pins


PINS = _load()


def pin(name):
    """The (kind, name, version) pinned for package `name`."""
    return PINS[name]
