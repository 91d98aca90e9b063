"""The artwork tools end to end: plexhost opens a drawing, runs a tool's menu
command with its dialog scripted, and saves; the saved drawing is read back
with outside libraries and checked by its geometry (areas, outline counts,
no overlaps left, band widths and colours); then it is plotted to a plot file
that the plotter simulator reads, and the cut paths are checked.

usage: artwork_tools_e2e.py PLEXHOST PLUGIN HOST_VERSION PLOTSIM WORK_DIR SOURCE_DIR [SCENARIO]
(every scenario when none is named)
"""
import math
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

import shapely.affinity
import shapely.geometry
import shapely.ops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_geometry as geo  # noqa: E402
from png_pixels import png_pixels  # noqa: E402
import simulators  # noqa: E402

PLEXHOST, PLUGIN, HOST, PLOTSIM, WORK, SOURCE = sys.argv[1:7]
ONLY = sys.argv[7] if len(sys.argv) > 7 else None
HOST = int(HOST)
MM = 72 / 25.4
MODEL = "<kRovaSeries>"
SAMPLES = "/usr/share/inkscape/examples"

HEADER = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" '
          'xmlns:plexant="urn:plexant:document" width="400pt" height="400pt" viewBox="0 0 400 400">')


def drawing(name, content, header=HEADER):
    path = os.path.join(WORK, name + ".svg")
    with open(path, "w") as f:
        f.write(header + '<g inkscape:groupmode="layer" inkscape:label="Art">' + content + "</g></svg>")
    return path


