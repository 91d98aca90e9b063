"""Clip groups as the drawing shows them, through every command: a table of
clipped drawings (a rectangle in a circle, a circle in a rectangle, clips
nested two and three deep, a painted inner clipping path, an open line, an
unfilled outline, a filled and stroked shape) run through plexhost's overlap
removal, extract frame, drop shadow, weed lines, plot (read back by plotsim)
and print-and-cut export (the cut job's paths as ghostscript paints them).
Each result is compared with shapely's intersection of the clips and the art:
the areas the person sees (strokes by their ink) where a command works on
areas, the lines a cutter follows (a fill's outline, a line along its
visible part) where it cuts; and no unpainted path or clip is left behind.
Then the print box: the print job of wide strokes, rendered by ghostscript,
holds all its ink inside its %%BoundingBox. Last, Inkscape's own drawings
with clip paths: the overlap removal's pieces cover what Inkscape paints.

usage: clip_groups_e2e.py PLEXHOST PLUGIN PLOTSIM RIPSIM WORK COMMAND
COMMAND: overlap, frame, shadow, weed, plot, export, print_box or samples
"""
import glob
import math
import os
import re
import shutil
import subprocess
import sys

import shapely.affinity
import shapely.geometry
import shapely.ops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_geometry as geo  # noqa: E402
from png_pixels import png_pixels  # noqa: E402
import simulators  # noqa: E402

PLEXHOST, PLUGIN, PLOTSIM, RIPSIM, WORK, COMMAND = sys.argv[1:7]
MM = 72 / 25.4
HEIGHT = 300  # the page's height (pt): the host's y runs up from its foot
# How far the host's polylines may lie from the true curves (pt), with
# svgelements' reading of the curves that remain.
FLATNESS = 0.02

HEADER = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" '
          'xmlns:plexant="urn:plexant:document" width="400pt" height="300pt" viewBox="0 0 400 300">')
FLAT = shapely.geometry.CAP_STYLE.flat
MITRE = shapely.geometry.JOIN_STYLE.mitre


def circle(cx, cy, r):
    return shapely.geometry.Point(cx, cy).buffer(r, 256)


def rect(x, y, w, h):
    return shapely.geometry.box(x, y, x + w, y + h)


def clipped(shape, *clips):
    for c in clips:
        shape = shape.intersection(c)
    return shape


class Case:
    """A clipped drawing and what shows of it (SVG user space, points, y down):
    painted, back to front, (colour, region) as the person sees it, strokes by
    their ink; cut, what a cutter follows: the outline of each visible piece of
    a fill, each unfilled or open path's line, as far as they show; weed, what
    the weed tool counts as art (the areas of fills and closed outlines, open
    lines, none of them with a stroke's ink)."""

    def __init__(self, name, content, painted, cut, weed=None):
        self.name, self.content, self.painted, self.cut = name, content, painted, cut
        self.weed = weed or shapely.ops.unary_union([r for _, r in painted])


