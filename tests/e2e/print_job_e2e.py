"""The print job of the print-and-cut export beside Inkscape: a drawing of a
gradient logo (linear and radial gradients, lettering in a gradient), a
placed PNG (embedded) and JPEG (linked), an image clipped by a circle, a PNG
with a transparent ground over a coloured square, strokes painted by
gradients (a frame, and a dashed line with round caps), and lettering of a
black, a hidden and a red span (as many red and dark pixels as Inkscape
shows), on a printing layer, with a cut layer beside it, exported through the hot-folder
output command on host 15 and host 19. ripsim takes the pair (the print and
the cut job of one bounding box); ghostscript's rendering of the print job
(.tvxpps) and Inkscape's of the drawing without its cut layer, at the page's
size and 144 dpi, differ by more than 32 in a channel in at most 1 % of their
pixels (antialiased edges differ, about 0.7 % here; a gradient printed flat,
a transparent ground printed white, an image left out or moved by a pixel's
width differ in several per cent: 6 % with the first two);
nothing is named left out; host 19's job renders as host 15's, pixel for pixel.

    print_job_e2e.py PLEXHOST PLUGIN15 PLUGIN19 RIPSIM WORK"""
import base64
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import png_pixels  # noqa: E402

PLEXHOST, PLUGIN15, PLUGIN19, RIPSIM, WORK = sys.argv[1:6]
DPI = 144
WIDTH, HEIGHT = 400, 300  # the page in points
DIALOG = '"Plexant Dyelane Output Dialog"'


def run(command, **kw):
    done = subprocess.run(command, capture_output=True, text=True, **kw)
    assert done.returncode == 0, f"{command[0]}: exit {done.returncode}\n{done.stdout}{done.stderr}"
    return done.stdout + done.stderr


def png(width, height, pixel, alpha=False):
    """An 8-bit PNG of pixel(x, y) -> (r, g, b), or (r, g, b, a) where alpha is asked for."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


def drawing():
    """The drawing (in user units of half a point) and the JPEG it links."""
    run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=jpeg", "-dJPEGQ=95", "-r72", "-g64x48",
         "-o", os.path.join(WORK, "photo.jpg"), "-c",
         "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 64 48] /Function << /FunctionType 2 /Domain [0 1] "
         "/C0 [0.1 0.3 0.9] /C1 [1 0.8 0.1] /N 1 >> /Extend [true true] >> shfill "
         "0.9 0.1 0.1 setrgbcolor 20 14 24 20 rectfill showpage"])
    checker = base64.b64encode(png(8, 6, lambda x, y: ((x * 32) % 256, (y * 40) % 256, 255 if (x + y) % 2 else 60)))
    # A blue ring on a transparent ground, a pixel of it to a pixel of the print, none of it partly transparent.
    with open(os.path.join(WORK, "ring.png"), "wb") as f:
        f.write(png(150, 80, lambda x, y: (30, 60, 200, 255 if 18 < ((x - 75) ** 2 + (y - 40) ** 2) ** 0.5 < 36 else 0),
                    alpha=True))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" xmlns:plexant="urn:plexant:document"
 width="{WIDTH}pt" height="{HEIGHT}pt" viewBox="0 0 {2 * WIDTH} {2 * HEIGHT}">
 <defs>
  <linearGradient id="logo" x1="0" y1="0" x2="1" y2="0.3"><stop offset="0" stop-color="#d62728"/>
   <stop offset="0.5" stop-color="#ffdd00"/><stop offset="1" stop-color="#1f77b4"/></linearGradient>
  <linearGradient id="letters" gradientUnits="userSpaceOnUse" x1="0" y1="200" x2="0" y2="250">
   <stop offset="0" stop-color="#000080"/><stop offset="1" stop-color="#00c0ff"/></linearGradient>
  <linearGradient id="rule" gradientUnits="userSpaceOnUse" x1="540" y1="0" x2="780" y2="0">
   <stop offset="0" stop-color="#2ca02c"/><stop offset="1" stop-color="#9467bd"/></linearGradient>
  <radialGradient id="sun" cx="0.5" cy="0.5" r="0.5" fx="0.35" fy="0.35"><stop offset="0" stop-color="#fff"/>
   <stop offset="1" stop-color="#2ca02c"/></radialGradient>
  <clipPath id="round"><circle cx="640" cy="400" r="90"/></clipPath>
 </defs>
 <g inkscape:groupmode="layer" inkscape:label="Art">
  <rect x="40" y="40" width="320" height="120" rx="20" fill="url(#logo)"/>
  <text x="60" y="245" font-family="DejaVu Sans" font-weight="bold" font-size="56" fill="url(#letters)">LOGO</text>
  <circle cx="500" cy="110" r="80" fill="url(#sun)"/>
  <image x="40" y="300" width="160" height="120" transform="rotate(10 120 360)"
   style="image-rendering:pixelated" xlink:href="data:image/png;base64,{checker.decode()}"/>
  <image x="240" y="300" width="192" height="144" xlink:href="photo.jpg"/>
  <g clip-path="url(#round)"><image x="520" y="300" width="240" height="180" xlink:href="photo.jpg"/></g>
  <rect x="620" y="40" width="150" height="80" fill="#ff7f0e"/>
  <image x="620" y="40" width="150" height="80" xlink:href="ring.png"/>
  <rect x="616" y="150" width="158" height="60" fill="none" stroke="url(#logo)" stroke-width="16"/>
  <path d="M560,540 H760" fill="none" stroke="url(#rule)" stroke-width="30" stroke-linecap="round"
   stroke-dasharray="80 40"/>
  <text x="40" y="560" font-family="DejaVu Sans" font-weight="bold" font-size="60">SALE<tspan
   visibility="hidden">50%</tspan><tspan fill="#e30613">NOW</tspan></text>
 </g>
 <g inkscape:groupmode="layer" inkscape:label="Cut" plexant:printable="0">
  <rect x="30" y="30" width="340" height="140" fill="none" stroke="#000"/>
  <circle cx="500" cy="110" r="88" fill="none" stroke="#000"/>
  <circle cx="640" cy="400" r="96" fill="none" stroke="#000"/>
 </g>
</svg>
"""


