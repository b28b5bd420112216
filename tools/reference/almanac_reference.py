#!/usr/bin/python3
"""Reference instants for the ephemeris tests, from JPL DE405 with Debian's python3-skyfield.

    apt-get install casacore-data-jpl-de405 python3-casacore python3-skyfield
    python3 make_de405_kernel.py /tmp/de405.bsp     # writes DE405 as an SPK kernel
    /usr/bin/python3 tools/reference/almanac_reference.py /tmp/de405.bsp \
        > tests/objects/fixtures/almanac_reference.inc

Every event under the definition the almanacs publish:
  phase      Moon phases: apparent geocentric longitude of the Moon less the Sun's
  season     equinoxes and solstices: the Sun's apparent geocentric longitude
  conj/opp   a planet's apparent geocentric longitude less the Sun's crossing 0 / 180
  elong      greatest elongation: the largest apparent angle between Mercury or Venus and the Sun
  lunar      lunar eclipses (greatest eclipse, geocentric), kind and umbral / penumbral
             magnitude with the Explanatory Supplement's shadow (skyfield's eclipselib)
  solar      a solar eclipse at a place: first contact, greatest eclipse, last contact
             of the discs (topocentric apparent places), magnitude and kind
  occult     an occultation of a planet's centre by the Moon's limb at a place
  approach   a least topocentric great-circle separation of the Moon and a planet, at a place
  rise/transit/set  at a place: the upper limb at -34' of refraction (Sun and Moon with their
             own semi-diameter and the Moon's parallax), the transit at the upper meridian

Lines: KIND YYYY-MM-DDTHH:MM:SS (UT) then fields; places by latitude and east longitude.
"""
import sys

import numpy as np
from skyfield import almanac, eclipselib
from skyfield.api import load, wgs84
from skyfield.searchlib import find_discrete, find_minima, find_maxima

eph = load(sys.argv[1] if len(sys.argv) > 1 else '/tmp/de405.bsp')
ts = load.timescale(builtin=True)
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
PLANETS = {'Mercury': 'mercury barycenter', 'Venus': 'venus barycenter', 'Mars': 'mars barycenter',
           'Jupiter': 'jupiter barycenter', 'Saturn': 'saturn barycenter',
           'Uranus': 'uranus barycenter', 'Neptune': 'neptune barycenter'}
SUN_KM, MOON_KM = 695700.0, 0.2725076 * 6378.137
PLACES = {'Paris': (48.8566, 2.3522), 'Madrid': (40.4168, -3.7038), 'Bordeaux': (44.8378, -0.5792),
          'Leon': (42.5987, -5.5671), 'Dallas': (32.7767, -96.797), 'Sydney': (-33.8688, 151.2093),
          'Tromso': (69.6492, 18.9553)}


def stamp(t):
    return t.utc_strftime('%Y-%m-%dT%H:%M:%S')


def span(y0, m0, y1, m1):
    return ts.utc(y0, m0, 1), ts.utc(y1, m1, 1)


def out(*fields):
    print(' '.join(str(f) for f in fields))


def phases_and_seasons():
    names = ['New Moon.', 'First quarter of Moon.', 'Full Moon.', 'Last quarter of Moon.']
    t, y = find_discrete(*span(2024, 1, 2027, 1), almanac.moon_phases(eph))
    for ti, yi in zip(t, y):
        out('phase', stamp(ti), names[yi].replace(' ', '_'))
    seasons = ['Spring equinox.', 'Summer solstice.', 'Autumn equinox.', 'Winter solstice.']
    t, y = find_discrete(*span(2024, 1, 2027, 1), almanac.seasons(eph))
    for ti, yi in zip(t, y):
        out('season', stamp(ti), seasons[yi].replace(' ', '_'))


def conjunctions():
    for name in ['Mercury', 'Venus', 'Mars', 'Jupiter', 'Saturn']:
        t, y = find_discrete(*span(2024, 1, 2027, 1),
                             almanac.oppositions_conjunctions(eph, eph[PLANETS[name]]))
        for ti, yi in zip(t, y):
            # Mercury and Venus cross 180 degrees never: their change of
            # side is the inferior conjunction.
            inner = name in ('Mercury', 'Venus')
            out('opp' if yi == 1 and not inner else 'conj', stamp(ti), name)


def elongations():
    for name in ['Mercury', 'Venus']:
        planet = eph[PLANETS[name]]

        def angle(t):
            e = earth.at(t)
            return e.observe(planet).apparent().separation_from(e.observe(sun).apparent()).degrees
        angle.step_days = 5
        for ti, v in zip(*find_maxima(*span(2024, 1, 2027, 1), angle)):
            out('elong', stamp(ti), name, '%.2f' % v)


def lunar_eclipses():
    kinds = ['Penumbral', 'Partial', 'Full']
    t, y, d = eclipselib.lunar_eclipses(*span(2018, 1, 2027, 1), eph)
    for i, ti in enumerate(t):
        r = d['moon_radius_radians'][i]
        c = d['closest_approach_radians'][i]
        umbral = (d['umbra_radius_radians'][i] + r - c) / (2 * r)
        penumbral = (d['penumbra_radius_radians'][i] + r - c) / (2 * r)
        out('lunar', stamp(ti), kinds[y[i]], '%.3f' % umbral, '%.3f' % penumbral)


