"""The two dialog managers side by side: the host-15 plug-in's dialogs run on
the stand-in host's headless manager, the host-19 plug-in's on its own
manager under Xvfb. The same plexhost script runs on both builds and the
results must agree.

  pixels  the plot dialog on the sample sticker sheet, with a zoom, a turn,
          a tool, and the three tab strips changed: the pictures of the tab
          strips, rulers, picture buttons and preview, compared pixel by pixel
          per item. Shapes, fills and lines must be equal; text is drawn in
          the machine's font on the one build and smoothed differently on the
          other, so differences that are text on both sides are let through.
  plot    the sticker sheet plotted through the plot dialog to plotsim on a
          pty: the two builds' records of the cut must be equal.
  tiled_plot  the sticker sheet and a drawing of closed shapes divided into
          tiles and plotted into a plot file: the same bytes from both
          builds, the host-19 one also on a second screen of another size
          (a plot dialog of another size), no cut of no length, and every
          closed cut, as plotsim reads the file, encloses area.

usage: dialog_managers_e2e.py PLEXHOST PLUGIN_15 PLUGIN_19 PLOTSIM WORK_DIR SOURCE_DIR SCENARIO
"""
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import png_pixels  # noqa: E402
import simulators  # noqa: E402

PLEXHOST, PLUGIN_15, PLUGIN_19, PLOTSIM, WORK, SOURCE, SCENARIO = sys.argv[1:8]
PLUGINS = {15: PLUGIN_15, 19: PLUGIN_19}
DRAWING = os.path.join(SOURCE, "examples", "sticker_sheet.svg")
MODEL = "<kRovaSeries>"
PLOT_DIALOG = '"Plexant Plot Dialog"'

# Text differences: one line of text (a 10-pixel font, 12-pixel lines, and a
# pixel of smoothing either side) is at most this high; wider blobs of
# differing pixels are not text.
TEXT_LINE_HEIGHT = 16
# At most this share of an item may differ as text (measured: 2 to 9 % on
# the tab strips and rulers): more means the items no longer look alike.
MAX_TEXT_SHARE = 0.2


def environment(host, folder, display=None):
    env = dict(os.environ, PLEXHOST_CONFIG_DIR=os.path.join(folder, "config"),
               PLEXANT_USER_DATA_DIR=os.path.join(folder, "user"), PLEXANT_COM_DIR=os.path.join(folder, "com"))
    if host == 15:
        env.pop("DISPLAY", None)  # the headless manager needs none
    elif display is not None:
        env["DISPLAY"] = display
    return env


def write_preferences(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "preferences.txt"), "w") as f:
        f.write("plexhost preferences 1\n")
        for key, kind, value in (("Plotter", "string", MODEL), ("Command", "string", "<Korvel-2>"),
                                 ("PortType", "int", "0"), ("Port", "string", "COM1"), ("Setup", "bool", "1")):
            f.write(f"Plexant51\t{key}\t{kind}\t{value}\n")


def run_plexhost(host, folder, lines, drawing=DRAWING, display=None):
    script = os.path.join(folder, "session.script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    run = subprocess.run([PLEXHOST, "--plugin", PLUGINS[host], "--open", drawing, "--script", script,
                          "--print-dialogs"], capture_output=True, text=True,
                         env=environment(host, folder, display))
    output = run.stdout + run.stderr
    # A scripted action that could not run, or an error alert, ends plexhost with a failure.
    assert run.returncode == 0, f"host {host}: exit {run.returncode}\n{output}"
    return output


# ---- Pixels ---------------------------------------------------------------------------------------

# (label, script actions): each label's pictures are taken after its actions.
PIXEL_STEPS = [
    ("opened", []),
    ("zoomed", ["set 186 50%"]),
    ("turned", ["click 59"]),
    ("zoom_tool", ["click 177", "click 180 300 300"]),
    ("tabs", ["click 187 90 5", "click 160 80 5", "click 164 60 5"]),
]
ITEMS = {"opened": (187, 160, 164, 178, 179, 180, 174, 175, 176, 177),
         "zoomed": (178, 179, 180), "turned": (178, 179, 180), "zoom_tool": (174, 177, 178, 179, 180),
         "tabs": (187, 160, 164, 180)}


