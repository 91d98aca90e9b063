"""Open -> save -> open through plexhost keeps the drawing: the saved file is
well-formed with every prefix declared (xmllint), it renders as the drawing
did in Inkscape and in librsvg's rsvg-convert at the same size (at most 1 %
of the pixels differing by more than 32 in a channel), and the re-opened
drawing cuts as the first did (the plot file read by the plotter simulator:
the same paths, the same length). Drawings of text on a path (in <defs>, and
drawn), flowed text in a frame, gradients, a clip path, an embedded image,
markers, masks and filters on drawn art in the drawing's own units, spans of
their own paint and visibility, white space kept under xml:space="preserve",
gradients of one stop, percentages of kept text and images, a pattern with a
transform of its own in a group's user space, and Inkscape's own text on a
path. A sign of a <switch>, saved in English, renders in each language as the
drawing did (rsvg-convert -l) and, opened in that language (plexhost
--locale), cuts as the drawing does there.

Saves killed: one killed (strace's fault injection) at a write of its
temporary, and one whose temporary's usual name is taken, killed at its
fsync, leave the drawing as it was and a temporary; the next save removes
it: the folder holds the drawing alone.

    save_round_trip_e2e.py PLEXHOST PLUGIN PLOTSIM WORK"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art_geometry as geo  # noqa: E402
import simulators  # noqa: E402
from png_pixels import png_pixels  # noqa: E402

PLEXHOST, PLUGIN, PLOTSIM, WORK = sys.argv[1:5]
SAMPLES = "/usr/share/inkscape/examples"
HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="200mm" height="100mm" viewBox="0 0 200 100">')
PNG = ("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/"
       "uBfsL2WiLAAAAAElFTkSuQmCC")
OWN = {
    "text-on-defs-path": HEAD + '<defs><path id="curve" d="M10,80 C60,10 140,10 190,80"/></defs>'
    '<text font-size="12" font-family="DejaVu Sans"><textPath xlink:href="#curve">Text along a curve</textPath>'
    '</text></svg>',
    "text-on-drawn-path": HEAD + '<g transform="translate(0 10)"><path id="bend" d="M 10 40 Q 75 0 140 40" '
    'fill="none" stroke="#000"/></g><text font-family="DejaVu Sans" font-size="7"><textPath xlink:href="#bend" '
    'startOffset="10%">Along the bend</textPath></text></svg>',
    "flowed-frame": HEAD + '<path id="G" d="M10 10 H120 V80 H10 Z" fill="none" stroke="#000"/>'
    '<flowRoot font-size="9" font-family="DejaVu Sans"><flowRegion><use xlink:href="#G"/></flowRegion>'
    '<flowPara>Words that flow in the frame of the drawn path, line after line</flowPara></flowRoot></svg>',
    "gradients-clip-image": HEAD + '<defs><linearGradient id="lg"><stop offset="0" stop-color="#f00"/>'
    '<stop offset="1" stop-color="#ff0"/></linearGradient><radialGradient id="rg" gradientUnits="userSpaceOnUse" '
    'cx="150" cy="30" r="25"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#00f"/>'
    '</radialGradient><clipPath id="cp"><circle cx="60" cy="75" r="18"/></clipPath></defs>'
    '<rect x="10" y="10" width="80" height="40" fill="url(#lg)" transform="rotate(5 50 30)"/>'
    '<circle cx="150" cy="30" r="25" fill="url(#rg)" stroke="#000"/>'
    f'<g clip-path="url(#cp)"><image x="40" y="55" width="40" height="40" xlink:href="{PNG}" '
    'style="image-rendering:pixelated"/></g><rect x="120" y="60" width="60" height="30" fill="#0a0"/></svg>',
    "markers-mask-filter": HEAD + '<defs><marker id="arrow" orient="auto" markerWidth="4" markerHeight="4" refY="2" '
    'style="overflow:visible"><path d="M0,0 L4,2 L0,4 Z" fill="#c00"/></marker><marker id="dot" '
    'markerUnits="userSpaceOnUse" markerWidth="6" markerHeight="6" refX="3" refY="3"><circle cx="3" cy="3" r="3" '
    'fill="#00c"/></marker><filter id="blur" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur '
    'stdDeviation="2"/></filter><linearGradient id="lg"><stop offset="0" stop-color="#f00"/><stop offset="1" '
    'stop-color="#ff0"/></linearGradient><linearGradient id="wb" x1="0" x2="1"><stop offset="0" stop-color="#fff"/>'
    '<stop offset="1" stop-color="#000"/></linearGradient><mask id="m" maskUnits="userSpaceOnUse" x="120" y="10" '
    'width="70" height="80"><rect x="120" y="10" width="70" height="80" fill="url(#wb)"/></mask>'
    '<clipPath id="cp"><rect x="85" y="60" width="25" height="35"/></clipPath></defs>'
    '<g style="marker-end:url(#arrow)"><path d="M10,20 L60,20 L80,40" fill="none" stroke="#000" stroke-width="1.5" '
    'marker-start="url(#dot)" marker-mid="url(#dot)"/></g>'
    '<g transform="rotate(10 50 70)" filter="url(#blur)"><rect x="20" y="55" width="50" height="30" fill="url(#lg)"/>'
    '</g><g clip-path="url(#cp)"><rect x="80" y="55" width="30" height="30" fill="url(#lg)" filter="url(#blur)" '
    'transform="scale(1.05 1)"/></g><g mask="url(#m)"><circle cx="155" cy="50" r="35" fill="#036"/></g></svg>',
    # Spans of their own paint and visibility, one shown inside a hidden group.
    "spans": HEAD + '<text x="10" y="30" font-family="DejaVu Sans" font-weight="bold" font-size="20">SALE<tspan '
    'fill="#e30613" stroke="#000" stroke-width="0.5">NOW</tspan><tspan visibility="hidden">OFF</tspan></text>'
    '<g visibility="hidden"><text x="10" y="70" font-family="DejaVu Sans" font-size="20">OPEN<tspan '
    'visibility="visible" fill="#2ca02c">LATE</tspan></text></g></svg>',
    "pattern-transform": HEAD + '<defs><pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse" '
    'patternTransform="rotate(20) translate(2 0)"><rect width="5" height="5" fill="#c00"/></pattern></defs>'
    '<rect x="5" y="5" width="60" height="60" fill="url(#p)" stroke="#000"/><g transform="translate(90 10) scale(1.5)">'
    '<rect width="50" height="50" fill="url(#p)" stroke="#000"/></g></svg>',
}
OWN["kept-space-one-stop-percent"] = (
    HEAD + '<text xml:space="preserve" x="10" y="20" font-size="12" font-family="DejaVu Sans">A<tspan>        '
    '</tspan>B</text><defs><linearGradient id="half"><stop offset="0" stop-color="#00f" stop-opacity="0.5"/>'
    '</linearGradient></defs><rect x="10" y="30" width="150" height="20" fill="#000"/>'
    '<rect x="20" y="40" width="60" height="40" fill="url(#half)"/>'
    '<text x="50%" y="90%" font-size="10" font-family="DejaVu Sans">Half way</text>'
    f'<image x="75%" y="30%" width="20%" height="50%" preserveAspectRatio="none" xlink:href="{PNG}" '
    'style="image-rendering:pixelated"/></svg>')
SIGN = (HEAD + '<g transform="rotate(5 100 50)"><switch>'
        '<text systemLanguage="de" x="10" y="50" font-size="30" font-family="DejaVu Sans">OFFEN</text>'
        '<g systemLanguage="fr"><text x="10" y="50" font-size="30" font-family="DejaVu Sans">OUVERT</text>'
        '<rect x="150" y="10" width="40" height="40" fill="none" stroke="#000"/></g>'
        '<text x="10" y="50" font-size="30" font-family="DejaVu Sans">OPEN</text></switch></g></svg>')
LOCALES = [("en_US", "en-US,en"), ("de_DE", "de-DE,de"), ("fr_FR", "fr-FR,fr")]
SAMPLE_NAMES = ["text-on-path.svg"]


def run(command, **kw):
    done = subprocess.run(command, capture_output=True, text=True, **kw)
    assert done.returncode == 0, f"{command[0]}: exit {done.returncode}\n{done.stdout}{done.stderr}"
    return done.stdout + done.stderr


def render(svg, png, program, languages="en-US,en"):
    if program == "rsvg-convert":
        run(["rsvg-convert", "-w", "400", "-b", "white", "-l", languages, "-o", png, svg])
    else:
        run(["inkscape", "--export-type=png", "--export-width=400", "--export-background=white",
             "--export-background-opacity=1", f"--export-filename={png}", svg],
            env=dict(os.environ, HOME=os.path.join(WORK, "home")))
    return png_pixels(png)


def differing(a, b):
    assert len(a) == len(b) and len(a[0]) == len(b[0]), "the renderings differ in size"
    count = sum(1 for ra, rb in zip(a, b) for pa, pb in zip(ra, rb) if max(abs(x - y) for x, y in zip(pa, pb)) > 32)
    return count / (len(a) * len(a[0]))


def plot(path, name, options=()):
    """Plots the drawing into a plot file and has the simulator read it: the cut paths (mm)."""
    return geo.cut_paths(simulators.plot_file_record(PLEXHOST, PLUGIN, PLOTSIM, WORK, path, name, options))


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    for folder in ("com", "config", "user", "home", "saved"):
        os.makedirs(os.path.join(WORK, folder))
    os.environ.update(PLEXANT_COM_DIR=os.path.join(WORK, "com"), PLEXHOST_CONFIG_DIR=os.path.join(WORK, "config"),
                      PLEXANT_USER_DATA_DIR=os.path.join(WORK, "user"), HOME=os.path.join(WORK, "home"))
    drawings = []
    for name, text in OWN.items():
        path = os.path.join(WORK, name + ".svg")
        open(path, "w").write(text)
        drawings.append((name, path))
    for sample in SAMPLE_NAMES:
        if os.path.exists(os.path.join(SAMPLES, sample)):
            drawings.append((os.path.splitext(sample)[0], os.path.join(SAMPLES, sample)))
    failures = []
    for name, path in drawings:
        # Saved into another folder than the drawing's.
        saved = os.path.join(WORK, "saved", name + ".svg")
        run([PLEXHOST, "--plugin", PLUGIN, "--open", path, "--save", saved])
        run(["xmllint", "--noout", saved])
        shares = []
        for program in ("rsvg-convert", "inkscape"):
            before = render(path, os.path.join(WORK, f"{name}.{program}.png"), program)
            after = render(saved, os.path.join(WORK, f"{name}.saved.{program}.png"), program)
            shares.append(differing(before, after))
        first, again = plot(path, name), plot(saved, name + "-saved")
        lengths = sum(geo.length(p) for p in first), sum(geo.length(p) for p in again)
        line = (f"{name:22} pixels differing: rsvg-convert {100 * shares[0]:5.2f} %, inkscape {100 * shares[1]:5.2f} %; "
                f"cut {len(first)} paths {lengths[0]:8.1f} mm, re-opened {len(again)} paths {lengths[1]:8.1f} mm")
        print(line)
        if max(shares) > 0.01 or len(first) != len(again) or abs(lengths[0] - lengths[1]) > 1e-3 * lengths[0]:
            failures.append(line)
    # The sign, saved in English, chooses again in each language.
    sign, saved = os.path.join(WORK, "sign.svg"), os.path.join(WORK, "saved", "sign.svg")
    open(sign, "w").write(SIGN)
    run([PLEXHOST, "--plugin", PLUGIN, "--open", sign, "--save", saved, "--locale", "en_US"])
    run(["xmllint", "--noout", saved])
    cuts = []
    for locale, languages in LOCALES:
        share = differing(render(sign, os.path.join(WORK, f"sign.{locale}.png"), "rsvg-convert", languages),
                          render(saved, os.path.join(WORK, f"sign.saved.{locale}.png"), "rsvg-convert", languages))
        first = plot(sign, "sign-" + locale, ["--locale", locale])
        again = plot(saved, "sign-saved-" + locale, ["--locale", locale])
        lengths = sum(geo.length(p) for p in first), sum(geo.length(p) for p in again)
        line = (f"sign {locale:17} pixels differing: rsvg-convert {100 * share:5.2f} %; "
                f"cut {len(first)} paths {lengths[0]:8.1f} mm, re-opened {len(again)} paths {lengths[1]:8.1f} mm")
        print(line)
        if share > 0.01 or len(first) != len(again) or abs(lengths[0] - lengths[1]) > 1e-3 * lengths[0]:
            failures.append(line)
        cuts.append(round(lengths[0], 1))
    if len(set(cuts)) != len(cuts):
        failures.append(f"the sign cuts alike in two languages: {cuts}")
    assert not failures, "saved drawings differ:\n" + "\n".join(failures)
    killed_saves()


def killed(call, when, folder, drawing, out, only=None):
    """plexhost saving the drawing to out, killed at that call of its temporary's (only) or of any file."""
    trace = ["-P", only] if only else []
    done = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", *trace, "-e", f"trace={call}", "-e",
                           f"inject={call}:signal=SIGKILL:when={when}", PLEXHOST, "--plugin", PLUGIN, "--open",
                           drawing, "--save", out], capture_output=True, cwd=folder)
    assert done.returncode in (137, -9), f"the save was not killed at {call} {when}: exit {done.returncode}"


