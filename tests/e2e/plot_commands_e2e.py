"""The plot option dialogs, plot-file sending, the firmware update, an HP-GL
plotter on a port, a cancelled plot and a text's colours cut apart end to end: plexhost runs the plug-in
with a scripted session against plotsim on a pty linked as COM1, and what
plotsim recorded (its JSON and its raw capture per connection) is checked.

usage: plot_commands_e2e.py PLEXHOST PLUGIN HOST_VERSION PLOTSIM WORK_DIR SOURCE_DIR SCENARIO
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import simulators  # noqa: E402

PLEXHOST, PLUGIN, HOST, PLOTSIM, WORK, SOURCE, SCENARIO = sys.argv[1:8]
HOST = int(HOST)
DRAWING = os.path.join(SOURCE, "examples", "sticker_sheet.svg")
STEPS_PER_MM = 40  # the default step of 0.025 mm
PLOT_DIALOG = '"Plexant Plot Dialog"'
PARAM_DIALOG = '"Plexant Plot Param Dialog"'


def write_preferences(folder, model, command="<Korvel-2>"):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "preferences.txt"), "w") as f:
        f.write("plexhost preferences 1\n")
        for key, kind, value in (("Plotter", "string", model), ("Command", "string", command),
                                 ("PortType", "int", "0"), ("Port", "string", "COM1"), ("Setup", "bool", "1")):
            f.write(f"Plexant51\t{key}\t{kind}\t{value}\n")


def session(name, model, lines, plugin=PLUGIN, status=0, locale=None, sim_args=(), extra=(), command="<Korvel-2>",
            user_files=None, dialect="korvel2", drawing=DRAWING):
    """Runs plexhost with the script against plotsim on the drawing; (record,
    output, raw capture prefix). Each session starts from the same stored
    settings, and from the per-user files given (path under the user folder: text)."""
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    com = os.path.join(folder, "com")
    os.makedirs(com)
    for path, text in (user_files or {}).items():
        path = os.path.join(folder, "user", path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    write_preferences(os.path.join(folder, "config"), model, command)
    env = dict(os.environ, PLEXANT_COM_DIR=com, PLEXHOST_CONFIG_DIR=os.path.join(folder, "config"),
               PLEXANT_USER_DATA_DIR=os.path.join(folder, "user"))
    script = os.path.join(folder, "session.script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    record, raw = os.path.join(folder, "cut.json"), os.path.join(folder, "raw")
    simulator = simulators.start(PLOTSIM, ["--model", model, "--dialect", dialect, "--pty", "COM1", "--json", record,
                                           "--raw", raw, *sim_args], os.path.join(com, "COM1"), env)
    command = [PLEXHOST, "--plugin", plugin, "--open", drawing, "--script", script, "--print-dialogs"]
    if locale:
        command += ["--locale", locale]
    command += list(extra)
    run = subprocess.run(command, capture_output=True, text=True, env=env)
    output = run.stdout + run.stderr
    simulators.stop(simulator)
    assert status is None or run.returncode == status, f"{name}: exit {run.returncode}, not {status}\n{output}"
    sim_error = simulator.stderr.read().decode()
    # A session the plug-in never opened the port for ends plotsim with 1 and its line.
    assert simulator.returncode == 0 or (simulator.returncode == 1 and sim_error.startswith("plotsim: no connection came")), \
        f"{name}: plotsim: {sim_error}"
    with open(record) as f:
        return json.load(f), output, raw


def plot_lines(param_actions, option_dialog=None, option_actions=()):
    """A plot through the plot dialog: the parameter dialog's actions (one of
    them opening the option dialog, which runs its own), then its Plot button."""
    return ([f"dialog {PLOT_DIALOG} click 9"] + [f"dialog {PARAM_DIALOG} {a}" for a in param_actions] +
            [f'dialog "{option_dialog}" {a}' for a in option_actions] +
            [f"dialog {PARAM_DIALOG} click 1", f"dialog {PLOT_DIALOG} click 11", 'menu "Plexant Plot"'])


def job_commands(record):
    """The commands of the record's last connection (the job), in order."""
    last = max(c["connection"] for c in record["commands"])
    return [c for c in record["commands"] if c["connection"] == last]


