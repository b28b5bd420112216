"""The pictures of images/: sky glow strips, planet discs, the comet, the 23
Moon phases, the Messier photographs, the landscapes and the world map.

Photographs and maps come from the pinned packages; the glow strips, the
comet, the Moon phases (rendered from a public-domain Moon map) and the
default mountain landscape are drawn here. ImageMagick's convert does the
decoding, resampling and JPEG encoding; pixel work is plain Python."""

import json
import math
import os
import random
import re
import struct
import subprocess

from misc_common import SourceError, package_label, source_file

JPEG = ["-strip", "-sampling-factor", "1x1", "-quality"]


def run(args, what):
    try:
        subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise SystemExit("data_misc: ImageMagick's convert is needed (Debian package imagemagick)")
    except subprocess.CalledProcessError as e:
        raise SourceError(what, f"convert failed: {e.stderr.decode(errors='replace').strip()[-300:]}") from None


def read_raw(path, width, height, what, channels="rgb", extra=()):
    """Decode a picture to raw 8-bit samples at the given size."""
    try:
        out = subprocess.run(["convert", path, *extra, "-resize", f"{width}x{height}!",
                              "-depth", "8", f"{channels}:-"], check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    except subprocess.CalledProcessError as e:
        raise SourceError(what, f"{os.path.basename(path)} cannot be decoded: "
                                f"{e.stderr.decode(errors='replace').strip()[-200:]}") from None
    if len(out) != width * height * len(channels):
        raise SourceError(what, f"{os.path.basename(path)} decoded to an unexpected size")
    return out


def save_jpeg(pixels, width, height, path, quality=90):
    """RGB bytes -> JPEG (through a PPM on stdin)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ppm = b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels)
    try:
        subprocess.run(["convert", "ppm:-", *JPEG, str(quality), path], input=ppm, check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except subprocess.CalledProcessError as e:
        raise SystemExit(f"data_misc: cannot write {path}: {e.stderr.decode(errors='replace')}")


def save_bmp(pixels, width, height, path):
    """RGB bytes (top row first) -> 24-bit BMP (bottom row first, BGR)."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(pixels[y * width * 3:(y + 1) * width * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    body = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


# ------------------------------------------------------------ glow strips

def glow_strips(out):
    """ciel.bmp: the daylight strip, copied opaque with the horizon at row 100;
    its top row is the daytime sky colour (160, 200, 255), whitening into the
    haze at the horizon. ciel2.bmp: the night strip, combined by OR with the
    horizon at row 300: a faint airglow and light-pollution band."""
    w, h = 200, 400
    day = bytearray()
    sky, haze = (160, 200, 255), (206, 222, 240)
    for y in range(h):
        f = min(1.0, y / 100.0) ** 2.2
        day += bytes(clamp(s + (z - s) * f) for s, z in zip(sky, haze)) * w
    save_bmp(day, w, h, os.path.join(out, "images", "ciel.bmp"))
    night = bytearray()
    glow = (26, 27, 38)
    for y in range(h):
        above = 300 - y
        f = math.exp(-above / 45.0) if above > 0 else 1.0 - 0.4 * min(1.0, -above / 100.0)
        night += bytes(clamp(g * f) for g in glow) * w
    save_bmp(night, w, h, os.path.join(out, "images", "ciel2.bmp"))


# ------------------------------------------------------------ planets, comet

PLANETS = [("mercury", "mercure", None), ("venus", "venus", None), ("mars", "mars", None),
           ("jupiter", "jupiter", None), ("saturn", "saturne", None),
           # Uranus sits small inside its ring frame: keep the disc only
           ("uranus", "uranus", "120x120+68+66"), ("neptune", "neptune", None),
           ("pluto", "pluton", None)]


def planet_pictures(out):
    """Ready-made discs: transparency flattened on black (the chart combines
    them by OR, so black is transparent there too)."""
    for src, dst, crop in PLANETS:
        path = source_file("kstars-data", f"usr/share/kstars/textures/{src}.png")
        args = ["convert", path, "-background", "black", "-alpha", "remove", "-alpha", "off"]
        if crop:
            args += ["-crop", crop, "+repage"]
        run(args + [*JPEG, "92", os.path.join(out, "images", dst + ".jpg")], package_label("kstars-data"))


def comet_picture(out):
    """A comet on black: star-like nucleus, round coma and a curved, widening
    dust tail towards the upper right, with a fainter straight ion tail."""
    n = 200
    c = n / 2
    px = bytearray(n * n * 3)
    ang = math.radians(40.0)                 # tail direction above the +x axis
    ux, uy = math.cos(ang), -math.sin(ang)   # screen y runs downwards
    vx, vy = -uy, ux
    for y in range(n):
        for x in range(n):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy)
            s = dx * ux + dy * uy            # along the tail
            t = dx * vx + dy * vy            # across it
            nucleus = 255 * math.exp(-(r / 2.2) ** 2)
            coma = 170 * math.exp(-r / 9.0)
            dust = ion = 0.0
            if s > 0:
                bend = 0.0025 * s * s        # dust lags behind: a gentle curve
                width = 5.0 + 0.38 * s
                dust = 120 * math.exp(-((t - bend) / width) ** 2) * math.exp(-s / 70.0)
                ion = 70 * math.exp(-(t / (2.0 + 0.06 * s)) ** 2) * math.exp(-s / 110.0)
            edge = max(0.0, min(1.0, (c - 2 - r) / 12.0)) if r > c - 14 else 1.0
            R = (nucleus + coma + dust * 1.0 + ion * 0.65) * edge
            G = (nucleus + coma + dust * 0.97 + ion * 0.8) * edge
            B = (nucleus + coma * 1.05 + dust * 0.85 + ion * 1.0) * edge
            i = (y * n + x) * 3
            px[i:i + 3] = bytes((clamp(R), clamp(G), clamp(B)))
    save_jpeg(px, n, n, os.path.join(out, "images", "comete.jpg"), 92)