def export(plugin, art, name):
    """The drawing exported through the hot-folder output command into a hot folder of its own; the print job
    and what plexhost said."""
    hot = os.path.join(WORK, "hot-" + name)
    os.makedirs(hot)
    script = os.path.join(WORK, name + ".script")
    with open(script, "w") as f:
        f.write(f'select all\ndialog {DIALOG} set 8 "{hot}"\ndialog {DIALOG} click 4\nmenu "Plexant Dyelane Output"\n')
    said = run([PLEXHOST, "--plugin", plugin, "--open", art, "--script", script,
                "--preference", "Plexant51", "Plotter", "string", "<kPella-ASeries>"])
    report = os.path.join(WORK, name + ".rip.json")
    done = subprocess.run([RIPSIM, "--hot", hot, "--title", "art.svg", "--json", report], capture_output=True, text=True)
    assert done.returncode == 0, f"ripsim: {done.stderr}\n{open(report).read()}"
    jobs = [f for f in os.listdir(hot) if f.endswith(".tvxpps")]
    assert len(jobs) == 1, f"not one print job: {os.listdir(hot)}"
    return os.path.join(hot, jobs[0]), said


def ghostscript(job, name):
    """The print job's pixels on the page, rows of (r, g, b), and their bytes."""
    out = os.path.join(WORK, name + ".ppm")
    run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", f"-r{DPI}", "-dGraphicsAlphaBits=4",
         f"-dDEVICEWIDTHPOINTS={WIDTH}", f"-dDEVICEHEIGHTPOINTS={HEIGHT}", "-dFIXEDMEDIA", "-o", out, job])
    data = open(out, "rb").read()
    head = re.match(rb"P6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+255\s", data)
    assert head, f"{out} is no PPM"
    width, height = int(head.group(1)), int(head.group(2))
    pixels = data[head.end():]
    return [[tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)]
            for y in range(height)], pixels


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    for folder in ("config", "user", "home"):
        os.makedirs(os.path.join(WORK, folder))
    os.environ.update(PLEXHOST_CONFIG_DIR=os.path.join(WORK, "config"), PLEXANT_USER_DATA_DIR=os.path.join(WORK, "user"),
                      HOME=os.path.join(WORK, "home"))
    text = drawing()
    art = os.path.join(WORK, "art.svg")
    open(art, "w").write(text)
    printed = os.path.join(WORK, "printed.svg")
    # Inkscape's rendering draws a hidden span (its text-to-path does not): it is given one painted with nothing.
    open(printed, "w").write(re.sub(r' <g inkscape:groupmode="layer" inkscape:label="Cut".*?</g>\n', "", text,
                                    flags=re.S).replace('visibility="hidden"', 'fill="none"'))
    inkscape_png = os.path.join(WORK, "inkscape.png")
    run(["inkscape", "--export-type=png", f"--export-dpi={DPI}", "--export-background=white",
         "--export-background-opacity=1", f"--export-filename={inkscape_png}", printed])
    seen = png_pixels(inkscape_png)

    job, said = export(PLUGIN15, art, "15")
    assert "left out" not in said, said
    pixels, raw = ghostscript(job, "15")
    assert len(pixels) == len(seen) and len(pixels[0]) == len(seen[0]), \
        f"ghostscript {len(pixels[0])} x {len(pixels)}, Inkscape {len(seen[0])} x {len(seen)}"
    differing = sum(1 for a, b in zip(pixels, seen) for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 32)
    share = differing / (len(seen) * len(seen[0]))
    print(f"print job beside Inkscape: {100 * share:.2f} % of the pixels differ by more than 32")
    assert share <= 0.01, f"the print job differs from Inkscape's rendering in {100 * share:.2f} % of its pixels"
    # The lettering's spans in their own colours, the hidden one not printed: as many red and as many dark
    # pixels in its band as Inkscape shows, within a tenth.
    for name, wanted in (("red", lambda p: p[0] > 160 and p[1] < 90 and p[2] < 90),
                         ("dark", lambda p: max(p) < 90)):
        counts = [sum(1 for row in rows[495:580] for p in row if wanted(p)) for rows in (pixels, seen)]
        print(f"{name} pixels of the lettering: {counts[0]} printed, {counts[1]} in Inkscape's rendering")
        assert counts[1] > 1000 and abs(counts[0] - counts[1]) <= 0.1 * counts[1], f"{name} lettering: {counts}"

    job19, _ = export(PLUGIN19, art, "19")
    assert ghostscript(job19, "19")[1] == raw, "host 19's print job renders otherwise than host 15's"


if __name__ == "__main__":
    main()