def alerts(output):
    """The alerts plexhost printed: "error: TEXT" for errors, "alert: TEXT" for the others."""
    return [line for line in output.splitlines() if line.startswith(("error: ", "alert: "))]


def jobs(record):
    """The record's jobs in order, each from its IN, as [paths begun, whether the tool was last seen down]; a path
    begins where a PD follows a move. Jobs, not connections: a pty cannot tell two quick connections apart, so how
    the jobs fall into connections depends on how soon plotsim looked at the line."""
    found, previous = [], None
    for c in record["commands"]:
        if c["name"] == "IN":
            found.append([0, False])
        if c["name"] in ("PU", "PD"):
            if found:
                found[-1][0] += 1 if c["name"] == "PD" and previous != "PD" else 0
                found[-1][1] = c["name"] == "PD"
            previous = c["name"]
    return found


# A press arranged at a look the plug-in never made: the work ran to its end uncancelled.
PRESS_UNTAKEN = 'no dialog took busy "Plexant Progress"'


# ---- Head move and auto cut ----------------------------------------------------------------------

def head_move():
    """The width adder moves the head's last stop across (the plotter's y on
    this model, whose axes are exchanged) by its length in steps."""
    ends, far = {}, None
    for name, adder in (("none", "0"), ("ten", "\"10 mm\""), ("twenty", "\"20 mm\"")):
        record, output, _ = session("head_move_" + name, "<kRovaSeries>", plot_lines(
            ["click 26"], "Plexant Head Move Dialog", ["choose 3 2", f"set 4 {adder}", "click 1"]))
        assert 'dialog "Plexant Head Move Dialog" (resource 16060) ended with item 1' in output, output
        commands = job_commands(record)
        last = [c for c in commands if c["name"] not in ("JE", "JB")][-1]
        assert last["name"] == "PU" and len(last["params"]) == 2, f"{name}: the job ends {commands[-3:]}"
        ends[name] = last["params"]
        if name == "none":
            far = max(p[1] for path in record["paths"] for p in path["points"])
    # From the plot's far end (the cut paths reach it give or take the blade offset), not from the origin.
    assert abs(ends["none"][1] - far) <= STEPS_PER_MM, f"stop {ends['none']}, far edge {far}"
    for name, mm in (("ten", 10), ("twenty", 20)):
        across = ends[name][1] - ends["none"][1]
        assert abs(across - mm * STEPS_PER_MM) <= 1, f"{name}: moved {across} steps, not {mm * STEPS_PER_MM}"
        assert ends[name][0] == ends["none"][0], f"{name}: the along position moved: {ends}"


def auto_cut():
    """Auto cut on a Rova-N: switched on in the header, its feed after the rows, the job end last."""
    feeds = {}
    for name, distance in (("twenty", 20), ("thirty", 30)):
        record, output, _ = session("auto_cut_" + name, "<kRovaNSeries>", plot_lines(
            ["click 28", "click 29"], "Plexant AutoCut Setup Dialog", [f'set 4 "{distance} mm"', "click 1"]))
        assert 'dialog "Plexant AutoCut Setup Dialog" (resource 16067) ended with item 1' in output, output
        commands = job_commands(record)
        names = [c["name"] for c in commands]
        assert "JA" in names and commands[names.index("JA")]["params"] == [1, 1], f"{name}: {commands[:8]}"
        assert "JP" in names, f"{name}: no feed in {names}"
        jp = len(names) - 1 - names[::-1].index("JP")
        assert jp > max(i for i, n in enumerate(names) if n == "PD"), f"{name}: the feed is not after the rows"
        assert names[-1] == "JE", f"{name}: the job ends with {names[-3:]}"
        feeds[name] = commands[jp]["params"][0]
    moved = feeds["thirty"] - feeds["twenty"]
    assert abs(moved - 10 * STEPS_PER_MM) <= 1, f"10 mm more fed {moved} steps: {feeds}"


# ---- Plot-file sending -----------------------------------------------------------------------------

PLOT_FILE_WRITTEN = []