def plexhost(name, open_path, lines, save=True, status=0, dialogs=False):
    """Runs a script; the saved drawing's path (or None) and the output."""
    script = os.path.join(WORK, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    command = [PLEXHOST, "--plugin", PLUGIN, "--open", open_path, "--script", script]
    saved = os.path.join(WORK, name + ".out.svg") if save else None
    if saved:
        command += ["--save", saved]
    if dialogs:
        command.append("--print-dialogs")
    run = subprocess.run(command, capture_output=True, text=True)
    output = run.stdout + run.stderr
    assert run.returncode == status, f"{name}: exit {run.returncode}, not {status}\n{output}"
    return saved, output


def as_saved(path):
    """The drawing as plexhost saves it with everything selected and nothing
    else done, to compare with."""
    saved, _ = plexhost(os.path.basename(path) + ".plain", path, ["select all"])
    return open(saved).read()


def plot(name, open_path, command="Plexant Plot", before=()):
    """Plots into a plot file through the plot dialog and has the simulator read it; the cut paths (mm)."""
    plot_file = os.path.join(WORK, name + ".dat")
    plexhost(name, open_path, list(before) + [
        f'file "{plot_file}"',
        'dialog "Plexant Plot Dialog" click 9',
        'dialog "Plexant Plot Param Dialog" click 4',
        'dialog "Plexant Plot Dialog" click 11',
        f'menu "{command}"'], save=False)
    com = os.path.join(WORK, "com")
    link = os.path.join(com, "COM1")
    record = os.path.join(WORK, name + ".json")
    simulator = simulators.start(PLOTSIM, ["--model", MODEL, "--dialect", "korvel2", "--pty", "COM1", "--json", record],
                                 link)
    with open(link, "wb") as line:
        line.write(open(plot_file, "rb").read())
    assert simulators.stop(simulator) == 0, simulator.stderr.read().decode()
    return geo.cut_paths(record)


def near(value, expected, tolerance, what):
    assert abs(value - expected) <= tolerance, f"{what}: {value}, expected {expected} within {tolerance}"


def closed_cut(points):
    return math.dist(points[0], points[-1]) < 0.05


# ---- Overlap removal ---------------------------------------------------------------------------

def overlap_removal():
    # Two squares of two colours and two of one colour, each pair overlapping by a quarter.
    path = drawing("overlap", '<rect x="10" y="10" width="40" height="40" fill="#ff0000"/>'
                              '<rect x="30" y="30" width="40" height="40" fill="#0000ff"/>'
                              '<rect x="100" y="10" width="40" height="40" fill="#008000"/>'
                              '<rect x="120" y="30" width="40" height="40" fill="#008000"/>')
    saved, _ = plexhost("overlap", path, ["select all", 'menu "Plexant Filter Overlap"'])
    shapes = geo.shapes(saved)
    by_fill = {}
    for s in shapes:
        by_fill.setdefault(s.fill, []).append(s)
    near(sum(s.area for s in by_fill["#ff0000"]), 1200, 0.01, "the red square less the part blue hides")
    near(sum(s.area for s in by_fill["#0000ff"]), 1600, 0.01, "the blue square")
    assert len(by_fill["#008000"]) == 1, "two squares of one colour are one shape"
    near(by_fill["#008000"][0].area, 2800, 0.01, "the green union")
    near(geo.overlap_area(shapes), 0, 0.01, "overlap left")
    cuts = plot("overlap-plot", saved)
    assert len(cuts) == 3 and all(closed_cut(c) for c in cuts), cuts
    lengths = sorted(geo.length(c) for c in cuts)
    for got, want in zip(lengths, [160 / MM, 160 / MM, 240 / MM]):
        near(got, want, 0.1, "cut length (mm)")


def overlap_refusals():
    for name, content in (("faint", '<rect width="40" height="40" fill="#ff0000" opacity="0.5"/>'),
                          ("image", '<image x="50" width="40" height="40" href="data:image/png;base64,AA=="/>')):
        path = drawing("overlap-" + name, '<rect x="20" y="20" width="40" height="40" fill="#0000ff"/>' + content)
        saved, output = plexhost("overlap-" + name, path, ["select all", 'menu "Plexant Filter Overlap"'], status=1)
        assert "cannot be processed, such as transparency" in output, output
        assert open(saved).read() == as_saved(path), f"{name}: the drawing changed"
    # Shadow and the weed tool refuse an image with their own text, which names images.
    path = drawing("image-refused", '<rect x="20" y="20" width="40" height="40" fill="#0000ff"/>'
                                    '<image x="50" width="40" height="40" href="data:image/png;base64,AA=="/>')
    for menu in ("Plexant Shadow", "Plexant Weed Tool"):
        saved, output = plexhost("image-refused", path, ["select all", f'menu "{menu}"'], status=1)
        assert "cannot be processed, such as images, meshes or unknown objects." in output, output
        assert open(saved).read() == as_saved(path), f"{menu}: the drawing changed"


def overlap_on_samples():
    samples = [os.path.join(SOURCE, "examples", "sticker_sheet.svg")]
    if HOST <= 15 and os.path.exists(os.path.join(SAMPLES, "i18n.svg")):  # the same code on both builds: one slow sample
        # Its one faint stroke (stroke-opacity 0.067) is transparency, which the overlap refuses: made opaque.
        opaque = os.path.join(WORK, "i18n.svg")
        with open(os.path.join(SAMPLES, "i18n.svg")) as f, open(opaque, "w") as out:
            out.write(f.read().replace("stroke-opacity:0.06662879", "stroke-opacity:1"))
        samples.append(opaque)
    for sample in samples:
        saved, _ = plexhost("overlap-" + os.path.basename(sample), sample, ["select all", 'menu "Plexant Filter Overlap"'])
        shapes = geo.shapes(saved)
        assert shapes, sample
        total = sum(s.area for s in shapes)
        near(geo.overlap_area(shapes), 0, total * 1e-4, f"overlap left in {sample}")
        assert not geo.elements(saved, "text"), f"{sample}: text left"


# ---- Extract frame ---------------------------------------------------------------------------------

def frame_paths(saved, layer):
    return [s for s in geo.shapes(saved) if s.layer == layer]


def extract_frame():
    square = drawing("frame", f'<rect x="20" y="20" width="{20 * MM}" height="{20 * MM}" fill="#ff0000"/>')
    frame_lines = ["select all", 'dialog "Plexant Extract Frame Dialog" set 3 "2 mm"', 'menu "Plexant Outline"']
    saved, _ = plexhost("frame", square, frame_lines)
    layer = geo.layers(saved)["Frame1"]
    assert layer.get(geo.OWN + "printable") == "0", "the frame layer prints"
    assert list(geo.layers(saved))[0] == "Frame1", "the frame layer lies below all"
    frame = frame_paths(saved, "Frame1")
    assert len(frame) == 1, f"{len(frame)} contours"
    contour = frame[0]
    assert "OrventoPlexantExtractFrameTag" in contour.tags and contour.fill == "none", contour.element.attrib
    near(contour.stroke_width, 0.001, 1e-6, "the contour's stroke width")
    # The square grown by 2 mm with round corners; the outline as svgelements reads it.
    rounded = (24 * 24 - (4 - math.pi) * 2 * 2) * MM * MM
    near(shapely.geometry.Polygon(contour.rings[0]).area, rounded, rounded * 5e-4, "the contour's area")

    # Plotted with the selection only: one closed cut of the contour's length, no caution asked.
    cuts = plot("frame-plot", saved, "Plexant Select Plot", ['select layer "Frame1"'])
    assert len(cuts) == 1 and closed_cut(cuts[0]), cuts
    near(geo.length(cuts[0]), 4 * 20 + 2 * math.pi * 2, 0.2, "the contour's cut length (mm)")

    # Again, with an offset of 0: the next number, and the outline 0.001 pt outside.
    again, _ = plexhost("frame-again", saved, ['select layer "Art"', 'dialog "Plexant Extract Frame Dialog" set 3 "0 mm"',
                                                'menu "Plexant Outline"'])
    second = frame_paths(again, "Frame2")
    assert len(second) == 1, "the second frame layer"
    xs = [x for x, _ in second[0].rings[0]]
    near(max(xs) - min(xs), 20 * MM + 0.002, 2e-4, "the width of the contour at offset 0")

    # Cancel leaves the drawing as it was.
    cancelled, _ = plexhost("frame-cancel", square, ["select all", 'dialog "Plexant Extract Frame Dialog" click 2',
                                                      'menu "Plexant Outline"'])
    assert open(cancelled).read() == as_saved(square), "cancel changed the drawing"

    # The miter limit and its label are offered for miter joins only.
    for entry, enabled in ((1, True), (2, False), (3, False)):
        _, output = plexhost(f"frame-join{entry}", square, ["select all",
                                                            f'dialog "Plexant Extract Frame Dialog" choose 4 {entry}',
                                                            'menu "Plexant Outline"'], save=False, dialogs=True)
        for item in ("item 5 ", "item 8 "):
            line = next(line for line in output.splitlines() if line.strip().startswith(item))
            assert line.endswith("disabled") != enabled, line


def glyph_outlines(drawing_path):
    """The glyphs of the drawing's texts as Inkscape outlines them (--export-text-to-path), each a region in the
    drawing's user units (y down)."""
    outlined = drawing_path + ".outlined.svg"
    run = subprocess.run(["inkscape", "--export-text-to-path", "--export-plain-svg", f"--export-filename={outlined}",
                          drawing_path], capture_output=True, text=True, env=dict(os.environ, HOME=WORK))
    assert run.returncode == 0, run.stderr
    glyphs = []
    for group in ET.parse(outlined).getroot().iter(geo.SVG + "g"):
        if group.get("aria-label") is None:
            continue
        assert group.get("transform") is None, "a text group with a transform"
        glyphs.extend(geo._region(geo._rings(p.get("d", ""))) for p in group.iter(geo.SVG + "path"))
    assert glyphs, "no text outlined"
    return glyphs


def extract_frame_of_a_sticker():
    sticker = drawing("sticker", '<text x="60" y="100" font-size="30">SALE</text>'
                                 '<rect x="40" y="60" width="60" height="20" fill="#1f77b4"/>'
                                 '<image x="200" y="200" width="50" height="30" href="data:image/png;base64,AA=="/>')
    lines = ["select all", 'dialog "Plexant Extract Frame Dialog" set 3 "3 mm"',
             'dialog "Plexant Extract Frame Dialog" choose 4 2', 'menu "Plexant Outline"']
    saved, _ = plexhost("sticker", sticker, lines)
    assert len(geo.elements(saved, "text")) == 1 and len(geo.elements(saved, "image")) == 1, "the user's art changed"
    frame = frame_paths(saved, "Frame1")
    assert all(s.fill == "none" and "OrventoPlexantExtractFrameTag" in s.tags for s in frame), "an untagged contour"
    contour = shapely.ops.unary_union([shapely.geometry.Polygon(r).buffer(0) for s in frame for r in s.rings])
    for piece in glyph_outlines(sticker) + [shapely.geometry.box(40, 60, 100, 80)]:
        assert contour.contains(piece.buffer(-0.01)), f"the contour leaves out {piece.bounds}"
    image = shapely.geometry.box(200, 200, 250, 230)
    grown = image.buffer(3 * MM, join_style=1)
    assert contour.contains(image), "the contour leaves out the image"
    piece = next(p for p in (contour.geoms if hasattr(contour, "geoms") else [contour]) if p.contains(image))
    near(piece.area, grown.area, grown.area * 1e-3, "the image's contour")


# ---- Trapping ---------------------------------------------------------------------------------------

TRAP_SQUARES = ('<rect x="30" y="10" width="10" height="10" fill="#0000ff"/>'
                '<rect x="20" y="10" width="10" height="10" fill="#00ff00"/>'
                '<rect x="10" y="10" width="10" height="10" fill="#ff0000"/>')
ROW = 19  # the list's row height


def trapped_group(saved):
    """The pieces of the one group the command made, bottom first, when the layer holds nothing else."""
    layer = geo.layers(saved)["Art"]
    assert [child.tag for child in layer] == [geo.SVG + "g"], "the layer holds more than one group"
    assert all(child.tag == geo.SVG + "path" for child in layer[0]), "the group holds other art"
    return geo.shapes(saved)


def trapping():
    # Red | green | blue abutting, red on top: the list shows red, green, blue from the top.
    path = drawing("trap", TRAP_SQUARES)
    lines = ["select all", 'dialog "Plexant Trapping Dialog" set 4 "1 pt"', 'menu "Plexant Filter Trapping"']
    saved, output = plexhost("trap", path, lines, dialogs=True)
    assert '"R=255 G=0 B=0", "R=0 G=255 B=0", "R=0 G=0 B=255"' in output, output
    pieces = trapped_group(saved)
    assert [p.fill for p in pieces] == ["#0000ff", "#00ff00", "#ff0000"], [p.fill for p in pieces]
    for piece, area in zip(pieces, (110, 110, 100)):
        near(piece.area, area, 0.01, f"the {piece.fill} piece")
    near(shapely.ops.unary_union([p.region for p in pieces]).area, 300, 0.01, "the union of the pieces")
    # Each band lies under the colour above: what shows of every colour is its square.
    squares = {"#0000ff": shapely.geometry.box(30, 10, 40, 20), "#00ff00": shapely.geometry.box(20, 10, 30, 20),
               "#ff0000": shapely.geometry.box(10, 10, 20, 20)}
    above = shapely.geometry.Polygon()
    for piece in reversed(pieces):
        near(piece.region.difference(above).symmetric_difference(squares[piece.fill]).area, 0, 0.01,
             f"what shows of {piece.fill}")
        above = above.union(piece.region)
    assert not any("OrventoPlexantTrapTag" in p.tags for p in geo.shapes(saved)), "a trap tag is left"
    root = open(saved).read()
    assert 'plexant:color-model="rgb"' in root, "the colour model changed"

    # Green dragged to the top of the list: the stack follows.
    dragged, output = plexhost("trap-drag", path, [
        "select all", 'dialog "Plexant Trapping Dialog" set 4 "1 pt"',
        f'dialog "Plexant Trapping Dialog" drag 5 50 {ROW + ROW // 2} 50 {ROW - ROW * 3 // 4}',
        'menu "Plexant Filter Trapping"'], dialogs=True)
    assert '"R=0 G=255 B=0", "R=255 G=0 B=0", "R=0 G=0 B=255"' in output, output
    assert [p.fill for p in trapped_group(dragged)] == ["#0000ff", "#ff0000", "#00ff00"]

    # The trapped pieces are cut as three closed outlines: 11 x 10, 11 x 10 and 10 x 10 pt.
    cuts = plot("trap-plot", saved)
    assert len(cuts) == 3 and all(closed_cut(c) for c in cuts), cuts
    for got, want in zip(sorted(geo.length(c) for c in cuts), (40 / MM, 42 / MM, 42 / MM)):
        near(got, want, 0.1, "cut length (mm)")


def trapping_refusals():
    for name, content, status, text in (
            ("one-colour", '<rect width="10" height="10" fill="#ff0000"/><rect x="10" width="10" height="10" fill="#ff0000"/>',
             0, None),
            ("faint", '<rect width="10" height="10" fill="#ff0000"/>'
                      '<rect x="10" width="10" height="10" fill="#0000ff" opacity="0.5"/>',
             1, "cannot be processed, such as transparency")):
        path = drawing("trap-" + name, content)
        saved, output = plexhost("trap-" + name, path, ["select all", 'menu "Plexant Filter Trapping"'],
                                 status=status, dialogs=True)
        if text:
            assert text in output, output
        else:
            assert "Plexant Caution" in output and "Plexant Trapping Dialog" not in output, output
        assert open(saved).read() == as_saved(path), f"{name}: the drawing changed"


# ---- Join paths --------------------------------------------------------------------------------------

def join_paths():
    # A rectangle drawn as three open pieces with gaps of 0.05 mm.
    gap = 0.05 * MM
    path = drawing("join", f'<path d="M20,20 L120,20 L120,70" fill="none" stroke="#000000"/>'
                           f'<path d="M120,{70 + gap} L20,70" fill="none" stroke="#000000"/>'
                           f'<path d="M20,{70 + gap} L20,{20 + gap}" fill="none" stroke="#000000"/>')
    lines = ["select all", 'dialog "Plexant Join Path Dialog" set 4 "0.1 mm"', 'menu "Plexant Join Path"']
    saved, _ = plexhost("join", path, lines)
    paths = geo.elements(saved, "path")
    assert len(paths) == 1 and paths[0].get("d").strip().endswith("Z"), [p.get("d") for p in paths]
    shape = geo.shapes(saved)[0]
    near(shapely.geometry.Polygon(shape.rings[0]).area, 100 * 50, 100 * gap, "the joined rectangle's area")
    cuts = plot("join-plot", saved)
    assert len(cuts) == 1 and closed_cut(cuts[0]), cuts
    near(geo.length(cuts[0]), 300 / MM, 0.1, "the rectangle's cut length (mm)")

    # Cancel joins nothing.
    cancelled, _ = plexhost("join-cancel", path, ["select all", 'dialog "Plexant Join Path Dialog" click 2',
                                                  'menu "Plexant Join Path"'])
    assert open(cancelled).read() == as_saved(path), "cancel changed the drawing"


# ---- Clip groups on the plot road ---------------------------------------------------------------------

def clip_group_is_cut_clipped():
    path = drawing("clip", '<g plexant:clip="1"><rect width="100" height="100" fill="#ff0000"/>'
                           '<rect x="20" y="30" width="40" height="20" fill="none" plexant:clip="1"/></g>')
    cuts = plot("clip-plot", path)
    assert len(cuts) == 1 and closed_cut(cuts[0]), cuts
    near(geo.length(cuts[0]), 120 / MM, 0.1, "the clipped rectangle's cut length (mm)")
    # The plotter's axes may be turned against the drawing's (the origin side
    # of the model): the clipped rectangle's sides, whichever way they lie.
    xs = [x for x, _ in cuts[0]]
    ys = [y for _, y in cuts[0]]
    short, long = sorted([max(xs) - min(xs), max(ys) - min(ys)])
    near(short, 20 / MM, 0.05, "the clipped rectangle's short side (mm)")
    near(long, 40 / MM, 0.05, "the clipped rectangle's long side (mm)")


# ---- Weed lines ----------------------------------------------------------------------------------

# Two parallel diagonal bands, the red one behind, apart: lines across the frame cross both.
WEED_BANDS = ('<path d="M 20 40 L 40 20 L 120 100 L 100 120 Z" fill="#ff0000"/>'
              '<path d="M 70 40 L 90 20 L 170 100 L 150 120 Z" fill="#0000ff"/>')
WEED = 'dialog "Plexant Weed Tool Dialog"'


def weed_pieces(saved):
    """The bands, the frame and the line pieces of a weed result."""
    found = geo.shapes(saved)
    bands = [s for s in found if "OrventoPlexantWeedTag" not in s.tags]
    tagged = [s for s in found if "OrventoPlexantWeedTag" in s.tags]
    frames = [s for s in tagged if s.closed]
    assert len(frames) == 1, f"{len(frames)} frames"
    pieces = [shapely.geometry.LineString(s.rings[0]) for s in tagged if not s.closed]
    return bands, frames[0], pieces


def enclosed(shapes):
    """What the shapes cover with the waste they enclose: their union, holes filled."""
    union = shapely.ops.unary_union([s.region for s in shapes])
    parts = union.geoms if hasattr(union, "geoms") else [union]
    return shapely.ops.unary_union([shapely.geometry.Polygon(p.exterior) for p in parts])


def check_weed_layout(name, bands, frame, pieces, horizontal, vertical, art_box=(20, 20, 170, 120)):
    box = shapely.geometry.Polygon(frame.rings[0])
    left, top, right, bottom = box.bounds
    m = 5 * MM
    for got, want in zip((left, top, right, bottom), (art_box[0] - m, art_box[1] - m, art_box[2] + m, art_box[3] + m)):
        near(got, want, 1e-3, f"{name}: the frame's bounds")
    # Lines run through waste only: never through art, nor through waste that art encloses.
    cover = enclosed(bands)
    lines = {}
    for piece in pieces:
        (x0, y0), (x1, y1) = piece.coords[0], piece.coords[-1]
        assert abs(y0 - y1) < 1e-6 or abs(x0 - x1) < 1e-6, f"{name}: a slanted piece {piece}"
        key = ("h", round(y0, 3)) if abs(y0 - y1) < 1e-6 else ("v", round(x0, 3))
        lines.setdefault(key, []).append(piece)
        assert piece.within(box.buffer(1e-3)), f"{name}: a piece leaves the frame"
        near(piece.intersection(cover).length, 0, 1e-3, f"{name}: a piece through art or the waste it encloses")
    # The lines of the layout, each far from the frame's edges (no double cut along an edge).
    ys = sorted(v for k, v in lines if k == "h")
    xs = sorted(v for k, v in lines if k == "v")
    assert len(ys) == len(horizontal) and len(xs) == len(vertical), f"{name}: lines at {ys} and {xs}"
    for got, want in zip(ys, horizontal):
        near(got, want, 1e-3, f"{name}: a horizontal line")
    for got, want in zip(xs, vertical):
        near(got, want, 1e-3, f"{name}: a vertical line")
    for (kind, at), parts in lines.items():
        span = right - left if kind == "h" else bottom - top
        full = (shapely.geometry.LineString([(left, at), (right, at)]) if kind == "h" else
                shapely.geometry.LineString([(at, top), (at, bottom)]))
        inside = full.intersection(cover).length
        near(sum(p.length for p in parts) + inside, span, 1e-2, f"{name}: the pieces of {kind} {at} cover the waste")
        for i, a in enumerate(parts):
            for b in parts[i + 1:]:
                near(a.intersection(b).length, 0, 1e-6, f"{name}: two pieces on one stretch (a double cut)")


def weed_lines():
    path = drawing("weed", WEED_BANDS)
    m = 5 * MM
    left, right, top, bottom = 20 - m, 170 + m, 20 - m, 120 + m
    width, height = right - left, bottom - top
    layouts = (
        ("weed-divide", [f"{WEED} click 17"], [top + height / 2], [left + width / 2]),
        ("weed-divide3", [f"{WEED} click 17", f"{WEED} set 20 3"], [top + height / 2],
         [left + width / 3, left + 2 * width / 3]),
        ("weed-distance", [f"{WEED} click 18", f'{WEED} set 24 "20 mm"', f'{WEED} set 26 "30 mm"'],
         [top + k * 30 * MM for k in (1, 2, 3, 4) if k * 30 * MM < height - 0.01],
         [left + k * 20 * MM for k in range(1, 12) if k * 20 * MM < width - 0.01]),
    )
    # Shadow Remove, which needs no dialog, takes a tagged result apart on both builds.
    tag = '<plexant:tag name="OrventoPlexantShadowTag" value=""/>'
    shadowed = drawing("shadowed", f'<g>{tag}<rect x="25" y="25" width="40" height="40" fill="#808080">{tag}</rect>'
                                   '<rect x="20" y="20" width="40" height="40" fill="#ff0000"/></g>')
    unshadowed, _ = plexhost("shadow-remove", shadowed, ["select all", 'menu "Plexant Shadow Remove"'])
    kept = geo.shapes(unshadowed)
    assert [s.fill for s in kept] == ["#ff0000"] and not geo.elements(unshadowed, "g")[1:], open(unshadowed).read()
    saved = None
    for name, actions, horizontal, vertical in layouts:
        result, _ = plexhost(name, path, ["select all"] + actions + [f"{WEED} click 3", 'menu "Plexant Weed Tool"'])
        bands, frame, pieces = weed_pieces(result)
        assert sorted(b.fill for b in bands) == ["#0000ff", "#ff0000"], "the user's bands"
        check_weed_layout(name, bands, frame, pieces, horizontal, vertical)
        saved = saved or result

    # Plotted: the frame as one closed cut and every piece as an open cut of its length.
    _, frame, pieces = weed_pieces(saved)
    cuts = plot("weed-plot", saved)
    closed = [c for c in cuts if closed_cut(c)]
    frame_mm = 2 * (width + height) / MM
    assert any(abs(geo.length(c) - frame_mm) < 0.2 for c in closed), [geo.length(c) for c in closed]
    open_lengths = sorted(geo.length(c) for c in cuts if not closed_cut(c))
    piece_lengths = sorted(p.length / MM for p in pieces)
    assert len(open_lengths) == len(piece_lengths), f"{open_lengths} against {piece_lengths}"
    for got, want in zip(open_lengths, piece_lengths):
        near(got, want, 0.1, "an open cut against its piece (mm)")
    # In the plotter's own coordinates: no piece's cut runs through a band's cut.
    band_cuts = [shapely.geometry.Polygon(c) for c in closed if abs(geo.length(c) - frame_mm) >= 0.2]
    assert len(band_cuts) == 2, f"{len(band_cuts)} band cuts"
    for cut in cuts:
        if not closed_cut(cut):
            for band in band_cuts:
                near(shapely.geometry.LineString(cut).intersection(band).length, 0, 0.01, "a recorded piece through a band")

    # Cancel leaves the drawing as it was; Weed Remove takes the result apart again.
    cancelled, _ = plexhost("weed-cancel", path, ["select all", f"{WEED} click 4", 'menu "Plexant Weed Tool"'])
    assert open(cancelled).read() == as_saved(path), "cancel changed the drawing"
    removed, _ = plexhost("weed-remove", saved, ["select all", 'menu "Plexant Weed Remove"'])
    left_over = geo.shapes(removed)
    assert sorted(s.fill for s in left_over) == ["#0000ff", "#ff0000"], [s.fill for s in left_over]
    assert not any("OrventoPlexantWeedTag" in s.tags for s in left_over)
    _, output = plexhost("weed-remove-none", path, ["select all", 'menu "Plexant Weed Remove"'])
    assert open(os.path.join(WORK, "weed-remove-none.out.svg")).read() == as_saved(path), "remove changed the drawing"


# Drawings whose root size is in points, one user unit a point.
PT_HEADER = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" '
             'width="400pt" height="400pt" viewBox="0 0 400 400">')


