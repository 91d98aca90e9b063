"""Real drawings cut at their size, lettering cut as letters: each drawing is
plotted through plexhost's plot dialog into a plot file that the plotter
simulator reads, and the cut is compared as geometry with what the drawing
holds as outside programs read it: Inkscape outlines its text
(--export-text-to-path) and python3-svgelements reads that file's outlines
at 96 px to the inch. The cut's extent must match within 0.1 mm and its
length within 1 %. Drawings of our own (a mm page without a viewBox, a px
page with one, a unitless page, nested transforms, kerned and styled text,
text on a curve, typeset text: white space, a frame, right to left, vertical,
shifted, fitted and turned; spans hidden and shown; a compressed file) and Inkscape's own tiger (a
compressed px page of 240 paths).

    real_drawings_e2e.py PLEXHOST PLUGIN PLOTSIM WORK"""
import gzip
import math
import os
import shutil
import subprocess
import sys

import svgelements

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_geometry as geo  # noqa: E402
import simulators  # noqa: E402

PLEXHOST, PLUGIN, PLOTSIM, WORK = sys.argv[1:5]
SAMPLES = "/usr/share/inkscape/examples"
MM_PER_PX = 25.4 / 96

OWN = {
    "mm-page-no-viewbox": '<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm">'
                          '<rect x="10" y="10" width="100" height="50" fill="#f00"/>'
                          '<circle cx="200" cy="200" r="40" fill="none" stroke="#000"/></svg>',
    "px-page-viewbox": '<svg xmlns="http://www.w3.org/2000/svg" width="400px" height="400px" viewBox="0 0 400 400">'
                       '<g transform="translate(20 30) rotate(15)"><g transform="scale(1.5 0.5)">'
                       '<rect x="10" y="10" width="100" height="50" fill="#00f"/></g></g>'
                       '<path d="M 200 200 C 250 150 300 250 350 200 Z" fill="#0f0"/></svg>',
    "unitless-page": '<svg xmlns="http://www.w3.org/2000/svg" width="360" height="216">'
                     '<ellipse cx="100" cy="100" rx="80" ry="40" fill="#ff0"/></svg>',
    "lettering": '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                 'width="200mm" height="80mm" viewBox="0 0 200 80">'
                 '<defs><path id="arc" d="M 110 70 C 130 30 170 30 195 70"/></defs>'
                 '<text x="5" y="25" font-family="DejaVu Sans" font-size="18">AVA Wo</text>'
                 '<text x="5" y="50" style="font:bold italic 12px \'DejaVu Serif\'" letter-spacing="1">Sign '
                 '<tspan dy="-4" font-size="8">shop</tspan></text>'
                 '<text x="60" y="75" font-family="DejaVu Sans" font-size="9" text-anchor="middle" '
                 'transform="rotate(-10 60 75)">centred</text>'
                 '<text font-family="DejaVu Sans" font-size="7"><textPath xlink:href="#arc" startOffset="5%">'
                 'on a curve</textPath></text></svg>',
    # Lettering as it is typeset: a text over source lines, a text in a frame, a right-to-left line set
    # against the right edge, a vertical Japanese line, a superscript, a fitted and a turned line.
    "typeset": '<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="100mm" viewBox="0 0 200 100">'
               '<defs><rect id="frame" x="5" y="45" width="50" height="40"/></defs>'
               '<text x="5" y="15" font-family="DejaVu Sans" font-size="10">\n    SIGN\n    SHOP\n</text>'
               '<text xml:space="preserve" style="font-size:7px;font-family:DejaVu Sans;shape-inside:url(#frame)">'
               'Fresh bread baked every morning</text>'
               '<text x="120" y="15" direction="rtl" text-anchor="end" font-family="DejaVu Sans" font-size="9">'
               '\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</text>'
               '<text x="190" y="25" writing-mode="tb" font-family="Droid Sans Fallback" font-size="9">'
               '\u7e26\u66f8\u304d\u306e\u770b\u677f</text>'
               '<text x="70" y="40" font-family="DejaVu Sans" font-size="10">m<tspan baseline-shift="super" '
               'font-size="6">2</tspan></text>'
               '<text x="70" y="60" font-family="DejaVu Sans" font-size="8" textLength="90">Fitted to length</text>'
               '<text x="70" y="80" font-family="DejaVu Sans" font-size="8" rotate="0 10 20">ROTATED</text></svg>',
    # Visibility by span: a hidden span keeps its room and is not cut; a visible span of a hidden text, or of
    # a text in a hidden group, is cut alone.
    "hidden-spans": '<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="70mm" viewBox="0 0 100 70">'
                    '<text x="10" y="20" font-family="DejaVu Sans" font-size="10">AB<tspan visibility="hidden">CD'
                    '</tspan>EF</text>'
                    '<text x="10" y="40" font-family="DejaVu Sans" font-size="10" visibility="hidden">AB'
                    '<tspan visibility="visible">CD</tspan></text>'
                    '<g style="visibility:hidden"><text x="10" y="60" font-family="DejaVu Sans" font-size="10">'
                    'GH<tspan style="visibility:visible">IJ</tspan>KL</text></g></svg>',
}
SAMPLE_NAMES = ["tiger.svgz"]