def sun_moon(place):
    observer = earth + place

    def separation(t):
        o = observer.at(t)
        s, m = o.observe(sun).apparent(), o.observe(moon).apparent()
        rs = np.arcsin(SUN_KM / s.distance().km)
        rm = np.arcsin(MOON_KM / m.distance().km)
        return s.separation_from(m).radians, rs, rm, s.altaz()[0].degrees
    return separation


def solar_eclipse(label, y, m, d):
    lat, lon = PLACES[label]
    f = sun_moon(wgs84.latlon(lat, lon))

    def gap(t):
        sep, rs, rm, _ = f(t)
        return sep - rs - rm
    gap.step_days = 1 / 1440
    day0, day1 = ts.utc(y, m, d), ts.utc(y, m, d + 1)
    t, v = find_minima(day0, day1, gap)
    if len(t) == 0 or v[0] >= 0:
        out('solar', '%04d-%02d-%02d' % (y, m, d), label, 'none')
        return
    sep, rs, rm, alt = f(t[0])
    kind = 'Partial'
    if rm >= rs and sep <= rm - rs:
        kind = 'Full'
    elif rm < rs and sep <= rs - rm:
        kind = 'Annular'
    inside = lambda t: gap(t) < 0
    inside.step_days = 1 / 1440
    tc, yc = find_discrete(day0, day1, inside)
    contacts = [stamp(x) for x in tc]
    out('solar', stamp(t[0]), label, kind, '%.3f' % ((rs + rm - sep) / (2 * rs)),
        'alt=%.1f' % alt, 'contacts=' + ','.join(contacts))


def moon_planet(label, name, y0, m0, y1, m1):
    lat, lon = PLACES[label]
    observer = earth + wgs84.latlon(lat, lon)
    planet = eph[PLANETS[name]]

    def sep(t):
        o = observer.at(t)
        return o.observe(moon).apparent().separation_from(o.observe(planet).apparent()).degrees

    def covered(t):
        o = observer.at(t)
        m = o.observe(moon).apparent()
        return m.separation_from(o.observe(planet).apparent()).radians < np.arcsin(
            MOON_KM / m.distance().km)
    sep.step_days = 0.25
    covered.step_days = 1 / 1440
    t0, t1 = span(y0, m0, y1, m1)
    for ti, v in zip(*find_minima(t0, t1, sep)):
        if v < 10:
            out('approach', stamp(ti), label, name, '%.2f' % v)
            if v < 0.6:
                tc, yc = find_discrete(ti - 0.1, ti + 0.1, covered)
                for x, c in zip(tc, yc):
                    out('occult', stamp(x), label, name, 'begins' if c else 'ends')


def rise_transit_set(label, body, y, m, days):
    lat, lon = PLACES[label]
    place = wgs84.latlon(lat, lon)
    target = {'Sun': sun, 'Moon': moon}[body]
    radius = 16 / 60 if body == 'Sun' else 15.5 / 60
    t0, t1 = ts.utc(y, m, 1), ts.utc(y, m, 1 + days)
    f = almanac.risings_and_settings(eph, target, place, horizon_degrees=-34 / 60,
                                     radius_degrees=radius)
    # Half-hour steps: near the polar circles the Moon may dip below the
    # horizon for two hours only.
    f.step_days = 1 / 48
    for ti, yi in zip(*find_discrete(t0, t1, f)):
        out('rise' if yi else 'set', stamp(ti), label, body)
    transits = almanac.meridian_transits(eph, target, place)
    transits.step_days = 1 / 48
    for ti, yi in zip(*find_discrete(t0, t1, transits)):
        if yi:
            out('transit', stamp(ti), label, body)


print('// Generated by tools/reference/almanac_reference.py from JPL DE405 with python3-skyfield')
print('// %s; do not edit. Lines: kind, UT instant, fields.' % __import__('skyfield').__version__)
print('constexpr const char* kAlmanacReference = R"(')
phases_and_seasons()
conjunctions()
elongations()
lunar_eclipses()
for args in [('Madrid', 2026, 8, 12), ('Leon', 2026, 8, 12), ('Bordeaux', 2026, 8, 12),
             ('Paris', 2026, 8, 12), ('Paris', 2024, 4, 8), ('Dallas', 2024, 4, 8),
             ('Sydney', 2025, 9, 21)]:
    solar_eclipse(*args)
moon_planet('Bordeaux', 'Mars', 2008, 10, 2008, 11)
moon_planet('Bordeaux', 'Saturn', 1979, 7, 1979, 8)
moon_planet('Paris', 'Neptune', 2008, 10, 2008, 11)
moon_planet('Bordeaux', 'Neptune', 2008, 10, 2008, 11)
moon_planet('Paris', 'Neptune', 2024, 9, 2024, 10)
moon_planet('Paris', 'Neptune', 2024, 11, 2024, 12)
rise_transit_set('Tromso', 'Sun', 2024, 6, 3)
rise_transit_set('Tromso', 'Sun', 2024, 5, 22)
rise_transit_set('Sydney', 'Sun', 2024, 6, 3)
rise_transit_set('Tromso', 'Moon', 2024, 6, 14)
rise_transit_set('Paris', 'Moon', 2024, 3, 10)
print(')";')