# ------------------------------------------------------------ Moon phases

MOON_SIZE = 256
MOON_DISC = 0.9   # disc radius / half picture: the chart draws the picture 1.1 x the Moon's size


def moon_phase_elongation(n):
    """Elongation (0..360, waxing below 180) at which the chart shows phase
    picture n: n = 2..13 while waxing at 15 (n - 1) degrees, n = 11..22 while
    waning at 15 (n + 1); pictures 11 to 13 serve both sides of full Moon."""
    if n <= 10:
        return 15.0 * (n - 1)
    if n <= 13:
        return 180.0
    return 15.0 * (n + 1)


def moon_phases(out):
    """Orthographic discs of the near side, north up, lit from the right while
    waxing; terminator ramp over lit in [-0.02, 0.04], limb darkening
    0.75 + 0.25 z; the unlit side black (the chart lays its own shadow)."""
    tw, th = 2048, 1024
    tex = read_raw(source_file("stellarium-data", "usr/share/stellarium/textures/moon_4k.jpg"),
                   tw, th, package_label("stellarium-data"))
    n = MOON_SIZE
    half = n / 2
    rad = half * MOON_DISC
    geo = []   # (index, x, z, r, g, b, edge) of disc pixels
    for py in range(n):
        for px_ in range(n):
            x = (px_ + 0.5 - half) / rad
            y = (half - py - 0.5) / rad
            rr = x * x + y * y
            if rr >= 1.0 + 2.0 / rad:
                continue
            edge = max(0.0, min(1.0, (1.0 - math.sqrt(rr)) * rad + 0.5))
            z = math.sqrt(max(0.0, 1.0 - rr))
            lat = math.asin(max(-1.0, min(1.0, y)))
            lon = math.atan2(x, z)
            u = (math.degrees(lon) / 360.0 + 0.5) % 1.0
            v = 0.5 - math.degrees(lat) / 180.0
            ti = (min(th - 1, int(v * th)) * tw + min(tw - 1, int(u * tw))) * 3
            shade = (0.75 + 0.25 * z) * edge
            geo.append(((py * n + px_) * 3, x, z, tex[ti] * shade, tex[ti + 1] * shade,
                        tex[ti + 2] * shade))
    for k in range(1, 24):
        s = math.radians(180.0 - moon_phase_elongation(k))   # Sun direction seen from the Moon
        ss, cs = math.sin(s), math.cos(s)
        img = bytearray(n * n * 3)
        for i, x, z, r, g, b in geo:
            lit = x * ss + z * cs
            f = 0.0 if lit <= -0.02 else 1.0 if lit >= 0.04 else (lit + 0.02) / 0.06
            if f > 0.0:
                img[i:i + 3] = bytes((clamp(r * f), clamp(g * f), clamp(b * f)))
        save_jpeg(img, n, n, os.path.join(out, "images", f"lunation_small {k:02d}.jpg"), 90)