def picture_lines(folder):
    lines = []
    for label, actions in PIXEL_STEPS:
        lines += [f"dialog {PLOT_DIALOG} {a}" for a in actions]
        lines += [f'dialog {PLOT_DIALOG} snapshot {item} "{os.path.join(folder, f"{label}_{item}.png")}"'
                  for item in ITEMS[label]]
    return lines + [f"dialog {PLOT_DIALOG} end 11", 'menu "Plexant Plot"']


def background(rows, box):
    """The commonest colour inside the box (left, top, right, bottom, inclusive)."""
    counts = {}
    for y in range(box[1], box[3] + 1):
        for x in range(box[0], box[2] + 1):
            counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    return max(counts, key=counts.get)


def ink(rows, box):
    """How many pixels inside the box are not its background."""
    back = background(rows, box)
    return sum(1 for y in range(box[1], box[3] + 1) for x in range(box[0], box[2] + 1) if rows[y][x] != back)


def blobs(points, width, height):
    """The differing pixels gathered into blobs: pixels up to 2 apart belong
    together; each blob's box, grown by one pixel, inside the picture."""
    todo, boxes = set(points), []
    while todo:
        stack = [todo.pop()]
        left, top = right, bottom = stack[0]
        while stack:
            x, y = stack.pop()
            left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
            for dy in range(-2, 3):
                for dx in range(-2, 3):
                    if (x + dx, y + dy) in todo:
                        todo.discard((x + dx, y + dy))
                        stack.append((x + dx, y + dy))
        boxes.append((max(0, left - 1), max(0, top - 1), min(width - 1, right + 1), min(height - 1, bottom + 1)))
    return boxes


def compare(name, a_path, b_path):
    """One item's pictures on the two builds; a description of what differs
    beyond text, or None. Also (differing pixels, of which text, area)."""
    a, b = png_pixels(a_path), png_pixels(b_path)
    height, width = len(a), len(a[0])
    if (len(b), len(b[0])) != (height, width):
        return f"{name}: {width} x {height} on host 15, {len(b[0])} x {len(b)} on host 19", (0, 0, 0)
    differ = [(x, y) for y in range(height) for x in range(width) if a[y][x] != b[y][x]]
    faults, text = [], 0
    for box in blobs(differ, width, height):
        inside = sum(1 for x, y in differ if box[0] <= x <= box[2] and box[1] <= y <= box[3])
        tall = box[3] - box[1] + 1
        # Text on both sides: a line high, with ink of its own in both pictures.
        if tall <= TEXT_LINE_HEIGHT and ink(a, box) >= 3 and ink(b, box) >= 3:
            text += inside
            continue
        x, y = next((x, y) for x, y in differ if box[0] <= x <= box[2] and box[1] <= y <= box[3])
        faults.append(f"{inside} pixels in {box}, e.g. ({x}, {y}): {a[y][x]} on host 15, {b[y][x]} on host 19")
    area = width * height
    if text > MAX_TEXT_SHARE * area:
        faults.append(f"{text} of {area} pixels differ as text")
    return (f"{name}: " + "; ".join(faults[:5]) if faults else None), (len(differ), text, area)


def pixels():
    folders = {}
    for host in (15, 19):
        folder = os.path.join(WORK, f"pixels_{host}")
        shutil.rmtree(folder, ignore_errors=True)
        write_preferences(os.path.join(folder, "config"))
        os.makedirs(os.path.join(folder, "com"))
        run_plexhost(host, folder, picture_lines(folder))
        folders[host] = folder
    faults = []
    for label, _ in PIXEL_STEPS:
        for item in ITEMS[label]:
            name = f"{label}_{item}"
            fault, (differ, text, area) = compare(name, os.path.join(folders[15], name + ".png"),
                                                  os.path.join(folders[19], name + ".png"))
            print(f"{name}: {differ} of {area} pixels differ, {text} of them text")
            if fault:
                faults.append(fault)
    # The actions changed what the items show: the comparison is not of one picture over and over. (The tool
    # buttons' pictures are not among the plug-in's resources here: those buttons show their fill only.)
    for before, after in (("opened_180", "zoomed_180"), ("opened_178", "zoomed_178"), ("opened_179", "zoomed_179"),
                          ("zoomed_180", "turned_180"), ("turned_178", "zoom_tool_178"), ("opened_187", "tabs_187"), ("opened_160", "tabs_160"),
                          ("opened_164", "tabs_164"), ("turned_180", "tabs_180")):
        with open(os.path.join(folders[19], before + ".png"), "rb") as f, \
                open(os.path.join(folders[19], after + ".png"), "rb") as g:
            assert f.read() != g.read(), f"{after} looks as {before}"
    assert not faults, "the two dialog managers paint differently:\n" + "\n".join(faults)


