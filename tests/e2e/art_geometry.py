"""What a saved drawing holds, read with outside libraries: every path with
its layer, paint, tags and the region it fills (svgelements reads the
outlines, shapely measures them), and the cut paths a plotter simulator
recorded."""
import json
import math
import xml.etree.ElementTree as ET

import shapely.geometry
import shapely.ops
import svgelements

SVG = "{http://www.w3.org/2000/svg}"
INKSCAPE = "{http://www.inkscape.org/namespaces/inkscape}"
OWN = "{urn:plexant:document}"
CURVE_STEPS = 24


class Shape:
    def __init__(self, layer, element, region, rings):
        self.layer = layer  # the layer's title
        self.element = element
        self.region = region  # shapely geometry of the fill
        self.rings = rings  # each subpath's points
        self.fill = element.get("fill", "black")
        self.stroke = element.get("stroke", "none")
        self.stroke_width = float(element.get("stroke-width", "1"))
        self.tags = {t.get("name"): t.get("value") for t in element.findall(OWN + "tag")}

    @property
    def area(self):
        return self.region.area

    @property
    def closed(self):
        return self.element.get("d", "").strip().upper().endswith("Z")


def _rings(d):
    rings = []
    for sub in svgelements.Path(d).as_subpaths():
        points = []
        for segment in svgelements.Path(sub):
            if isinstance(segment, svgelements.Move):
                points.append((segment.end.x, segment.end.y))
            elif isinstance(segment, (svgelements.Line, svgelements.Close)):
                points.append((segment.end.x, segment.end.y))
            else:
                points.extend((p.x, p.y) for p in (segment.point(i / CURVE_STEPS) for i in range(1, CURVE_STEPS + 1)))
        rings.append(points)
    return rings


def _region(rings):
    """The fill of nested rings (outlines and their holes, as the host writes
    them): a point is inside when an odd number of rings holds it."""
    region = shapely.geometry.Polygon()
    for ring in rings:
        if len(ring) < 3:
            continue
        region = region.symmetric_difference(shapely.geometry.Polygon(ring).buffer(0))
    return region


# Elements whose content is not drawn where it stands (SVG's never-rendered elements).
NOT_DRAWN = {SVG + name for name in ("defs", "clipPath", "mask", "marker", "pattern", "symbol")}


def shapes(path):
    """Every drawn <path> of the drawing, in file order (none of a <defs>, clip path, mask, marker, pattern or
    symbol)."""
    found = []

    def walk(element, layer):
        if element.tag in NOT_DRAWN:
            return
        if element.tag == SVG + "g" and element.get(INKSCAPE + "groupmode") == "layer":
            layer = element.get(INKSCAPE + "label")
        if element.tag == SVG + "path":
            rings = _rings(element.get("d", ""))
            found.append(Shape(layer, element, _region(rings), rings))
        for child in element:
            walk(child, layer)

    walk(ET.parse(path).getroot(), None)
    return found


def layers(path):
    """Title -> the layer element, in file order (the bottom layer first)."""
    root = ET.parse(path).getroot()
    return {g.get(INKSCAPE + "label"): g for g in root.iter(SVG + "g") if g.get(INKSCAPE + "groupmode") == "layer"}


def elements(path, name):
    return list(ET.parse(path).getroot().iter(SVG + name))


def overlap_area(pieces):
    """How much of the pieces lies under another piece."""
    total = sum(p.area for p in pieces)
    return total - shapely.ops.unary_union([p.region for p in pieces]).area


def cut_paths(json_path):
    """The simulator's cut paths in mm, each a list of points."""
    record = json.load(open(json_path))
    step = record["step_mm"]
    return [[(x * step, y * step) for x, y in p["points"]] for p in record["paths"] if len(p["points"]) > 1]


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))