def killed_saves():
    folder = os.path.join(WORK, "killed")
    os.makedirs(folder)
    big = os.path.join(folder, "big.svg")
    open(big, "w").write(HEAD + "".join(f'<path d="M{i % 100}.5 1 L{i % 97}.25 90 L50 50.125 Z"/>'
                                        for i in range(6000)) + "</svg>")
    out = os.path.join(folder, "out.svg")
    old = OWN["pattern-transform"].encode()
    open(out, "wb").write(old)
    left = lambda: sorted(os.listdir(folder))  # noqa: E731
    # Killed at the second write of its temporary: the drawing as it was, and the temporary.
    killed("write", 2, folder, big, out, only=out + ".tmp")
    assert left() == ["big.svg", "out.svg", "out.svg.tmp"], f"after a kill at a write: {left()}"
    assert open(out, "rb").read() == old, "the drawing changed in a killed save"
    run([PLEXHOST, "--plugin", PLUGIN, "--open", out, "--save", out])
    assert left() == ["big.svg", "out.svg"], f"after the next save: {left()}"
    # The usual name taken by a folder: a temporary of its own, killed at its fsync, is removed by the next save.
    os.mkdir(out + ".tmp")
    killed("fsync", 1, folder, big, out)
    stale = [name for name in left() if name.startswith("out.svg.tmp-")]
    assert len(stale) == 1, f"no temporary of its own left by the kill: {left()}"
    run([PLEXHOST, "--plugin", PLUGIN, "--open", out, "--save", out])
    assert left() == ["big.svg", "out.svg", "out.svg.tmp"], f"after the save: {left()}"
    os.rmdir(out + ".tmp")
    run(["xmllint", "--noout", out])
    print("killed saves: the drawing alone left after the next save")


if __name__ == "__main__":
    main()