# ---- Plot ------------------------------------------------------------------------------------------

def start_simulator(com, record, env):
    """plotsim on the pty COM1 linked in the folder com, recording into record, once its link is there;
    the process and the link."""
    link = os.path.join(com, "COM1")
    return simulators.start(PLOTSIM, ["--model", MODEL, "--dialect", "korvel2", "--pty", "COM1", "--json", record],
                            link, env), link


def plot_record(host):
    """Plots the sticker sheet through the plot dialog to plotsim on a pty; plotsim's record."""
    folder = os.path.join(WORK, f"plot_{host}")
    shutil.rmtree(folder, ignore_errors=True)
    com = os.path.join(folder, "com")
    os.makedirs(com)
    write_preferences(os.path.join(folder, "config"))
    record = os.path.join(folder, "cut.json")
    simulator, _ = start_simulator(com, record, environment(host, folder))
    try:
        # The second colour row dragged 19 pixels down: past the next row with rows of 17 pixels, not with 18
        # or 19. The order of the separation list is the plot order.
        output = run_plexhost(host, folder, [f"dialog {PLOT_DIALOG} drag 171 100 25 100 44",
                                             f"dialog {PLOT_DIALOG} click 9",
                                             'dialog "Plexant Plot Param Dialog" click 1',
                                             f"dialog {PLOT_DIALOG} click 11", 'menu "Plexant Plot"'])
    finally:
        simulators.stop(simulator)
    assert simulator.returncode == 0, f"host {host}: plotsim: {simulator.stderr.read().decode()}"
    rows = [line for line in output.splitlines() if line.startswith("  item 171 ")]
    assert rows, f"host {host}: no separation list\n{output}"
    with open(record) as f:
        return json.load(f), re.sub(r"\s*(cursor|invalidated) \d+", "", rows[-1])


# The plotter's identity queries: on a pty they may come in a connection of their own or in the job's.
IDENTITY_QUERIES = ("OI", "ZI", "OH")


def sent_commands(record):
    """The commands in the order sent, without the identity queries and the connections they came in."""
    return [(c["name"], c["params"]) for c in record["commands"] if c["name"] not in IDENTITY_QUERIES]


def cut_paths(record):
    """The paths cut, each with its tool, condition and points, without the connection it came in."""
    return [{key: value for key, value in path.items() if key != "connection"} for path in record["paths"]]


def plot():
    runs = {host: plot_record(host) for host in (15, 19)}
    assert runs[15][1] == runs[19][1], f"the same drag ordered the rows differently:\n{runs[15][1]}\n{runs[19][1]}"
    records = {host: run[0] for host, run in runs.items()}
    for host, record in records.items():
        paths = [p for p in record["paths"] if len(p["points"]) > 1]
        print(f"host {host}: {len(paths)} paths, {len(sent_commands(record))} commands")
        assert paths, f"host {host}: nothing was cut"
    assert cut_paths(records[15]) == cut_paths(records[19]), "the two builds cut differently"
    a, b = sent_commands(records[15]), sent_commands(records[19])
    first = next((i for i, (p, q) in enumerate(zip(a, b)) if p != q), min(len(a), len(b)))
    assert a == b, f"the two builds sent different commands from command {first}: {a[first:first + 3]}, {b[first:first + 3]}"


def simulator_record(folder, data):
    """plotsim's record of the bytes, written into its pty."""
    com = os.path.join(folder, "com")
    os.makedirs(com, exist_ok=True)
    record = os.path.join(folder, "cut.json")
    simulator, link = start_simulator(com, record, dict(os.environ, PLEXANT_COM_DIR=com))
    with open(link, "wb") as line:
        line.write(data)
    assert simulators.stop(simulator) == 0, simulator.stderr.read().decode()
    with open(record) as f:
        return json.load(f)