def plot_file_bytes():
    """The plot file that the File button writes for the drawing (written by the host-15 build of this run: a file
    left in the work folder by an earlier build may plot otherwise)."""
    plot_file = os.path.join(WORK, "PXCommand.dat")
    if not PLOT_FILE_WRITTEN:
        PLOT_FILE_WRITTEN.append(plot_file)
        if os.path.exists(plot_file):
            os.remove(plot_file)
        plugin15 = os.path.join(os.path.dirname(PLUGIN), "OrventoPlexantAI15.so")
        session("plot_file_written", "<kRovaSeries>", [
            f'file "{plot_file}"', f"dialog {PLOT_DIALOG} click 9", f"dialog {PARAM_DIALOG} click 4",
            f"dialog {PLOT_DIALOG} click 11", 'menu "Plexant Plot"'], plugin=plugin15)
    return plot_file


def file_plot():
    """A plot file sent back with "Plexant FilePlot" reaches the plotter as the direct plot's job did."""
    plot_file = plot_file_bytes()
    record, output, raw = session("file_plot", "<kRovaSeries>", [f'file "{plot_file}"', 'menu "Plexant FilePlot"'])
    assert not alerts(output), output
    assert "progress: Sending plot file" in output, output
    assert [q["query"] for q in record["queries"]] == ["OI", "ZI"], f"the identity check: {record['queries']}"
    with open(plot_file, "rb") as f:
        sent = f.read()
    # The check and the file may share one connection on a pty: everything received, in order.
    with open(raw, "rb") as f:
        assert f.read() == b"OI;ZI;" + sent, "the plotter got other bytes than the identity check and the file"
    sent_paths = [p["points"] for p in record["paths"]]
    assert sent_paths, "nothing was cut"

    direct, _, direct_raw = session("direct_plot", "<kRovaSeries>", plot_lines([]))
    last = max(p["connection"] for p in direct["paths"])
    direct_paths = [p["points"] for p in direct["paths"] if p["connection"] == last]
    assert sent_paths == direct_paths, "the plot file cuts other paths than the direct plot"
    # On a pty the identity queries before the job may come in the job's connection.
    with open(f"{direct_raw}.{last}", "rb") as f:
        job = f.read()
    queries = job[:len(job) - len(sent)]
    assert job.endswith(sent) and all(q in (b"OI", b"ZI", b"OH") for q in queries.split(b";") if q), \
        "the direct plot's job carries other bytes than the plot file"

    # Declined file dialog: nothing is sent.
    record, output, _ = session("file_plot_declined", "<kRovaSeries>", ["file cancel", 'menu "Plexant FilePlot"'])
    assert record["bytes"] == 0 and not alerts(output), output


def file_plot_cancelled():
    """Cancel pressed in the progress window while the file goes out (the
    plug-in's own progress dialog on host 15, the host's progress display on
    host 19): the sending stops after the block in which the press came (the
    1-byte first block, then 512 bytes), quietly, and the plotter got just
    those bytes."""
    plot_file = plot_file_bytes()
    # The plug-in looks for a press before and after each block: the fourth look follows the second block.
    record, output, raw = session("file_plot_cancelled", "<kRovaSeries>", [
        'busy "Plexant Progress" click 1 at 4', f'file "{plot_file}"', 'menu "Plexant FilePlot"'])
    assert not alerts(output), output
    assert "progress: Sending plot file" in output, output
    with open(plot_file, "rb") as f:
        sent = f.read()
    assert len(sent) > 513, "the plot file is too short to cancel in the middle"
    with open(raw, "rb") as f:
        assert f.read() == b"OI;ZI;" + sent[:513], "the plotter got other bytes than those before the cancel"


# ---- An HP-GL plotter on the port -------------------------------------------------------------------