def pt_drawing(name, content):
    return drawing(name, content, PT_HEADER)


# A square with a square hole (even-odd), 250..350 x 50..150, the hole 275..325 x 75..125.
DONUT = ('<path d="M 250 50 L 350 50 L 350 150 L 250 150 Z M 275 75 L 275 125 L 325 125 L 325 75 Z" '
         'fill="#ff0000" fill-rule="evenodd"/>')


def weed_lines_across_waste():
    """Lines that cross no artwork are kept whole; waste that artwork encloses,
    a compound path's hole alone or with a shape across it, gets no line."""
    m = 5 * MM
    # Two rectangles one above the other: the lines between them and below them cross nothing.
    rects = pt_drawing("weed-rects", '<rect x="50" y="50" width="100" height="60"/>'
                                     '<rect x="50" y="190" width="100" height="60"/>')
    top, bottom = 50 - m, 250 + m
    step = 20 * MM
    layouts = (
        ("weed-rects-divide", [f"{WEED} click 17", f"{WEED} set 20 1", f"{WEED} set 22 2"],
         [(top + bottom) / 2]),
        ("weed-rects-distance", [f"{WEED} click 18", f'{WEED} set 24 "500 mm"', f'{WEED} set 26 "20 mm"'],
         [top + k * step for k in (1, 2, 3, 4) if k * step < bottom - top - 0.01]),
    )
    for name, actions, horizontal in layouts:
        result, _ = plexhost(name, rects, ["select all"] + actions + [f"{WEED} click 3", 'menu "Plexant Weed Tool"'])
        art, frame, pieces = weed_pieces(result)
        check_weed_layout(name, art, frame, pieces, horizontal, [], (50, 50, 150, 250))
        for y in horizontal:
            whole = [p for p in pieces if abs(p.coords[0][1] - y) < 1e-3 and p.length > 100 + 2 * m - 1e-3]
            crosses = 50 < y < 110 or 190 < y < 250
            assert bool(whole) != crosses, f"{name}: the line at {y} whole: {bool(whole)}"
    # The hole of a compound path, alone and with a rectangle across it, and
    # the same hole framed by four bars that meet edge to edge or overlap: the
    # waste the art encloses gets no line in any, the waste outside does.
    bars = "".join(f'<path d="M{x0},{y0} H{x1} V{y1} H{x0} Z"/>' for x0, y0, x1, y1 in
                   ((250, 50, 350, 75), (250, 125, 350, 150), (250, 75, 275, 125), (325, 75, 350, 125)))
    overlapping = "".join(f'<path d="M{x0},{y0} H{x1} V{y1} H{x0} Z"/>' for x0, y0, x1, y1 in
                          ((250, 50, 350, 76), (250, 124, 350, 150), (250, 75, 276, 125), (324, 75, 350, 125)))
    for name, content, right in (
            ("weed-hole", DONUT, 350),
            ("weed-hole-overlapped", DONUT + '<rect x="290" y="90" width="80" height="20" fill="#0000ff"/>', 370),
            ("weed-bars-touching", bars, 350), ("weed-bars-overlapping", overlapping, 350)):
        path = pt_drawing(name, content)
        result, _ = plexhost(name, path, ["select all", f"{WEED} click 17", f"{WEED} set 20 4", f"{WEED} set 22 4",
                                          f"{WEED} click 3", 'menu "Plexant Weed Tool"'])
        art, frame, pieces = weed_pieces(result)
        left, top, bottom = 250 - m, 50 - m, 150 + m
        width, height = right + m - left, bottom - top
        check_weed_layout(name, art, frame, pieces, [top + k * height / 4 for k in (1, 2, 3)],
                          [left + k * width / 4 for k in (1, 2, 3)], (250, 50, right, 150))
        hole = shapely.geometry.box(275, 75, 325, 125)
        near(sum(p.intersection(hole).length for p in pieces), 0, 1e-3, f"{name}: the lines' length in the hole")


