#!/usr/bin/env bash
# Whole-process runs of the stand-in host's SVG reading and writing:
#   text   a document of L lines of live text (10 pt DejaVu Sans, 37
#          characters and 31 glyphs a line) against one of L scattered 3 pt
#          triangles and one of as many triangles as the text has glyphs:
#          `plexhost` starts, opens it, plots it into a plot file through the
#          plot dialog and exits (the text outlined by the host as the
#          plug-in asks). Goal: the text at most 2 times the triangles of its
#          glyph count; the ratio to L triangles is printed beside it.
#   save   `plexhost --open D --save OUT.svg` of N scattered triangles.
#          Goals: processor time at most x 2.3 per doubling of N, the
#          peak resident memory under 1 GB at the largest N, the saved file
#          at most 1.5 times the bytes read, and the save as OUT.svgz at the
#          largest N at most 2 times the processor time of OUT.svg.
# The medians of R runs are printed: wall time, processor time (user +
# system) and peak resident memory as wait4 reports them. The exit status is
# 1 when a figure misses its goal.
#
# usage: bench/text_and_save.sh [--bin DIR] [--repeat R] [--lines L] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# runs (default 3), L the lines (default 1000). The counts default to 100000
# 200000 400000.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=3
LINES=1000
COUNTS=()
source "$ROOT/bench/command_line.sh"
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat | --lines) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        --lines) whole "$1" "$2"; LINES=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) whole "a count" "$1"; COUNTS+=("$1"); shift ;;
    esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(100000 200000 400000)
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so)

own_work

# drawing KIND N PATH: N triangles or N lines of text on a 1 000 pt page.
drawing() {
    python3 - "$1" "$2" "$3" <<'EOF'
import random, sys
kind, n, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rng = random.Random(23)
with open(path, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000pt" height="1000pt" viewBox="0 0 1000 1000">')
    for i in range(n):
        if kind == "text":
            out.write('<text x="%.3f" y="%.3f" font-family="DejaVu Sans" font-size="10">Line %05d of the sign, cut as letters</text>'
                      % (rng.uniform(0, 700), rng.uniform(10, 990), i))
        else:
            out.write('<path d="M %.3f %.3f l 3 0 l 0 3 z" stroke="#000" fill="none"/>'
                      % (rng.uniform(0, 990), rng.uniform(0, 990)))
    out.write('</svg>\n')
EOF
}

printf 'file "%s"\n%s\n%s\n%s\n%s\n' "$work/out.dat" 'dialog "Plexant Plot Dialog" click 9' \
    'dialog "Plexant Plot Param Dialog" click 4' 'dialog "Plexant Plot Dialog" click 11' 'menu "Plexant Plot"' \
    >"$work/plot.script"


file_plot_settings "$work/config/preferences.txt"

missed=0
declare -A cpu
for run in "paths $LINES" "glyphs $((31 * LINES))" "text $LINES"; do
    read -r name count <<<"$run"
    kind=$name
    [ "$kind" = glyphs ] && kind=paths
    drawing "$kind" "$count" "$work/$name.svg"
    runs "$work/times.$name" --open "$work/$name.svg" --script "$work/plot.script"
    cpu[$name]=$(median "$work/times.$name" 3)
    printf 'open and plot, %6d %-6s: %7s s wall %7s s cpu %7s MB\n' "$count" "$name" "$(median "$work/times.$name" 1)" \
        "${cpu[$name]}" "$(median "$work/times.$name" 2 1)"
done
awk -v a="${cpu[glyphs]}" -v b="${cpu[text]}" -v p="${cpu[paths]}" \
    'BEGIN { over = b / a > 2; printf "text over as many paths as glyphs: processor x %.2f%s; over %d paths: x %.2f\n", b / a,
             over ? "  (goal: at most x 2)" : "", '"$LINES"', b / p; exit over }' || missed=1

previous= previousCpu= peak=0
for n in "${COUNTS[@]}"; do
    drawing paths "$n" "$work/drawing.svg"
    runs "$work/times.save" --open "$work/drawing.svg" --save "$work/saved.svg"
    c=$(median "$work/times.save" 3) peak=$(median "$work/times.save" 2 1)
    printf 'save, %7d paths: %7s s wall %7s s cpu %7s MB\n' "$n" "$(median "$work/times.save" 1)" "$c" "$peak"
    if [ -n "$previous" ] && [ "$n" -eq $((2 * previous)) ]; then
        awk -v a="$previousCpu" -v b="$c" -v p="$previous" -v n="$n" \
            'BEGIN { over = b / a > 2.3; printf "save, %d over %d paths: processor x %.2f%s\n", n, p, b / a,
                     over ? "  (goal: at most x 2.3)" : ""; exit over }' || missed=1
    fi
    previous=$n previousCpu=$c
    awk -v r="$(stat -c %s "$work/drawing.svg")" -v w="$(stat -c %s "$work/saved.svg")" -v n="$n" \
        'BEGIN { over = w / r > 1.5; printf "save, %7d paths: %d bytes read, %d written: x %.2f%s\n", n, r, w, w / r,
                 over ? "  (goal: at most x 1.5)" : ""; exit over }' || missed=1
done
runs "$work/times.svgz" --open "$work/drawing.svg" --save "$work/saved.svgz"
awk -v a="$previousCpu" -v b="$(median "$work/times.svgz" 3)" -v n="$previous" \
    'BEGIN { over = b / a > 2; printf "save, %d paths as .svgz: %.3f s cpu, x %.2f of .svg%s\n", n, b, b / a,
             over ? "  (goal: at most x 2)" : ""; exit over }' || missed=1
awk -v p="$peak" 'BEGIN { over = p >= 1024; if (over) printf "save: peak %.1f MB  (goal: under 1 GB)\n", p; exit over }' ||
    missed=1
exit "$missed"
