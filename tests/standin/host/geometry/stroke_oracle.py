"""Outside oracle for the stand-in host's stroke and offset regions.

Reads JSON cases on standard input, each {"line": [[x, y], ...], "closed": bool,
"polygon": bool, "halfWidth", "cap", "join", "miterLimit", "result": [[outer,
hole, ...], ...]} and prints one line per case: the area of the symmetric
difference between the stand-in's result and GEOS's buffer, and GEOS's area.
"polygon" buffers the closed line as an area (an offset) instead of a stroke.
"""
import json
import sys

from shapely.geometry import LineString, LinearRing, Polygon
from shapely.ops import unary_union

CAPS = {"butt": 2, "round": 1, "square": 3}
JOINS = {"round": 1, "miter": 2, "bevel": 3}

for case in json.load(sys.stdin):
    points = case["line"]
    if case["polygon"]:
        source = Polygon(points)
    elif case["closed"]:
        source = LinearRing(points)
    else:
        source = LineString(points)
    expected = source.buffer(case["halfWidth"], resolution=256, cap_style=CAPS[case["cap"]],
                             join_style=JOINS[case["join"]], mitre_limit=case["miterLimit"])
    pieces = [Polygon(rings[0], rings[1:]) for rings in case["result"]]
    ours = unary_union(pieces) if pieces else Polygon()
    print(f"{ours.symmetric_difference(expected).area:.6f} {expected.area:.6f}")
