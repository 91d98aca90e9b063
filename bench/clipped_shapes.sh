#!/usr/bin/env bash
# Whole-process runs on drawings of N small squares, each clipped by the one
# circle of the drawing (`clip-path="url(#c)"` on every square, so that each
# is a clip group of its own in the host), laid on a grid that keeps the share
# the circle cuts the same at every count: `plexhost` starts, opens the
# drawing, runs one road and exits. Roads:
#   plot      the plot dialog's Plot, the parameter dialog's File: a plot file
#   overlap   select all, then the overlap removal
# Each road's first run at a count saves the settings and is not timed; the
# medians of R timed runs are printed: wall time, processor time (user +
# system) and peak resident memory as wait4 reports them. After the table:
# each road's growth per doubling of the count in wall time. The goal: the
# clip groups resolved in time linear in the drawing, at most x 2.3 per
# doubling; the exit status is 1 when a figure misses it.
#
# usage: bench/clipped_shapes.sh [--bin DIR] [--repeat R] [--roads plot,overlap] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# runs (default 3). The counts default to 2500 5000 10000 20000.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=3
ROADS=plot,overlap
COUNTS=()
source "$ROOT/bench/command_line.sh"
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat | --roads) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        --roads) ROADS=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) whole "a count" "$1"; COUNTS+=("$1"); shift ;;
    esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(2500 5000 10000 20000)
IFS=, read -r -a roads <<<"$ROADS"
for road in "${roads[@]}"; do
    [[ $road =~ ^(plot|overlap)$ ]] || refuse "unknown road $road; the roads are plot, overlap"
done
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so)

own_work

drawing() {
    python3 - "$1" "$2" <<'EOF'
import math, sys
n, path = int(sys.argv[1]), sys.argv[2]
side = math.ceil(math.sqrt(n))
cell = 100 / side
with open(path, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" viewBox="0 0 100 100">'
              '<clipPath id="c"><circle cx="50" cy="50" r="40"/></clipPath>')
    for i in range(n):
        out.write('<rect x="%.4f" y="%.4f" width="%.4f" height="%.4f" clip-path="url(#c)"/>'
                  % (i % side * cell, i // side * cell, 0.75 * cell, 0.75 * cell))
    out.write('</svg>\n')
EOF
}

# script ROAD: the plexhost script of a road.
script() {
    case "$1" in
        plot)
            {
                echo "file \"$work/out.dat\""
                echo 'dialog "Plexant Plot Dialog" click 9'
                echo 'dialog "Plexant Plot Param Dialog" click 4'
                echo 'dialog "Plexant Plot Dialog" click 11'
                echo 'menu "Plexant Plot"'
            } >"$work/road.script" ;;
        overlap) printf 'select all\nmenu "Plexant Filter Overlap"\n' >"$work/road.script" ;;
    esac
}

file_plot_settings "$work/config/preferences.txt"

declare -A wall
printf '%-8s' shapes
for road in "${roads[@]}"; do printf ' | %-30s' "$road: wall  cpu  peak"; done
printf '\n'
for n in "${COUNTS[@]}"; do
    doc=$work/drawing-$n.svg
    drawing "$n" "$doc"
    printf '%-8s' "$n"
    for road in "${roads[@]}"; do
        script "$road"
        runs "$work/times" --open "$doc" --script "$work/road.script"
        w=$(median "$work/times" 1) c=$(median "$work/times" 3) p=$(median "$work/times" 2 1)
        wall[$road.$n]=$w
        printf ' | %7s s %6s s %7s MB' "$w" "$c" "$p"
    done
    printf '\n'
    rm -f "$doc"
done
missed=0
for road in "${roads[@]}"; do
    previous=
    for n in "${COUNTS[@]}"; do
        if [ -n "$previous" ] && [ "$n" -eq $((2 * previous)) ]; then
            awk -v a="${wall[$road.$previous]}" -v b="${wall[$road.$n]}" -v p="$previous" -v n="$n" -v r="$road" \
                'BEGIN { over = b / a > 2.3; printf "%s, %d over %d shapes: wall x %.2f%s\n", r, n, p, b / a,
                         over ? "  (goal: at most x 2.3)" : ""; exit over }' || missed=1
        fi
        previous=$n
    done
done
exit "$missed"