# ------------------------------------------------------------ Messier photos

# Messier number -> (picture file, Stellarium texture, size in pixels)
MESSIER = [(42, "M42.jpg", "m42.png", 200), (31, "M31.jpg", "m31.png", 300),
           (1, "CP/M1.jpg", "m1dumont.png", 200), (3, "CP/M3.jpg", "m3.png", 300),
           (27, "CP/M27.jpg", "m27dumont.png", 200), (57, "CP/M57.jpg", "m57dumont.png", 200),
           (33, "CP/M33.jpg", "m33.png", 300), (51, "CP/M51.jpg", "m51-vasey.png", 300),
           (104, "CP/M104.jpg", "m104.png", 300), (20, "CP/M20.jpg", "m20.png", 300),
           (8, "CP/M8.jpg", "m8.png", 400), (100, "CP/M100.jpg", "m100.png", 200),
           (101, "CP/M101.jpg", "m101-vasey.png", 300), (106, "CP/M106.jpg", "m106-vasey.png", 200),
           (109, "CP/M109.jpg", "m109.png", 200), (61, "CP/M61.jpg", "m61.png", 150),
           (63, "CP/M63.jpg", "m63-vasey.png", 200), (64, "CP/M64.jpg", "m64.png", 200),
           (65, "CP/M65.jpg", "m65.png", 200), (74, "CP/M74.jpg", "m74.png", 300),
           (81, "CP/M81.jpg", "m81-vasey.png", 300), (77, "CP/M77.jpg", "m77.png", 200),
           (83, "CP/M83.jpg", "m83.png", 300), (94, "CP/M94.jpg", "m94.png", 300),
           (97, "CP/M97.jpg", "m97dumont.png", 200), (99, "CP/M99.jpg", "m99.png", 200),
           (87, "CP/M87.jpg", "virgo_cluster.png", 300), (17, "CP/M17.jpg", "m17.png", 200),
           (96, "CP/M96.jpg", "m96-vasey.png", 150)]

# The picture spans this many times the object's catalogue major axis.
MESSIER_FRAME = 1.3
# Precise J2000 places of the objects whose photograph is not centred on them
# (M87 has none of its own: it is cut out of the Virgo cluster field).
CENTRES = {42: (83.822096, -5.391100), 31: (10.684707, 41.268747), 87: (187.70593, 12.39112)}
# Frames at least this wide (degrees) are centred on the listed place of the
# object; smaller ones on the photograph's centre, which is more precise.
CENTRE_ON_PLACE = 20.0 / 60.0