# ---- Shadow ---------------------------------------------------------------------------------------

SHADOW = 'dialog "Plexant Shadow Dialog"'


def shadow_parts(saved):
    """The tagged shadow shapes and the untagged art copies of a shadow result (one layer)."""
    tag = "OrventoPlexantShadowTag"
    groups = [g for g in geo.elements(saved, "g") if any(t.get("name") == tag for t in g)]
    assert len(groups) == 1, f"{len(groups)} tagged groups"
    found = geo.shapes(saved)
    return [sh for sh in found if tag in sh.tags], [sh for sh in found if tag not in sh.tags]


def shadow():
    # A 100 x 50 pt rectangle (SVG y down): the shadow's outline checked by its region.
    w = h = e = 5 * MM
    art = shapely.geometry.box(20, 20, 120, 70)
    path = drawing("shadow", '<rect x="20" y="20" width="100" height="50" fill="#ff0000"/>')
    moved = shapely.affinity.translate(art, w, -h)
    centre = art.centroid
    scaled = shapely.affinity.translate(shapely.affinity.scale(art, 0.8, 0.8, origin=centre), w, -h)
    cast = shapely.geometry.Polygon([(20, 70), (120, 70), (120 + w, 20 - h), (20 + w, 20 - h)])
    functions = (
        ("drop", 8, moved),
        ("box", 9, shapely.ops.unary_union([art, moved]).convex_hull),
        ("perspective", 10, shapely.ops.unary_union([art, scaled]).convex_hull),
        ("cast", 11, cast),
        ("edge", 12, art.buffer(e, 64)),
    )
    for name, button, expected in functions:
        saved, _ = plexhost("shadow-" + name, path, ["select all", f"{SHADOW} click {button}", f"{SHADOW} click 3",
                                                     'menu "Plexant Shadow"'])
        shadows, copies = shadow_parts(saved)
        assert [c.fill for c in copies] == ["#ff0000"], f"{name}: the art copy"
        near(copies[0].region.symmetric_difference(art).area, 0, 0.01, f"{name}: the art copy's outline")
        assert len(shadows) == 1, f"{name}: {len(shadows)} shadow shapes"
        region = shadows[0].region
        near(region.symmetric_difference(expected).area, 0, 0.02 * expected.area, f"{name}: the shadow's outline")
        # Behind the art: the shadow comes first in paint (file) order.
        order = [tuple(sh.tags) for sh in geo.shapes(saved)]
        assert order == [("OrventoPlexantShadowTag",), ()], f"{name}: paint order {order}"

    # A cast shadow as tall as the art pointing down flattens the shadow; the dialog goes on.
    flat, output = plexhost("shadow-flat", path, ["select all", f"{SHADOW} click 11", f'{SHADOW} set 19 "-50 pt"',
                                                  f'{SHADOW} set 19 "5 mm"', f"{SHADOW} click 3",
                                                  'menu "Plexant Shadow"'])
    assert "alert" not in output, output
    near(shadow_parts(flat)[0][0].region.symmetric_difference(cast).area, 0, 0.02 * cast.area,
         "the cast shadow after a flat one")

    # Cancel leaves the drawing as it was; Shadow Remove takes a result apart again.
    cancelled, _ = plexhost("shadow-cancel", path, ["select all", f"{SHADOW} click 4", 'menu "Plexant Shadow"'])
    assert open(cancelled).read() == as_saved(path), "a cancelled shadow changed the drawing"
    dropped, _ = plexhost("shadow-drop", path, ["select all", f"{SHADOW} click 8", f"{SHADOW} click 3",
                                               'menu "Plexant Shadow"'])
    removed, _ = plexhost("shadow-removed", dropped, ["select all", 'menu "Plexant Shadow Remove"'])
    assert [s.fill for s in geo.shapes(removed)] == ["#ff0000"], open(removed).read()

    # The function buttons: the picture (its red art square) and the dark label in the band of 30 at the
    # bottom; the chosen one white, the others on the window's grey.
    shots = {item: os.path.join(WORK, f"shadow-button-{item}.png") for item in range(8, 13)}
    plexhost("shadow-buttons", path, ["select all", f"{SHADOW} click 11"] +
             [f'{SHADOW} snapshot {item} "{png}"' for item, png in shots.items()] +
             [f"{SHADOW} click 4", 'menu "Plexant Shadow"'], save=False)
    for item, png in shots.items():
        rows = png_pixels(png)
        assert rows[29][45][0] > 180 and rows[29][45][1] < 80, f"button {item}: no picture, {rows[29][45]}"
        background = rows[5][90]
        assert (background == (255, 255, 255)) == (item == 11), f"button {item}: background {background}"
        assert any(max(px) < 90 for row in rows[72:100] for px in row[5:92]), f"button {item}: no label"

    # The preview of a drop shadow: the art (red) in front of its shadow (grey), the blue box round the shadow,
    # all mapped at 0.4 of the size that fits the preview (art y up, pixels y down).
    preview = os.path.join(WORK, "shadow-preview.png")
    plexhost("shadow-preview", path, ["select all", f"{SHADOW} click 8", f'{SHADOW} snapshot 14 "{preview}"',
                                      f"{SHADOW} click 4", 'menu "Plexant Shadow"'], save=False)
    rows = png_pixels(preview)
    s = 0.4 * min(553 / 100, 433 / 50)
    a, v = (553 - s * 100) / 2, 433 - (433 - s * 50) / 2

    def pixel(x, y):  # art points of the 400 pt high drawing
        return int(s * (x - 20) + a + 0.5), int(-s * (y - 330) + v + 0.5)

    for (x, y), colour, what in (((70, 355), (255, 0, 0), "the art"), ((127, 385), (128, 128, 128), "the shadow")):
        px, py = pixel(x, y)
        assert rows[py][px] == colour, f"{what} at {px},{py}: {rows[py][px]}"
    assert rows[20][20] == (255, 255, 255), f"the preview's background {rows[20][20]}"
    for corner in ((20 + w, 380 + h), (120 + w, 380 + h), (120 + w, 330 + h), (20 + w, 330 + h)):
        px, py = pixel(*corner)
        near_blue = [rows[py + dy][px + dx] for dy in range(-3, 4) for dx in range(-3, 4)]
        assert (0, 0, 255) in near_blue, f"no box corner at {px},{py}"

    # In a CMYK document a dark red beyond the ink limit: the swatch's left half shows it, its right half the
    # warning picture (yellow); the scale is in percent.
    cmyk = os.path.join(WORK, "shadow-cmyk.svg")
    with open(cmyk, "w") as f:
        f.write(open(path).read().replace("<svg ", '<svg plexant:color-model="cmyk" ', 1))
    swatch = os.path.join(WORK, "shadow-swatch.png")
    _, output = plexhost("shadow-swatch", cmyk, ["select all", "colour 25 0 0", f"{SHADOW} click 10",
                                                 f"{SHADOW} click 7 10 10", f'{SHADOW} snapshot 7 "{swatch}"',
                                                 f"{SHADOW} click 4", 'menu "Plexant Shadow"'],
                         save=False, dialogs=True)
    rows = png_pixels(swatch)
    assert rows[10][10] == (25, 0, 0), f"the swatch's colour {rows[10][10]}"
    assert rows[12][30 + 4] == (240, 200, 40), f"no gamut warning: {rows[12][34]}"
    assert 'item 21 ADM Spin Edit Type (254,494)-(349,514) "80 %"' in output, output

    # Plotted: the art and its drop shadow as two closed cuts of one size, 5 mm apart in both axes.
    cuts = [c for c in plot("shadow-plot", dropped) if closed_cut(c)]
    assert len(cuts) == 2, f"{len(cuts)} closed cuts"
    boxes = [shapely.geometry.Polygon(c).bounds for c in cuts]
    for i in range(4):
        near(abs(boxes[0][i] - boxes[1][i]), 5, 0.05, "the shadow's cut against the art's (mm)")