def cases():
    outer_rect, inner_circle = rect(50, 50, 200, 100), circle(100, 100, 60)
    big = rect(20, 20, 300, 200)
    panel = rect(50, 50, 200, 100)
    table = []

    red = clipped(rect(40, 60, 200, 80), circle(100, 100, 60))
    table.append(Case("rectangle in a circle",
                      '<defs><clipPath id="c"><circle cx="100" cy="100" r="60"/></clipPath></defs>'
                      '<g clip-path="url(#c)"><rect x="40" y="60" width="200" height="80" fill="#ff0000"/></g>',
                      [("#ff0000", red)], [red.boundary]))

    red = clipped(circle(150, 120, 70), rect(60, 80, 200, 60))
    table.append(Case("circle in a rectangle",
                      '<defs><clipPath id="c"><rect x="60" y="80" width="200" height="60"/></clipPath></defs>'
                      '<g clip-path="url(#c)"><circle cx="150" cy="120" r="70" fill="#ff0000"/></g>',
                      [("#ff0000", red)], [red.boundary]))

    red = clipped(big, inner_circle, outer_rect)
    blue = clipped(rect(200, 120, 100, 60), outer_rect)
    table.append(Case("a circle's clip inside a rectangle's",
                      '<defs><clipPath id="outer"><rect x="50" y="50" width="200" height="100"/></clipPath>'
                      '<clipPath id="inner"><circle cx="100" cy="100" r="60"/></clipPath></defs>'
                      '<g clip-path="url(#outer)"><g clip-path="url(#inner)">'
                      '<rect x="20" y="20" width="300" height="200" fill="#ff0000"/></g>'
                      '<rect x="200" y="120" width="100" height="60" fill="#0000ff"/></g>',
                      [("#ff0000", red), ("#0000ff", blue)], [red.boundary, blue.boundary]))

    red = clipped(big, circle(150, 120, 80), rect(50, 50, 250, 150), rect(120, 0, 300, 300))
    table.append(Case("three levels deep",
                      '<defs><clipPath id="a"><rect x="120" y="0" width="300" height="300"/></clipPath>'
                      '<clipPath id="b"><rect x="50" y="50" width="250" height="150"/></clipPath>'
                      '<clipPath id="c"><circle cx="150" cy="120" r="80"/></clipPath></defs>'
                      '<g clip-path="url(#a)"><g clip-path="url(#b)"><g clip-path="url(#c)">'
                      '<rect x="20" y="20" width="300" height="200" fill="#ff0000"/></g></g></g>',
                      [("#ff0000", red)], [red.boundary]))

    # The host's own clip groups: the inner clipping path is filled, and its
    # fill shows below the art it clips, inside the outer clip.
    red = clipped(inner_circle, outer_rect)
    green = clipped(rect(60, 60, 60, 60), inner_circle, outer_rect)
    table.append(Case("a painted inner clipping path",
                      '<g plexant:clip="1"><g plexant:clip="1">'
                      '<rect x="60" y="60" width="60" height="60" fill="#00ff00"/>'
                      '<circle cx="100" cy="100" r="60" fill="#ff0000" plexant:clip="1"/></g>'
                      '<rect x="50" y="50" width="200" height="100" fill="none" plexant:clip="1"/></g>',
                      [("#ff0000", red), ("#00ff00", green)], [red.difference(green).boundary, green.boundary],
                      weed=red))

    line = shapely.geometry.LineString([(20, 100), (300, 100)])
    band = clipped(line.buffer(5, cap_style=FLAT), panel)
    table.append(Case("an open line",
                      '<defs><clipPath id="c"><rect x="50" y="50" width="200" height="100"/></clipPath></defs>'
                      '<g clip-path="url(#c)"><path d="M20,100 L300,100" fill="none" stroke="#0000ff" '
                      'stroke-width="10"/></g>',
                      [("#0000ff", band)], [clipped(line, panel)], weed=clipped(line, panel)))

    outline = rect(100, 20, 50, 200)
    ring = clipped(outline.exterior.buffer(2, join_style=MITRE), panel)
    table.append(Case("an unfilled outline",
                      '<defs><clipPath id="c"><rect x="50" y="50" width="200" height="100"/></clipPath></defs>'
                      '<g clip-path="url(#c)"><rect x="100" y="20" width="50" height="200" fill="none" '
                      'stroke="#ff0000" stroke-width="4"/></g>',
                      [("#ff0000", ring)], [clipped(outline.exterior, panel)],
                      weed=clipped(outline, panel)))

    shape, cut_at = rect(100, 75, 200, 50), rect(0, 0, 250, 300)
    stroke = clipped(shape.exterior.buffer(5, join_style=MITRE), cut_at)
    yellow = clipped(shape, cut_at).difference(stroke)
    table.append(Case("a filled and stroked shape",
                      '<defs><clipPath id="c"><rect x="0" y="0" width="250" height="300"/></clipPath></defs>'
                      '<g clip-path="url(#c)"><rect x="100" y="75" width="200" height="50" fill="#ffff00" '
                      'stroke="#0000ff" stroke-width="10"/></g>',
                      [("#ffff00", yellow), ("#0000ff", stroke)], [clipped(shape, cut_at).boundary],
                      weed=clipped(shape, cut_at)))
    return table