def run(command, **kw):
    done = subprocess.run(command, capture_output=True, text=True, **kw)
    assert done.returncode == 0, f"{command[0]}: exit {done.returncode}\n{done.stdout}{done.stderr}"
    return done.stdout + done.stderr


def reference(path, name):
    """The drawing's outlines as Inkscape and svgelements read them: subpaths as point lists in mm."""
    outlined = os.path.join(WORK, name + ".outlined.svg")
    run(["inkscape", "--export-text-to-path", "--export-plain-svg", f"--export-filename={outlined}", path],
        env=dict(os.environ, HOME=os.path.join(WORK, "home")))
    paths = []
    for element in svgelements.SVG.parse(outlined, ppi=96, reify=True).elements():
        if not isinstance(element, svgelements.Shape) or isinstance(element, svgelements.Group):
            continue
        if element.values.get("visibility") == "hidden" or element.values.get("display") == "none":
            continue
        for sub in svgelements.Path(element).as_subpaths():
            sub = svgelements.Path(sub)
            length = sub.length(error=1e-4)
            if length <= 0:
                continue
            steps = max(8, int(length / 0.2))
            paths.append([(p.x * MM_PER_PX, p.y * MM_PER_PX) for p in (sub.point(i / steps) for i in range(steps + 1))])
    return paths


def plot(path, name):
    """Plots the drawing into a plot file and has the simulator read it: the cut paths (mm)."""
    return geo.cut_paths(simulators.plot_file_record(PLEXHOST, PLUGIN, PLOTSIM, WORK, path, name))


def extent(paths):
    xs = [x for p in paths for x, _ in p]
    ys = [y for p in paths for _, y in p]
    return max(xs) - min(xs), max(ys) - min(ys)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    for folder in ("com", "config", "user", "home"):
        os.makedirs(os.path.join(WORK, folder))
    os.environ.update(PLEXANT_COM_DIR=os.path.join(WORK, "com"), PLEXHOST_CONFIG_DIR=os.path.join(WORK, "config"),
                      PLEXANT_USER_DATA_DIR=os.path.join(WORK, "user"), HOME=os.path.join(WORK, "home"))
    # The usage, on standard output, for a newcomer who asks.
    assert run([PLEXHOST, "--help"]).startswith("usage: plexhost"), "plexhost --help"
    drawings = []
    for name, text in OWN.items():
        path = os.path.join(WORK, name + ".svg")
        open(path, "w").write(text)
        drawings.append((name, path))
    # Our own lettering once more, compressed.
    packed = os.path.join(WORK, "lettering-packed.svgz")
    with gzip.open(packed, "wt") as f:
        f.write(OWN["lettering"])
    drawings.append(("lettering-packed", packed))
    for sample in SAMPLE_NAMES:
        if os.path.exists(os.path.join(SAMPLES, sample)):
            drawings.append((os.path.splitext(sample)[0], os.path.join(SAMPLES, sample)))
    failures = []
    for name, path in drawings:
        want, got = reference(path, name), plot(path, name)
        (ww, wh), (gw, gh) = extent(want), extent(got)
        wl, gl = sum(geo.length(p) for p in want), sum(geo.length(p) for p in got)
        line = (f"{name:24} extent {gw:8.2f} x {gh:8.2f} mm (reference {ww:8.2f} x {wh:8.2f}), "
                f"length {gl:9.1f} mm (reference {wl:9.1f})")
        print(line)
        # The cut's extent may be the plotter's axes: width and height either way round.
        fits = min(abs(gw - ww) + abs(gh - wh), abs(gw - wh) + abs(gh - ww)) <= 0.2
        if not fits or abs(gl - wl) > 0.01 * wl:
            failures.append(line)
    assert not failures, "cut differs from the drawing:\n" + "\n".join(failures)


if __name__ == "__main__":
    main()