def hpgl_port_plot():
    """An HP-GL plotter on the pty answers the identity check as the maker's plotters do in that dialect; the job
    goes out as the plot file of the same layout holds it, and plotsim cuts it without a complaint."""
    model = "<kOtherPlotterLeft>"
    plot_file = os.path.join(WORK, "hpgl.plt")
    session("hpgl_file", model, [f'file "{plot_file}"', f"dialog {PLOT_DIALOG} click 9", f"dialog {PARAM_DIALOG} click 4",
                                 f"dialog {PLOT_DIALOG} click 11", 'menu "Plexant Plot"'], command="<HP-GL>",
            dialect="hpgl")
    with open(plot_file, "rb") as f:
        written = f.read()
    record, output, raw = session("hpgl_port", model, plot_lines([]), command="<HP-GL>", dialect="hpgl")
    assert not alerts(output), output
    queries = [q["query"] for q in record["queries"]]
    assert "OI" in queries and "ZI" in queries, f"the identity check: {record['queries']}"
    assert all(q["reply"] for q in record["queries"]), f"a query without an answer: {record['queries']}"
    assert not record["flags"], f"plotsim flagged {record['flags']}"
    last = max(p["connection"] for p in record["paths"])
    with open(f"{raw}.{last}", "rb") as f:
        job = f.read()
    assert job.endswith(written), "the port got other bytes than the plot file holds"
    assert len(record["paths"]) >= 7, f"{len(record['paths'])} paths cut"


# ---- A cancelled plot ------------------------------------------------------------------------------

def cancelled_plots():
    """Cancel pressed while tiles go to the plotter: the job ends at a path boundary with the tool up, no later tile
    is cut, the feed ends the job, quietly. Cancel pressed while plotting to a file: the file from before stays."""
    tiles = [f"dialog {PLOT_DIALOG} click 160 80 5", f'dialog {PLOT_DIALOG} set 88 "50 mm"',
             f'dialog {PLOT_DIALOG} set 90 "40 mm"', f"dialog {PLOT_DIALOG} click 84"]
    whole, _, _ = session("tiles_whole", "<kRovaNSeries>", tiles + plot_lines([]))
    whole_paths = [p["points"] for p in whole["paths"]]
    whole_jobs = [paths for paths, _ in jobs(whole)]
    # The plug-in's looks at the progress are counted from the drawing's analysis on: a press among the first ones
    # cancels the analysis (the dialog then never opens), one beyond the last is no cancel.
    short = 0
    for at in range(50, 3001, 25):
        record, output, _ = session(f"tiles_cancel_{at}", "<kRovaNSeries>",
                                    [f'busy "Plexant Progress" click 1 at {at}'] + tiles + plot_lines([]), status=None)
        assert not alerts(output), output
        paths = [p["points"] for p in record["paths"]]
        if PRESS_UNTAKEN in output:
            assert paths == whole_paths, f"at {at}: no press came, yet the plot differs from the whole one"
            break
        if "no dialog took" in output:
            continue
        if paths == whole_paths:
            break
        assert all(p in whole_paths for p in paths), f"at {at}: a path was cut in part"
        cut = jobs(record)
        assert not any(down for _, down in cut), f"at {at}: the tool stays down at a job's end: {cut}"
        assert [c["name"] for c in record["commands"]][-2:] == ["JP", "JE"], f"at {at}: the feed does not end the job"
        assert len(cut) <= len(whole_jobs), f"at {at}: more tiles than the whole job"
        # Cancelled in a tile's replay: that tile, the last job before the feed, has some of its paths.
        tile = len(cut) - 2
        short += 1 if tile >= 0 and 0 < cut[tile][0] < whole_jobs[tile] else 0
        if short >= 2:
            break
    assert short >= 2, "no cancel came while a tile was cut"

    plot_file = os.path.join(WORK, "cancelled.dat")
    file_lines = [f'file "{plot_file}"', f"dialog {PLOT_DIALOG} click 9", f"dialog {PARAM_DIALOG} click 4",
                  f"dialog {PLOT_DIALOG} click 11", 'menu "Plexant Plot"']
    session("file_whole", "<kRovaSeries>", file_lines)
    with open(plot_file, "rb") as f:
        whole_file = f.read()
    kept = 0
    for at in range(50, 3001, 50):
        with open(plot_file, "w") as f:
            f.write("the previous plot file")
        record, output, _ = session(f"file_cancel_{at}", "<kRovaSeries>",
                                    [f'busy "Plexant Progress" click 1 at {at}'] + file_lines, status=None)
        assert not alerts(output), output
        assert not os.path.exists(plot_file + ".part"), f"at {at}: a part file is left"
        with open(plot_file, "rb") as f:
            written = f.read()
        if PRESS_UNTAKEN in output:
            assert written == whole_file, f"at {at}: no press came, yet the plot file differs from the whole one"
            break
        if "no dialog took" in output:
            continue
        if written == whole_file:
            break
        assert written == b"the previous plot file", f"at {at}: the previous plot file was replaced by a part"
        kept += 1 if "progress: Plotting" in output else 0  # cancelled while the file was written
        if kept >= 2:
            break
    assert kept >= 2, "no cancel came while the plot file was written"