def shadow_of_compound_art():
    # Two shapes, a shape with a hole, text and a stroke: the shadow is their united outline, filled with the shadow
    # colour (the factory grey, or one chosen in the swatch's chooser), moved for a drop shadow and grown by
    # the edge offset for an edge.
    e = w = h = 5 * MM
    holed = shapely.geometry.Polygon([(250, 50), (350, 50), (350, 150), (250, 150)],
                                     [[(275, 75), (275, 125), (325, 125), (325, 75)]])
    path = drawing("shadow-compound", '<rect x="20" y="20" width="100" height="50" fill="#ff0000"/>'
                                      '<rect x="150" y="20" width="60" height="50" fill="#0000ff"/>'
                                      '<path d="M 250 50 L 350 50 L 350 150 L 250 150 Z M 275 75 L 275 125 L 325 125 '
                                      'L 325 75 Z" fill="#00aa00" fill-rule="evenodd"/>'
                                      '<text x="40" y="200" font-size="40" fill="#ff00ff">Ab</text>'
                                      '<path d="M 200 300 L 300 300 L 300 250" fill="none" stroke="#000000" '
                                      'stroke-width="4"/>')
    stroke = shapely.geometry.LineString([(200, 300), (300, 300), (300, 250)]).buffer(2, cap_style=2, join_style=2)
    outline = shapely.ops.unary_union([shapely.geometry.box(20, 20, 120, 70), shapely.geometry.box(150, 20, 210, 70),
                                       holed, stroke] + glyph_outlines(path))
    for name, button, chosen, fill, expected in (
            ("drop", 8, [], "#808080", shapely.affinity.translate(outline, w, -h)),
            ("edge", 12, ["colour 0 128 255", f"{SHADOW} click 7 10 10"], "#0080ff", outline.buffer(e, 64))):
        saved, _ = plexhost("shadow-compound-" + name, path, ["select all"] + chosen + [
            f"{SHADOW} click {button}", f"{SHADOW} click 3", 'menu "Plexant Shadow"'])
        shadows, copies = shadow_parts(saved)
        assert shadows and all(sh.fill == fill for sh in shadows), f"{name}: {[sh.fill for sh in shadows]}"
        region = shapely.ops.unary_union([sh.region for sh in shadows])
        near(region.symmetric_difference(expected).area, 0, 0.005 * expected.area, f"{name}: the shadow's outline")
        near(sum(sh.area for sh in shadows), expected.area, 0.005 * expected.area, f"{name}: shadow pieces overlap")
        assert sorted(c.fill for c in copies) == ["#0000ff", "#00aa00", "#ff0000", "none"], f"{name}: the art copies"
        order = [("OrventoPlexantShadowTag" in sh.tags) for sh in geo.shapes(saved)]
        assert order == sorted(order, reverse=True), f"{name}: a shadow in front of the art"


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(os.path.join(WORK, "com"))
    os.makedirs(os.path.join(WORK, "config"))
    os.environ["PLEXHOST_CONFIG_DIR"] = os.path.join(WORK, "config")
    os.environ["PLEXANT_COM_DIR"] = os.path.join(WORK, "com")
    os.environ["PLEXANT_USER_DATA_DIR"] = os.path.join(WORK, "user-data")
    # The plotter model and port as the set-up would have stored them.
    with open(os.path.join(WORK, "config", "preferences.txt"), "w") as f:
        f.write("plexhost preferences 1\n")
        for key, kind, value in (("Plotter", "string", MODEL), ("Command", "string", "<Korvel-2>"),
                                 ("PortType", "int", "0"), ("Port", "string", "COM1"), ("Setup", "bool", "1")):
            f.write(f"Plexant51\t{key}\t{kind}\t{value}\n")
    scenarios = [overlap_removal, overlap_refusals, overlap_on_samples, extract_frame, extract_frame_of_a_sticker,
                 clip_group_is_cut_clipped, trapping, trapping_refusals, join_paths, weed_lines,
                 weed_lines_across_waste, shadow,
                 shadow_of_compound_art]
    failed = 0
    chosen = [s for s in scenarios if ONLY in (None, s.__name__)]
    assert chosen, f"no scenario {ONLY}"
    for scenario in chosen:
        try:
            scenario()
            print("ok", scenario.__name__)
        except AssertionError as error:
            failed += 1
            print("FAILED", scenario.__name__, error)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