def texture_catalogue():
    """Stellarium's nebula texture list (its JSON has numbers such as -.97)."""
    path = source_file("stellarium-data", "usr/share/stellarium/nebulae/default/textures.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"(?<=[\[,\s])(-?)\.(\d)", r"\g<1>0.\2", text)
    try:
        doc = json.loads(text)
    except ValueError as e:
        raise SourceError(package_label("stellarium-data"), f"textures.json unreadable: {e}") from None
    return {t["imageUrl"]: t for t in doc["subTiles"]}


def gnomonic(ra, dec, ra0, dec0):
    a, d, a0, d0 = map(math.radians, (ra, dec, ra0, dec0))
    cc = math.sin(d0) * math.sin(d) + math.cos(d0) * math.cos(d) * math.cos(a - a0)
    xi = math.cos(d) * math.sin(a - a0) / cc
    eta = (math.cos(d0) * math.sin(d) - math.sin(d0) * math.cos(d) * math.cos(a - a0)) / cc
    return math.degrees(xi), math.degrees(eta)


def messier_places():
    """Messier number -> (RA, Dec, major axis in arcmin) from d3-celestial."""
    path = source_file("d3-celestial", "package/data/messier.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    places = {}
    for feat in doc["features"]:
        nums = [float(v) for v in re.findall(r"[\d.]+", str(feat["properties"].get("dim", "")))]
        lon, lat = feat["geometry"]["coordinates"]
        places[int(feat["id"][1:])] = (lon % 360.0, lat, max(nums) if nums else 10.0)
    return places


def messier_pictures(out):
    """Each photograph resampled into a square frame centred on the object,
    north up and east to the left (the chart turns it by the object's
    orientation), the object's major axis spanning 1/1.3 of the frame; the sky
    background is set to black since the chart combines pictures by OR."""
    tiles = texture_catalogue()
    places = messier_places()
    credits = []
    fields = []
    for number, name, texture, size in MESSIER:
        tile = tiles.get(texture)
        if tile is None or number not in places:
            raise SourceError(package_label("stellarium-data"), f"textures.json lacks {texture}")
        corners = tile["worldCoords"][0]
        tcoords = tile["textureCoords"][0]
        path = source_file("stellarium-data", f"usr/share/stellarium/nebulae/default/{texture}")
        w, h = map(int, subprocess.run(["identify", "-format", "%w %h", path], check=True,
                                       stdout=subprocess.PIPE).stdout.split())
        vec = [0.0, 0.0, 0.0]
        for ra, dec in corners:
            a, d = math.radians(ra), math.radians(dec)
            vec = [vec[0] + math.cos(d) * math.cos(a), vec[1] + math.cos(d) * math.sin(a),
                   vec[2] + math.sin(d)]
        tra = math.degrees(math.atan2(vec[1], vec[0])) % 360.0
        tdec = math.degrees(math.atan2(vec[2], math.hypot(vec[0], vec[1])))
        pra, pdec, major = places[number]
        frame = major / 60.0 * MESSIER_FRAME
        if number in CENTRES:
            ra0, dec0 = CENTRES[number]
        elif frame >= CENTRE_ON_PLACE:
            ra0, dec0 = pra, pdec
        else:
            ra0, dec0 = tra, tdec
        # the frame stays within the photograph
        side = min(math.hypot(*(p - q for p, q in zip(gnomonic(*corners[0], ra0, dec0),
                                                        gnomonic(*corners[1], ra0, dec0)))),
                   math.hypot(*(p - q for p, q in zip(gnomonic(*corners[1], ra0, dec0),
                                                        gnomonic(*corners[2], ra0, dec0)))))
        if number != 87:
            frame = min(frame, side)
        scale = size / frame                      # pixels per degree
        pairs = []
        for (ra, dec), (u, v) in zip(corners, tcoords):
            xi, eta = gnomonic(ra, dec, ra0, dec0)
            # texture v runs from the bottom row (0) to the top row (1)
            pairs.append(f"{u * w:.3f},{(1 - v) * h:.3f} {size / 2 - xi * scale:.3f},{size / 2 - eta * scale:.3f}")
        dest = os.path.join(out, "images", name)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        run(["convert", path, "-background", "black", "-alpha", "remove", "-alpha", "off",
             "-virtual-pixel", "black", "-define", f"distort:viewport={size}x{size}+0+0",
             "-distort", "Perspective", "  ".join(pairs), "+repage",
             "-channel", "RGB", "-contrast-stretch", "2%x0.3%", "+channel",
             *JPEG, "90", dest], package_label("stellarium-data"))
        fields.append(f"{name} {ra0:.6f} {dec0:.6f} {frame:.6f}")
        credit = tile.get("imageCredits", {})
        credit = credit.get("short") or credit.get("Short") or "Stellarium"
        credits.append((name, f"M{number}", credit))
    write_fields(out, fields)
    return credits


def write_fields(out, fields):
    """images/deep_sky_fields.txt: for every photograph, the J2000 place of its
    centre and the width of its square frame (degrees), north up and east on the
    left; the chart lays each photograph on this field."""
    head = ["# Deep-sky photographs: name (under images/), centre RA and Dec (J2000,",
            "# degrees), width of the square frame (degrees); north up, east on the left."]
    with open(os.path.join(out, "images", "deep_sky_fields.txt"), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(head + fields) + "\n")


# ------------------------------------------------------------ landscapes

LAND_W, LAND_H, HORIZON = 3000, 534, 210     # 180 degrees of azimuth, 16.7 px per degree


def periodic_profile(seed, base_row, amplitude):
    """A ridge line repeating every LAND_W columns: the row of the ridge for
    every column. Low harmonics shape the range, high ones (folded into sharp
    crests) the peaks."""
    rnd = random.Random(seed)
    terms = []
    for freq in (1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144):
        amp = amplitude * rnd.uniform(0.6, 1.0) / (freq ** 0.5 if freq <= 13 else freq ** 0.95)
        terms.append((freq, rnd.uniform(0, 2 * math.pi), amp))
    rows = []
    for x in range(LAND_W):
        t = 2 * math.pi * x / LAND_W
        v = 0.0
        for freq, phase, amp in terms:
            s = math.sin(freq * t + phase)
            v += amp * (1.0 - 2.0 * abs(s)) if freq >= 8 else amp * s
        rows.append(base_row - v)
    return rows


def mountains(out):
    """The default landscape (montagnes(mountains).cfg): three periodic ranges,
    far snow-capped peaks in blue haze, a forested middle range and dark near
    slopes. Colours stay dim so that the same picture suits day and night (the
    default description always uses its first mask)."""
    far = periodic_profile(11, HORIZON - 62, 40)
    mid = periodic_profile(23, HORIZON - 22, 20)
    near = periodic_profile(37, HORIZON + 2, 10)
    rnd = random.Random(5)
    noise = [rnd.random() for _ in range(4096)]
    colour = bytearray(LAND_W * LAND_H * 3)
    mask = bytearray(b"\xff" * (LAND_W * LAND_H * 3))
    snowline = min(far) + 0.45 * (max(far) - min(far))
    for x in range(LAND_W):
        f_top, m_top, n_top = far[x], mid[x], near[x]
        for y in range(int(min(f_top, m_top, n_top, HORIZON)), LAND_H):
            grain = noise[(x * 31 + y * 57) & 4095] - 0.5
            if y >= n_top:
                depth = min(1.0, (y - n_top) / 160.0)
                c = (15 + 8 * grain - 7 * depth, 21 + 9 * grain - 9 * depth, 15 + 5 * grain - 6 * depth)
            elif y >= m_top:
                lift = max(0.0, 1.0 - (y - m_top) / 40.0)
                c = (24 + 8 * lift + 7 * grain, 31 + 8 * lift + 8 * grain, 36 + 9 * lift + 6 * grain)
            elif y >= f_top:
                snow = max(0.0, 1.0 - (y - f_top) / 16.0) * max(0.0, min(1.0, (snowline - y) / 25.0 + 0.3))
                c = (46 + 52 * snow + 5 * grain, 53 + 54 * snow + 5 * grain, 74 + 50 * snow + 5 * grain)
            else:
                c = (20, 26, 24)
            i = (y * LAND_W + x) * 3
            px = bytes(clamp(v) for v in c)
            colour[i:i + 3] = px
            mask[i:i + 3] = px
    save_jpeg(colour, LAND_W, LAND_H, os.path.join(out, "images", "paysage2.jpg"), 95)
    save_jpeg(mask, LAND_W, LAND_H, os.path.join(out, "images", "paysage.jpg"), 95)
    write_description(out, "montagnes(mountains).cfg",
                      ["paysage.jpg", "paysage.jpg", "paysage.jpg", "paysage2.jpg"])


def write_description(out, name, lines):
    """Four lines (day, twilight and night masks, colour picture), CR LF ended."""
    with open(os.path.join(out, "images", name), "wb") as f:
        f.write(b"".join(l.encode("ascii") + b"\r\n" for l in lines))


def countryside(out):
    """A second landscape from Stellarium's Guereins panorama (8 sides of 45
    degrees, 40 degrees tall with the bottom 21.4 degrees below the horizon):
    200 degrees of it at our scale, the last 20 cross-faded into the first so
    that the 180-degree picture repeats without a seam. Masks: day shows the
    colours as they are, twilight and night a black silhouette."""
    root = "usr/share/stellarium/landscapes/guereins/"
    sides = [source_file("stellarium-data", root + f"guereins{k}.png") for k in (4, 5, 6, 7, 8, 1, 2, 3)]
    what = package_label("stellarium-data")
    side_px = 256
    full_w = side_px * 8                              # 360 degrees
    scale = (LAND_W / 180.0) / (full_w / 360.0)       # to 16.7 px per degree
    tall = round(side_px * scale)
    horizon_src = side_px * (1 - 21.4 / 40.0)         # rows from the top to the horizon
    top = round(horizon_src * scale) - HORIZON
    full = round(full_w * scale)                      # 360 degrees at our scale
    try:
        whole = subprocess.run(["convert", *sides, "+append", "-resize", f"{full}x{tall}!",
                                "-crop", f"{full}x{LAND_H}+0+{top}", "+repage", "-background", "none",
                                "-extent", f"{full}x{LAND_H}", "-depth", "8", "rgba:-"],
                               check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    except subprocess.CalledProcessError as e:
        raise SourceError(what, f"Guereins panorama: {e.stderr.decode(errors='replace')[-200:]}") from None
    if len(whole) != full * LAND_H * 4:
        raise SourceError(what, "Guereins panorama decoded to an unexpected size")
    span = LAND_W + LAND_W // 9                       # 200 degrees
    overlap = span - LAND_W
    # Start where both ends of the cross-fade show the least above the horizon.
    height = [sum(1 for y in range(HORIZON) if whole[(y * full + x) * 4 + 3] >= 128) for x in range(full)]
    start = min(range(0, full, 25), key=lambda s: sum(height[(s + k) % full] + height[(s + LAND_W + k) % full]
                                                       for k in range(overlap)))
    raw = bytearray()
    for y in range(LAND_H):
        row = whole[y * full * 4:(y + 1) * full * 4]
        raw += (row + row)[start * 4:(start + span) * 4]
    colour = bytearray(LAND_W * LAND_H * 3)
    day = bytearray(b"\xff" * (LAND_W * LAND_H * 3))
    night = bytearray(b"\xff" * (LAND_W * LAND_H * 3))
    dim = 0.8
    for y in range(LAND_H):
        row = y * span * 4
        for x in range(LAND_W):
            i = row + x * 4
            r, g, b, a = raw[i], raw[i + 1], raw[i + 2], raw[i + 3]
            if x < overlap:                            # blend with the columns 180 degrees on
                w = x / overlap
                j = row + (x + LAND_W) * 4
                r2, g2, b2, a2 = raw[j], raw[j + 1], raw[j + 2], raw[j + 3]
                pa = a * w + a2 * (1 - w)
                if pa > 0:
                    r = (r * a * w + r2 * a2 * (1 - w)) / pa
                    g = (g * a * w + g2 * a2 * (1 - w)) / pa
                    b = (b * a * w + b2 * a2 * (1 - w)) / pa
                a = pa
            if a < 128 and y < HORIZON:
                continue                                # sky
            if a < 128:                                 # below the horizon: never sky
                r, g, b = 30, 40, 20
            o = (y * LAND_W + x) * 3
            px = bytes((clamp(r * dim), clamp(g * dim), clamp(b * dim)))
            colour[o:o + 3] = px
            day[o:o + 3] = px
            night[o:o + 3] = b"\0\0\0"
    save_jpeg(colour, LAND_W, LAND_H, os.path.join(out, "images", "campagne.jpg"), 92)
    save_jpeg(day, LAND_W, LAND_H, os.path.join(out, "images", "campagne_jour.jpg"), 95)
    save_jpeg(night, LAND_W, LAND_H, os.path.join(out, "images", "campagne_nuit.jpg"), 95)
    write_description(out, "campagne(countryside).cfg",
                      ["campagne_jour.jpg", "campagne_nuit.jpg", "campagne_nuit.jpg", "campagne.jpg"])


# ------------------------------------------------------------ world map

WORLD_MAP = "monde.jpg"


def world_map(out):
    """512 x 257 plate carree, 180 W at the left edge, 90 N at the top."""
    src = source_file("xplanet-images", "usr/share/xplanet/images/earth.jpg")
    run(["convert", src, "-resize", "512x257!", *JPEG, "90", os.path.join(out, "images", WORLD_MAP)],
        package_label("xplanet-images"))


def build(out):
    os.makedirs(os.path.join(out, "images", "CP"), exist_ok=True)
    glow_strips(out)
    planet_pictures(out)
    comet_picture(out)
    moon_phases(out)
    credits = messier_pictures(out)
    mountains(out)
    countryside(out)
    world_map(out)
    return credits