# ---- Firmware update -------------------------------------------------------------------------------

def japanese_plugin():
    """The plug-in in a folder of its own whose language files include Japanese: the wizard's UI."""
    folder = os.path.join(WORK, "ja-plugin")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "Language"))
    built = os.path.dirname(os.path.abspath(PLUGIN))
    for entry in os.listdir(built):
        if entry.endswith(".so") or entry in ("Pictures", "Cursors"):
            os.symlink(os.path.join(built, entry), os.path.join(folder, entry))
    english = os.path.join(built, "Language", "English.tfd")
    shutil.copy(english, os.path.join(folder, "Language", "English.tfd"))
    shutil.copy(english, os.path.join(folder, "Language", "Japanese.tfd"))
    return os.path.join(folder, os.path.basename(PLUGIN))


def rom_file(size):
    path = os.path.join(WORK, f"firmware-{size}.rom")
    with open(path, "wb") as f:
        f.write(bytes((k * 37 + 11) & 0xFF for k in range(size)))
    return path


def wizard_lines(rom):
    wizard = '"Plexant FWUpdate Dialog"'
    return ([f'file "{rom}"', 'dialog "About Dialog" click 9', 'dialog "Plexant Caution Dialog" click 1'] +
            [f"dialog {wizard} {a}" for a in ("click 4", "click 4", "click 9", "click 4", "click 4", "click 4",
                                              "click 12", "click 4", "click 1")] +
            ['dialog "About Dialog" click 1', 'menu "Plexant About"'])


def firmware():
    """The ROM file reaches the plotter byte for byte on one connection, with progress."""
    rom = rom_file(20000)
    record, output, raw = session("firmware", "<kRovaSeries>", wizard_lines(rom), plugin=japanese_plugin(),
                                  locale="ja_JP")
    assert 'dialog "Plexant FWUpdate Dialog" (resource 16068) ended with item 1' in output, output
    assert not alerts(output), output
    assert "progress: Sending firmware" in output, output
    assert record["connections"] == 1 and not record["queries"], record["queries"]
    with open(rom, "rb") as f, open(raw + ".1", "rb") as r:
        assert r.read() == f.read(), "the plotter got other bytes than the ROM file"


def firmware_dropped_line():
    """A line that drops in the middle of the update ends in one error and the wizard goes on."""
    rom = rom_file(20000)
    record, output, raw = session("firmware_dropped", "<kRovaSeries>", wizard_lines(rom), plugin=japanese_plugin(),
                                  locale="ja_JP", status=1, sim_args=("--disconnect-after", "5000"))
    shown = alerts(output)
    assert len(shown) == 1 and shown[0].startswith("error: "), output
    assert 'dialog "Plexant FWUpdate Dialog" (resource 16068) ended with item 1' in output, output
    assert record["bytes"] <= 20000


# ---- Colours of a text's spans ------------------------------------------------------------------------

SPANS = ('<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="60mm" viewBox="0 0 200 60">'
         '<text x="10" y="40" font-family="DejaVu Sans" font-weight="bold" font-size="30">SALE '
         '<tspan fill="#e30613">NOW</tspan></text></svg>\n')


