"""CREDITS.txt of the data folder: every source of the catalogues, tables and
pictures, its licence and the credit line its authors ask for."""

import os

from elements import ascii_text

# (what it gives us, credit line, licence, where we take it from)
SOURCES = [
    ("Bright stars, Sky2000 and Tycho-2 part 1 zones (positions, magnitudes, colours, motions)",
     "Hipparcos and Tycho Catalogues, ESA 1997 (ESA SP-1200); Hipparcos new reduction, "
     "van Leeuwen 2007; via Stellarium 0.22 (GPL-2+)",
     "GPL-2+", "Debian package stellarium-data 0.22.2-1"),
    ("Faint stars of the Tycho-2 zones",
     "Tycho-2 Catalogue, Hog E., Fabricius C., Makarov V.V. et al., A&A 355, L27 (2000)",
     "BSD-2-Clause (astrometry.net index files)",
     "Debian package astrometry-data-tycho2-07-littleendian 2-4"),
    ("Faint stars in Stellarium's star files",
     "NOMAD, U.S. Naval Observatory. Changed by us: the stars were re-zoned into our Sky2000 and "
     "Tycho-2 zone files, their magnitudes rescaled to Tycho BT and VT, and merged with the "
     "Tycho-2 index stars",
     "GPL-2+ (as part of Stellarium's data)", "Debian package stellarium-data 0.22.2-1"),
    ("Designations and combined magnitudes of the bright stars",
     "Yale Bright Star Catalogue, 5th revised ed. (Hoffleit & Warren 1991), via xplanet (GPL-2+)",
     "GPL-2+", "Debian package xplanet 1.3.1-3+b1"),
    ("Deep-sky objects",
     "Stellarium DSO catalogue 3.16 (GPL-2+); names from Stellarium names.dat",
     "GPL-2+", "Debian package stellarium-data 0.22.2-1"),
    ("B-V colours of bright stars",
     "XHIP, Anderson & Francis 2012 (CDS V/137D), via d3-celestial",
     "BSD-3-Clause, (c) 2015 Olaf Frohn", "npm package d3-celestial 0.7.35"),
    ("Comet and asteroid elements (cometes.dat, cometes2.dat, asteroides.dat, asteroides2.dat)",
     "Orbital elements: IAU Minor Planet Center (comets) and NASA/JPL Small-Body Database "
     "(asteroids), via KStars (GPL-2+)",
     "GPL-2+", "Debian package kstars-data 5:3.6.2-2"),
    ("Places (villes.dat), planet and Moon discs",
     "KStars (GPL-2+)", "GPL-2+", "Debian package kstars-data 5:3.6.2-2"),
    ("Constellation boundaries (built into the program)",
     "Davenhall & Leggett 1989 (CDS VI/49), via d3-celestial (BSD-3-Clause, (c) 2015 Olaf Frohn)",
     "BSD-3-Clause", "npm package d3-celestial 0.7.35"),
    ("Constellation figures (built into the program)",
     "d3-celestial, (c) 2015 Olaf Frohn (BSD-3-Clause)", "BSD-3-Clause",
     "npm package d3-celestial 0.7.35"),
    ("Milky Way outlines (voie-lactee/vl1.dat, vl2.dat)",
     "Milky Way Outline Catalog, Jose R. Vieira, via d3-celestial (BSD-3-Clause)",
     "BSD-3-Clause", "npm package d3-celestial 0.7.35"),
    ("Moon map for the phase pictures (lunation_small NN.jpg)",
     "USGS Astrogeology / Clementine (public domain), via Stellarium",
     "public domain", "Debian package stellarium-data 0.22.2-1 (textures/moon_4k.jpg)"),
    ("World map (images/monde.jpg)",
     "xplanet, Hari Nair (GPL-2+)", "GPL-2+", "Debian package xplanet-images 1.3.1-3"),
    ("Landscape 'campagne(countryside).cfg'",
     "Guereins, Fabien Chereau, Stellarium (GPL-2+)", "GPL-2+",
     "Debian package stellarium-data 0.22.2-1 (landscapes/guereins)"),
    ("Delta T (TT - UT) of 1955-2025, yearly (built into the program)",
     "International Earth Rotation and Reference Systems Service (IERS): EOP 14 C04 series and "
     "Bulletin A, as 32.184 s + (TAI - UTC) - (UT1 - UTC); before 1973 the Astronomical "
     "Almanac's table of Delta T (U.S. Naval Observatory). Beyond: Morrison & Stephenson (2004), "
     "J. Hist. Astron. 35, 327; before 1955: Espenak & Meeus (2006), NASA/TP-2006-214141",
     "published values (facts)", "typed into src/core/ephemeris/delta_t.cpp"),
    ("Positions of the Sun, Moon and planets (ephemeris coefficients)",
     "astronomia 4.3.0, (c) 2013 Sonia Keys, (c) 2016 Commenthol (MIT)", "MIT",
     "npm package astronomia 4.3.0"),
]

BSD3 = """d3-celestial: Copyright (c) 2015, Olaf Frohn. All rights reserved.
Redistribution and use in source and binary forms, with or without modification,
are permitted provided that the following conditions are met: (1) redistributions
of source code must retain the above copyright notice, this list of conditions and
the following disclaimer; (2) redistributions in binary form must reproduce the
above copyright notice, this list of conditions and the following disclaimer in
the documentation and/or other materials provided with the distribution; (3)
neither the name of the copyright holder nor the names of its contributors may be
used to endorse or promote products derived from this software without specific
prior written permission. THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND
CONTRIBUTORS "AS IS" AND ANY EXPRESS OR IMPLIED WARRANTIES ARE DISCLAIMED."""


def write(out, messier_credits):
    lines = ["Orbisto data folder: sources and credits", "=" * 40, "",
             "Every file of this folder is derived from the public sources below by the",
             "generators in tools/ of the Orbisto sources (they are the 'source' of these",
             "files in the sense of the GPL). Files derived from GPL-2+ packages are",
             "distributed under the GPL, version 2 or later.", ""]
    for what, credit, licence, origin in SOURCES:
        lines += [what, f"  Credit:  {credit}", f"  Licence: {licence}", f"  From:    {origin}", ""]
    lines += ["Deep-sky photographs (images/M42.jpg, images/M31.jpg, images/CP/M*.jpg)",
              "  From Stellarium's nebula textures (stellarium-data 0.22.2-1, GPL-2+), resampled",
              "  north up and east left; image credits as Stellarium gives them:"]
    for name, obj, credit in messier_credits:
        lines.append(f"    {obj:5s} images/{name:14s} {ascii_text(credit)}")
    lines += ["  M87 is cut out of Stellarium's Virgo cluster field.",
              "  Stellarium's credits for its nebula pictures include: Grasslands Observatory",
              "  (\"Images courtesy of Tim Hunter and James McGaha, Grasslands Observatory\"),",
              "  Stephane Dumont, Peter Vasey (Plover Hill Observatory), Herm Perez,",
              "  Jean-Pierre Bousquet, Maxime Spano and Trevor Gerdes.", "",
              "Our own drawings (no outside source): the sky glow strips ciel.bmp and",
              "ciel2.bmp, the comet picture comete.jpg and the default mountain landscape",
              "(montagnes(mountains).cfg, paysage.jpg, paysage2.jpg).", "",
              BSD3, ""]
    with open(os.path.join(out, "CREDITS.txt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))