# ---- Running the commands --------------------------------------------------------------------------

def drawing(name, content):
    path = os.path.join(WORK, name + ".svg")
    with open(path, "w") as f:
        f.write(HEADER + '<g inkscape:groupmode="layer" inkscape:label="Art">' + content + "</g></svg>")
    return path


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def plexhost(name, open_path, lines, save=True, extra=()):
    script = os.path.join(WORK, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    saved = os.path.join(WORK, name + ".out.svg") if save else None
    command = [PLEXHOST, "--plugin", PLUGIN, "--open", open_path, "--script", script, *extra]
    if saved:
        command += ["--save", saved]
    run = subprocess.run(command, capture_output=True, text=True)
    assert run.returncode == 0, f"{name}: exit {run.returncode}\n{run.stdout}{run.stderr}"
    return saved


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    assert done.returncode == 0, f"{command[0]}: exit {done.returncode}\n{done.stdout}{done.stderr}"
    return done.stdout + done.stderr


# ---- Comparisons ---------------------------------------------------------------------------------------

def same_region(got, want, what):
    """The symmetric difference within the flattening tolerance along both outlines."""
    allowed = FLATNESS * (got.boundary.length + want.boundary.length) + 0.05
    differ = got.symmetric_difference(want).area
    assert differ <= allowed, f"{what}: {differ:.3f} pt² differ (allowed {allowed:.3f}); got {got.bounds}, " \
                              f"expected {want.bounds}"


def seen_by_colour(case):
    """Each colour's visible region: its paint less what is painted in front."""
    seen, front = {}, shapely.geometry.Polygon()
    for colour, region in reversed(case.painted):
        seen[colour] = shapely.ops.unary_union([seen.get(colour, shapely.geometry.Polygon()), region.difference(front)])
        front = front.union(region)
    return seen


def union(regions):
    return shapely.ops.unary_union(list(regions))


def nothing_unpainted(saved, what):
    """No unpainted path and no clip group left: every clip was applied."""
    for shape in geo.shapes(saved):
        assert shape.fill != "none" or shape.stroke != "none", f"{what}: an unpainted path {shape.element.get('d')[:60]}"
    assert not geo.elements(saved, "clipPath"), f"{what}: a clip group is left"


def lines_of(geometry):
    """The lines of a geometry's parts, each a list of points."""
    parts = getattr(geometry, "geoms", [geometry])
    out = []
    for part in parts:
        if part.is_empty:
            continue
        if hasattr(part, "geoms"):
            out += lines_of(part)
        else:
            out.append(list(part.coords))
    return out


def same_lines(got, want, tolerance, what):
    """Every point of each within the tolerance of the other, and the same length."""
    g = shapely.geometry.MultiLineString(got)
    w = shapely.geometry.MultiLineString(want)
    distance = g.hausdorff_distance(w)
    assert distance <= tolerance, f"{what}: the cut lies {distance:.3f} from the visible lines ({len(got)} paths " \
                                  f"{g.bounds}, expected {len(want)} {w.bounds})"
    assert abs(g.length - w.length) <= 2 * tolerance * (len(want) + 1) + 0.002 * w.length, \
        f"{what}: cut {g.length:.3f} long, the visible lines {w.length:.3f}"


# ---- The commands -----------------------------------------------------------------------------------------

def overlap(case, path, name):
    saved = plexhost(name, path, ["select all", 'menu "Plexant Filter Overlap"'])
    nothing_unpainted(saved, case.name)
    pieces = {}
    for shape in geo.shapes(saved):
        assert shape.stroke == "none", f"{case.name}: a stroke left after the overlap removal"
        pieces.setdefault(shape.fill, []).append(shape.region)
    want = seen_by_colour(case)
    assert sorted(pieces) == sorted(c for c, r in want.items() if r.area > 0.01), \
        f"{case.name}: colours {sorted(pieces)}, expected {sorted(want)}"
    for colour, region in want.items():
        same_region(union(pieces.get(colour, [])), region, f"{case.name}: {colour}")


def frame(case, path, name):
    saved = plexhost(name, path, ["select all", 'dialog "Plexant Extract Frame Dialog" set 3 "0 mm"',
                                  'menu "Plexant Outline"'])
    contours = [s for s in geo.shapes(saved) if s.layer == "Frame1"]
    assert contours, f"{case.name}: no contour"
    region = shapely.geometry.Polygon()
    for contour in contours:
        for ring in contour.rings:
            region = region.symmetric_difference(shapely.geometry.Polygon(ring).buffer(0))
    # The contour is drawn 0.001 pt outside the art at an offset of 0.
    same_region(region, union(r for _, r in case.painted).buffer(0.001, join_style=MITRE), case.name)
    art = [s for s in geo.shapes(saved) if s.layer == "Art"]
    assert art and all(s.element.get("d") for s in art), f"{case.name}: the art changed"


def shadow(case, path, name):
    dialog = 'dialog "Plexant Shadow Dialog"'
    saved = plexhost(name, path, ["select all", f"{dialog} click 8", f"{dialog} click 3", 'menu "Plexant Shadow"'])
    # The shadow goes behind the user's art, which stays as it was.
    tag = "OrventoPlexantShadowTag"
    shadows = [s for s in geo.shapes(saved) if tag in s.tags]
    assert all(s.fill != "none" for s in shadows), f"{case.name}: an unfilled shadow piece"
    seen = union(r for _, r in case.painted)
    same_region(union(s.region for s in shadows), shapely.affinity.translate(seen, 5 * MM, -5 * MM),
                f"{case.name}: the drop shadow")


def weed(case, path, name):
    dialog = 'dialog "Plexant Weed Tool Dialog"'
    saved = plexhost(name, path, ["select all", f"{dialog} click 17", f"{dialog} click 3", 'menu "Plexant Weed Tool"'])
    tagged = [s for s in geo.shapes(saved) if "OrventoPlexantWeedTag" in s.tags]
    frames = [s for s in tagged if s.closed]
    assert len(frames) == 1, f"{case.name}: {len(frames)} weed frames"
    m = 5 * MM
    left, top, right, bottom = case.weed.bounds
    for got, want in zip(shapely.geometry.Polygon(frames[0].rings[0]).bounds, (left - m, top - m, right + m, bottom + m)):
        assert abs(got - want) <= 0.05, f"{case.name}: the weed frame {frames[0].rings[0]}, expected " \
                                        f"{case.weed.bounds} + 5 mm"
    # The lines through the middle run through waste only, never through what shows of the art.
    pieces = [shapely.geometry.LineString(s.rings[0]) for s in tagged if not s.closed]
    assert pieces, f"{case.name}: no weed line"
    inside = sum(piece.intersection(case.weed).length for piece in pieces) if case.weed.area > 0 else 0
    assert inside <= 0.05, f"{case.name}: weed lines run {inside:.2f} pt through the art"


def oriented(points, turn):
    """The point list in one of the eight ways a plotter's axes may lie against the drawing's."""
    swap, fx, fy = turn
    return [((y if swap else x) * fx, (x if swap else y) * fy) for x, y in points]


def plot(case, path, name):
    plot_file = os.path.join(WORK, name + ".dat")
    plexhost(name, path, [f'file "{plot_file}"', 'dialog "Plexant Plot Dialog" click 9',
                          'dialog "Plexant Plot Param Dialog" click 4', 'dialog "Plexant Plot Dialog" click 11',
                          'menu "Plexant Plot"'], save=False)
    link = os.path.join(WORK, "com", "COM1")
    record = os.path.join(WORK, name + ".json")
    simulator = simulators.start(PLOTSIM, ["--model", "<kRovaSeries>", "--dialect", "korvel2", "--pty", "COM1",
                                           "--json", record], link)
    with open(link, "wb") as line:
        line.write(open(plot_file, "rb").read())
    assert simulators.stop(simulator) == 0, simulator.stderr.read().decode()
    cuts = geo.cut_paths(record)
    want = [[(x / MM, y / MM) for x, y in line] for g in case.cut for line in lines_of(g)]
    # The plotter's axes may be turned against the drawing's: the way that fits, its corner on the drawing's.
    wx = [x for line in want for x, _ in line]
    wy = [y for line in want for _, y in line]
    best = None
    for turn in [(s, fx, fy) for s in (False, True) for fx in (1, -1) for fy in (1, -1)]:
        turned = [oriented(c, turn) for c in cuts]
        gx = [x for c in turned for x, _ in c]
        gy = [y for c in turned for _, y in c]
        moved = [[(x - min(gx) + min(wx), y - min(gy) + min(wy)) for x, y in c] for c in turned]
        distance = shapely.geometry.MultiLineString(moved).hausdorff_distance(shapely.geometry.MultiLineString(want))
        if best is None or distance < best[0]:
            best = (distance, moved)
    # The plotter's step is 0.025 mm.
    same_lines(best[1], want, 0.06, f"{case.name}: the plot (mm)")


def gs_paths(job):
    """The paths the job strokes and fills, flattened by ghostscript, in the page's points: (operator, rings)."""
    prelude = ("/plexdump { (PATH ) print = gsave matrix defaultmatrix setmatrix flattenpath "
               "{ exch =only ( ) print = (M) = } { exch =only ( ) print = (L) = } {} { (Z) = } pathforall grestore } def "
               "/stroke { (S) plexdump newpath } def /fill { (F) plexdump newpath } def "
               "/eofill { (F) plexdump newpath } def")
    out = run(["gs", "-q", "-dNODISPLAY", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-c", prelude, "-f", job])
    paths, ring, current = [], None, None
    pending = None
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("PATH "):
            current = (line[5:], [])
            paths.append(current)
            ring = None
        elif line in ("M", "L") and pending is not None:
            if line == "M" or ring is None:
                ring = [pending]
                current[1].append(ring)
            else:
                ring.append(pending)
            pending = None
        elif line == "Z":
            if ring:
                ring.append(ring[0])
            ring = None
        elif re.match(r"^-?[\d.e+-]+ -?[\d.e+-]+$", line):
            x, y = line.split()
            pending = (float(x), float(y))
    return paths


def export(case, path, name):
    hot = os.path.join(WORK, name + "-hot")
    os.makedirs(hot)
    dialog = '"Plexant Dyelane Output Dialog"'
    plexhost(name, path, ["select all", f'dialog {dialog} set 8 "{hot}"', f"dialog {dialog} drag 63 30 9 30 9",
                          f"dialog {dialog} click 4", 'menu "Plexant Dyelane Output"'], save=False,
             extra=["--preference", "Plexant51", "Plotter", "string", "<kPella-ASeries>"])
    report = os.path.join(WORK, name + ".rip.json")
    done = subprocess.run([RIPSIM, "--hot", hot, "--title", os.path.basename(path), "--json", report],
                          capture_output=True, text=True)
    assert done.returncode == 0, f"{case.name}: ripsim: {done.stderr}\n{open(report).read()}"
    cut_jobs = glob.glob(os.path.join(hot, "KRW_CU_*"))
    assert len(cut_jobs) == 1, f"{case.name}: cut jobs {os.listdir(hot)}"
    painted = gs_paths(cut_jobs[0])
    assert all(kind == "S" for kind, _ in painted), f"{case.name}: the cut job fills {[k for k, _ in painted]}"
    got = [[(x, HEIGHT - y) for x, y in ring] for _, rings in painted for ring in rings]
    want = [line for g in case.cut for line in lines_of(g)]
    same_lines(got, want, 0.05, f"{case.name}: the cut job (pt)")


COMMANDS = {"overlap": overlap, "frame": frame, "shadow": shadow, "weed": weed, "plot": plot, "export": export}


# ---- The print job's box -------------------------------------------------------------------------------------

def hires_box(job):
    text = open(job, "rb").read().decode("latin-1")
    found = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", text)
    assert found, f"{job}: no %%HiResBoundingBox"
    return [float(v) for v in found.groups()]


def ink_box(job):
    """The box of every mark the job paints on a page it fits (ghostscript's bbox device)."""
    out = run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", "-r1440", job])
    found = re.search(r"%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+)", out)
    assert found, out
    return [float(v) for v in found.groups()]


def print_box():
    # Wide strokes whose ink reaches past the 0.5 mm the print part is grown by:
    # at a cap, a round join, a miter's point, and the 16 pt stroke of a chevron.
    strokes = (
        ("0.3 mm butt", f'<path d="M60,150 L340,150" fill="none" stroke="#000" stroke-width="{0.3 * MM}"/>'),
        ("2 mm round cap", f'<path d="M60,150 L340,150" fill="none" stroke="#000" stroke-width="{2 * MM}" '
                           'stroke-linecap="round"/>'),
        ("5 mm round join", f'<path d="M60,200 L200,80 L340,200" fill="none" stroke="#000" stroke-width="{5 * MM}" '
                            'stroke-linejoin="round"/>'),
        ("16 pt chevron", '<path d="M50,200 L150,100 L250,200" fill="none" stroke="#0000ff" stroke-width="16" '
                          'stroke-linejoin="round" stroke-linecap="round"/>'),
        ("8 pt miter", '<path d="M60,200 L200,120 L340,200" fill="none" stroke="#000" stroke-width="8" '
                       'stroke-miterlimit="10"/>'),
    )
    grown = 0.5 * MM
    for name, content in strokes:
        path = drawing("box-" + slug(name), content)
        hot = os.path.join(WORK, slug(name) + "-hot")
        os.makedirs(hot)
        dialog = '"Plexant Dyelane Output Dialog"'
        plexhost("box-" + slug(name), path, ["select all", f'dialog {dialog} set 8 "{hot}"', f"dialog {dialog} click 4",
                                             'menu "Plexant Dyelane Output"'], save=False,
                 extra=["--preference", "Plexant51", "Plotter", "string", "<kPella-ASeries>"])
        report = os.path.join(WORK, slug(name) + ".rip.json")
        done = subprocess.run([RIPSIM, "--hot", hot, "--title", os.path.basename(path), "--json", report],
                              capture_output=True, text=True)
        assert done.returncode == 0, f"{name}: ripsim: {done.stderr}\n{open(report).read()}"
        jobs = glob.glob(os.path.join(hot, "KRW_PR_*"))
        assert len(jobs) == 1, f"{name}: print jobs {os.listdir(hot)}"
        box, ink = hires_box(jobs[0]), ink_box(jobs[0])
        # The ink inside the box, and the box no further out than the 0.5 mm it is grown by.
        for k in range(4):
            inside = ink[k] >= box[k] - 0.01 if k < 2 else ink[k] <= box[k] + 0.01
            assert inside, f"{name}: ink {ink} outside the box {box}"
            assert abs(ink[k] - box[k]) <= grown + 0.05, f"{name}: box {box} not the ink {ink} grown by 0.5 mm"


# ---- Inkscape's drawings -------------------------------------------------------------------------------------

# Drawings whose clip groups shape what shows; left out: those whose blur
# filters, transparent gradients or unpainted frames make a contour differ from
# the painted pixels for reasons of their own.
SAMPLES = ["/usr/share/inkscape/extensions/other/clipart/sources/wikimedia.svg",
           "/usr/share/inkscape/extensions/docs/favicon.svg",
           "/usr/share/inkscape/extensions/other/clipart/import_web_image.svg",
           "/usr/share/inkscape/extensions/raster_output_jpg.svg",
           "/usr/share/inkscape/icons/hicolor/scalable/actions/color-selector-hsx.svg"]
SIDE = 400  # pixels of the renderings' longer side


def coverage(svg, name):
    """Which pixels Inkscape paints of the page, rows of booleans: those that
    come out alike on a black and on a white background (more than half
    opaque)."""
    rows = []
    for background in ("#000000", "#ffffff"):
        out = os.path.join(WORK, f"{name}-{background[1:]}.png")
        run(["inkscape", "--export-type=png", "--export-area-page", f"--export-width={SIDE}",
             f"--export-background={background}", "--export-background-opacity=1", f"--export-filename={out}", svg])
        rows.append(png_pixels(out))
    return [[max(abs(x - y) for x, y in zip(p, q)) < 128 for p, q in zip(a, b)] for a, b in zip(*rows)]


def contour_only(saved, out):
    """The saved drawing with only its extract frame, the contour filled, as Inkscape is to paint it."""
    text = open(saved).read()
    tree = geo.ET.ElementTree(geo.ET.fromstring(text))
    root = tree.getroot()
    for layer in list(root):
        if layer.get(geo.INKSCAPE + "label") != "Frame1":
            root.remove(layer)
    for path in root.iter(geo.SVG + "path"):
        path.set("style", "fill:#000000;fill-rule:evenodd;stroke:none")
    tree.write(out)


def samples():
    """Each drawing's extract frame at 0 mm: its contour, filled, covers the
    pixels Inkscape paints of the drawing (images count by their frames)."""
    checked = 0
    for sample in SAMPLES:
        if not os.path.exists(sample):
            continue
        name = "sample-" + slug(os.path.basename(sample))
        saved = plexhost(name, sample, ["select all", 'dialog "Plexant Extract Frame Dialog" set 3 "0 mm"',
                                        'menu "Plexant Outline"'])
        contour = os.path.join(WORK, name + ".contour.svg")
        contour_only(saved, contour)
        seen, got = coverage(sample, name + "-seen"), coverage(contour, name + "-contour")
        assert len(seen) == len(got), f"{name}: renderings of {len(seen)} and {len(got)} rows"
        differ = sum(1 for a, b in zip(seen, got) for p, q in zip(a, b) if p != q)
        painted = sum(1 for row in seen for p in row if p)
        print(f"{name}: {differ} of {painted} painted pixels differ")
        assert differ <= 0.02 * painted + 50, f"{name}: the contour differs from what Inkscape paints in {differ} " \
                                              f"of {painted} pixels"
        checked += 1
    assert checked, "no sample drawing"


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(os.path.join(WORK, "com"))
    os.makedirs(os.path.join(WORK, "config"))
    os.environ["PLEXHOST_CONFIG_DIR"] = os.path.join(WORK, "config")
    os.environ["PLEXANT_COM_DIR"] = os.path.join(WORK, "com")
    os.environ["PLEXANT_USER_DATA_DIR"] = os.path.join(WORK, "user-data")
    os.environ["HOME"] = os.path.join(WORK, "home")  # Inkscape's settings
    os.makedirs(os.environ["HOME"])
    with open(os.path.join(WORK, "config", "preferences.txt"), "w") as f:
        f.write("plexhost preferences 1\n")
        for key, kind, value in (("Plotter", "string", "<kRovaSeries>"), ("Command", "string", "<Korvel-2>"),
                                 ("PortType", "int", "0"), ("Port", "string", "COM1"), ("Setup", "bool", "1")):
            f.write(f"Plexant51\t{key}\t{kind}\t{value}\n")
    if COMMAND == "print_box":
        print_box()
        return
    if COMMAND == "samples":
        samples()
        return
    command = COMMANDS[COMMAND]
    failed = 0
    for case in cases():
        try:
            command(case, drawing(slug(case.name), case.content), f"{COMMAND}-{slug(case.name)}")
            print("ok", case.name)
        except AssertionError as error:
            failed += 1
            print("FAILED", case.name, error)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