def colour_spans():
    """A text of a black and a red span: the plot dialog lists its two colours, the drawing's black and #e30613,
    and the plot cuts the nine contours of its letters; with the red one left out (its row's include box), the
    five of SALE (the A's two) alone."""
    drawing = os.path.join(WORK, "spans.svg")
    os.makedirs(WORK, exist_ok=True)
    with open(drawing, "w") as f:
        f.write(SPANS)
    for name, actions, contours in (("all", [], 9), ("black", [f"dialog {PLOT_DIALOG} click 171 10 25"], 5)):
        record, output, _ = session("colour_spans_" + name, "<kRovaSeries>", actions + plot_lines([]),
                                    drawing=drawing)
        assert not alerts(output), output
        rows = [line for line in output.splitlines() if line.startswith("  item 171 ")]
        assert rows and '["Gray=100", "R=227 G=6 B=19"' in rows[0], f"{name}: the colour list is {rows[:1]}"
        cut = [p for p in record["paths"] if len(p["points"]) > 1]
        assert len(cut) == contours, f"{name}: {len(cut)} paths cut, not {contours}"


# ---- Tiling -----------------------------------------------------------------------------------------

def tiling():
    """Tiles of 60 x 40 mm on the sticker sheet, whose art is 108 x 64 mm: the Tiling tab, the tile size,
    Make tiles, then the plot. Each of the 2 x 2 tiles is its own job, in rising number, each one the
    tile's width plus the cut margin after the one before, with its 20 mm mark squares; the document is
    saved as it was opened, with no tile tag left; the same tiles in an HP-GL plot file read by hp2xx."""
    saved, opened = os.path.join(WORK, "tiling_saved.svg"), os.path.join(WORK, "tiling_opened.svg")
    grid, stacked = os.path.join(WORK, "tiling_grid.png"), os.path.join(WORK, "tiling_tiles.png")
    tab_and_size = [f"dialog {PLOT_DIALOG} click 160 80 5", f'dialog {PLOT_DIALOG} set 88 "60 mm"',
                    f'dialog {PLOT_DIALOG} set 90 "40 mm"']
    lines = (tab_and_size + [f'dialog {PLOT_DIALOG} snapshot 180 "{grid}"', f"dialog {PLOT_DIALOG} click 84",
                             f'dialog {PLOT_DIALOG} snapshot 180 "{stacked}"'] + plot_lines([]))
    record, output, _ = session("tiling", "<kRovaSeries>", lines, extra=("--save", saved))
    assert not [a for a in alerts(output) if a.startswith("error: ")], output
    # The preview: the grid over the layout, then the stacked tiles.
    with open(grid, "rb") as a, open(stacked, "rb") as b:
        before, after = a.read(), b.read()
    assert before[1:4] == b"PNG" and after[1:4] == b"PNG", "the preview snapshots are no PNG"
    assert before != after, "the preview looks the same with the tiles made"
    assert '["Tile 4", "Tile 3", "Tile 2", "Tile 1"]' in output, "the separation list does not show the tiles"
    tile_paths = [paths for paths, _ in jobs(record)]
    assert len(tile_paths) == 4, f"{len(tile_paths)} jobs, not one per tile"
    assert sum(tile_paths) == len(record["paths"]), f"{tile_paths} path starts, {len(record['paths'])} paths"
    margin_mm, mark_mm = 10, 20
    extents, first = [], 0
    for job, count in enumerate(tile_paths):
        points = [p["points"] for p in record["paths"][first:first + count]]
        first += count
        xs = [q[0] / STEPS_PER_MM for path in points for q in path]
        extents.append((min(xs), max(xs)))
        squares = 0
        for path in points:
            px, py = [q[0] / STEPS_PER_MM for q in path], [q[1] / STEPS_PER_MM for q in path]
            if len(path) == 5 and abs(max(px) - min(px) - mark_mm) < 0.1 and abs(max(py) - min(py) - mark_mm) < 0.1:
                squares += 1
        assert squares >= 2, f"job {job}: {squares} mark squares of {mark_mm} mm"
    for (_, end), (start, _) in zip(extents, extents[1:]):
        assert abs(start - end - margin_mm) < 0.5, f"tiles not a cut margin apart: {extents}"
    # The two full columns first (60 mm + 10 mm overlap + the marks), then the narrow ones.
    assert extents[0][1] - extents[0][0] > extents[-1][1] - extents[-1][0], extents

    # Saved untouched: the same bytes as the drawing opened and saved with no command.
    session("tiling_opened", "<kRovaSeries>", [], extra=("--save", opened))
    with open(saved, "rb") as a, open(opened, "rb") as b:
        assert a.read() == b.read(), "the tiled plot left the document changed"
    count = subprocess.run(["xmllint", "--xpath", "count(//*[local-name()='tag'][@name='OrventoPlexantTileTag'])",
                            saved], capture_output=True, text=True, check=True).stdout.strip()
    assert count == "0", f"{count} tile tags saved"

    # The same tiles as an HP-GL plot file, which hp2xx reads without complaint.
    plot_file = os.path.join(WORK, "tiling.hpgl")
    if os.path.exists(plot_file):
        os.remove(plot_file)
    session("tiling_hpgl", "<kOtherPlotterLeft>", [f'file "{plot_file}"'] + tab_and_size + [f"dialog {PLOT_DIALOG} click 84",
        f"dialog {PLOT_DIALOG} click 9", f"dialog {PARAM_DIALOG} click 4", f"dialog {PLOT_DIALOG} click 11",
        'menu "Plexant Plot"'], command="<HP-GL>")
    with open(plot_file, "rb") as f:
        hpgl = f.read()
    assert hpgl.count(b"IN;") == 4, f"{hpgl.count(b'IN;')} tiles in the plot file, not 4"
    gpt = os.path.join(WORK, "tiling.gpt")
    read = subprocess.run(["hp2xx", "-t", "-m", "gpt", "-f", gpt, plot_file], capture_output=True, text=True)
    assert read.returncode == 0, read.stdout + read.stderr
    assert "unknown" not in (read.stdout + read.stderr).lower(), read.stdout + read.stderr
    assert os.path.getsize(gpt) > 0, "hp2xx drew nothing"