class SecondScreen:
    """An Xvfb of its own on a free display, of another size than the tests' display."""

    def __init__(self, size):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                                       pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()  # written once the server accepts clients
        assert number, f"Xvfb did not start: {self.server.stderr.read().decode()}"
        self.display = ":" + number

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


# Closed shapes whose tile cuts fall on a knife's cut points (points as user units).
CLOSED_SHAPES = """<svg xmlns="http://www.w3.org/2000/svg" width="300pt" height="200pt" viewBox="0 0 300 200">
<rect x="20" y="30" width="100" height="50" fill="none" stroke="#000000" stroke-width="1"/>
<circle cx="200" cy="60" r="30" fill="none" stroke="#ff0000"/>
<path d="M 40 120 L 140 120 L 90 180 Z" fill="none" stroke="#000000"/>
</svg>
"""


def zero_length_draws(data):
    """The draws of a plot file that go nowhere: "PD" to the point the tool is at."""
    at, found = None, []
    for command in data.split(b";"):
        if command[:2] in (b"PU", b"PD") and len(command) > 2:
            point = command[2:]
            if command[:2] == b"PD" and point == at:
                found.append(command.decode())
            at = point
    return found


def tiled_plot():
    # Tiles of 50 x 40 mm: several tile edges run along edges of the art, where a cut could leave a sliver.
    closed = os.path.join(WORK, "closed_shapes.svg")
    with open(closed, "w") as f:
        f.write(CLOSED_SHAPES)
    with SecondScreen("1280x1024x24") as screen:
        for name, drawing in (("sticker_sheet", DRAWING), ("closed_shapes", closed)):
            files = {}
            for host, display in ((15, None), (19, None), ("19 on 1280 x 1024", screen.display)):
                folder = os.path.join(WORK, f"tiled_{name}_{str(host).replace(' ', '_')}")
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(os.path.join(folder, "com"))
                write_preferences(os.path.join(folder, "config"))
                plot_file = os.path.join(folder, "tiles.dat")
                run_plexhost(int(str(host)[:2]), folder, [
                    f'file "{plot_file}"', f"dialog {PLOT_DIALOG} click 160 80 5",
                    f'dialog {PLOT_DIALOG} set 88 "50 mm"', f'dialog {PLOT_DIALOG} set 90 "40 mm"',
                    f"dialog {PLOT_DIALOG} click 84", f"dialog {PLOT_DIALOG} click 9",
                    'dialog "Plexant Plot Param Dialog" click 4', f"dialog {PLOT_DIALOG} click 11",
                    'menu "Plexant Plot"'], drawing, display)
                with open(plot_file, "rb") as f:
                    files[host] = f.read()
            for host, data in files.items():
                assert data == files[15], f"{name}: host {host} wrote another plot file than host 15 for one tiled job"
            assert not zero_length_draws(files[15]), f"{name}: cuts of no length {zero_length_draws(files[15])}"
            check_tiled_cuts(name, files[15])


def check_tiled_cuts(name, data):
    record = simulator_record(os.path.join(WORK, f"tiled_sim_{name}"), data)
    assert sum(1 for c in record["commands"] if c["name"] == "IN") > 1, "no tiles were plotted"
    closed = [p["points"] for p in record["paths"] if len(p["points"]) > 3 and p["points"][0] == p["points"][-1]]
    assert closed, "no closed cut"
    for points in closed:
        twice = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:]))
        length = sum(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5 for (x0, y0), (x1, y1) in zip(points, points[1:]))
        # On average at least a tenth of a plotter step wide: no sliver along a tile edge, cut twice.
        assert abs(twice) >= 0.1 * length, f"{name}: a cut without area: {points}"


SCENARIOS = {f.__name__: f for f in (pixels, plot, tiled_plot)}


def main():
    os.makedirs(WORK, exist_ok=True)
    SCENARIOS[SCENARIO]()
    print("ok", SCENARIO)


if __name__ == "__main__":
    main()