# ---- Tool set-up ----------------------------------------------------------------------------------

def tool_setup_ok():
    """OK in the tool set-up of a flatbed list with every medium shown and nothing edited: the list file stays as
    it was and the next plot's job is that of a plot without the dialog (divide cut on, whose settings the job
    shows)."""
    list_path = f"Orvento/Plexant/AI{HOST}/ENGLISH/CurrentTarnCondition.xml"
    with open(os.path.join(SOURCE, "resources", "DefaultTarnCondition.xml")) as f:
        default = f.read()
    vinyl_divide = "<DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut>"
    assert default.count(vinyl_divide) == 3, "the default Tarn list changed"
    listed = default.replace(vinyl_divide, "<DivideCut>Available=1,[0][30.0][20.0][1][10.0]</DivideCut>", 1)
    files = {list_path: listed}
    straight, _, _ = session("tool_setup_straight", "<kTarnSeries>", plot_lines(["click 6", "choose 8 1"]),
                             user_files=files)
    shown, output, _ = session("tool_setup_ok", "<kTarnSeries>", plot_lines(
        ["click 6", "click 9", "choose 8 1"], "Plexant Tool Setup Dialog",
        ["choose 3 1", "choose 3 2", "choose 3 3", "click 166"]), user_files=files)
    assert 'dialog "Plexant Tool Setup Dialog" (resource 16056) ended with item 166' in output, output
    with open(os.path.join(WORK, "tool_setup_ok", "user", list_path)) as f:
        assert f.read() == listed, "OK without an edit changed the list file"
    # On a pty the queries and the job may share connections: every command in order, without its connection.
    def commands(record):
        return [(c["name"], c["params"]) for c in record["commands"]]
    assert commands(shown) == commands(straight), "OK without an edit changed the plot"


SCENARIOS = {f.__name__: f for f in (head_move, auto_cut, colour_spans, file_plot, file_plot_cancelled, firmware,
                                     firmware_dropped_line, tiling, tool_setup_ok, hpgl_port_plot, cancelled_plots)}


def main():
    os.makedirs(WORK, exist_ok=True)
    SCENARIOS[SCENARIO]()
    print("ok", SCENARIO)


if __name__ == "__main__":
    main()
