#!/usr/bin/env bash
# Whole-process runs on large drawings of scattered 3 pt triangles (N closed
# paths "M x y l 3 0 l 0 3 z" at random places, fixed seed, on a 1 000 pt
# square): `plexhost` starts, opens the drawing, runs one road and exits.
# Roads:
#   plot      the plot dialog's Plot, the parameter dialog's File: a plot file
#   dialogs   the plot dialog's Plot, the parameter dialog cancelled
#   preview   the same with the parameter dialog's Cut Preview opened and
#             closed before the cancel
# Each road's first run at a count saves the settings and is not timed; the
# medians of R timed runs are printed: wall time, processor time (user +
# system) and peak resident memory as wait4 reports them. After the table:
# the plot's growth per doubling of the count, and the preview's own part
# (preview less dialogs) over the smallest count's, both in processor time,
# which a shared machine disturbs less than the wall time. The goals: a plot at most
# x 2.3 per doubling from 100 000 paths on, and the preview's own part
# linear (at most 1.25 times the growth of the count); the exit status is 1
# when a figure misses its goal.
#
# usage: bench/large_drawing.sh [--bin DIR] [--repeat R] [--roads plot,dialogs,preview] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# runs (default 3). The counts default to 25000 100000 200000 400000.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=3
ROADS=plot,dialogs,preview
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
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(25000 100000 200000 400000)
IFS=, read -r -a roads <<<"$ROADS"
for road in "${roads[@]}"; do
    [[ $road =~ ^(plot|dialogs|preview)$ ]] || refuse "unknown road $road; the roads are plot, dialogs, preview"
done
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so)

own_work

drawing() {
    python3 - "$1" "$2" <<'EOF'
import random, sys
n, path = int(sys.argv[1]), sys.argv[2]
rng = random.Random(23)
with open(path, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000pt" height="1000pt" viewBox="0 0 1000 1000">')
    for _ in range(n):
        out.write('<path d="M %.3f %.3f l 3 0 l 0 3 z" stroke="#000" fill="none"/>'
                  % (rng.uniform(0, 990), rng.uniform(0, 990)))
    out.write('</svg>\n')
EOF
}

# script ROAD: the plexhost script of a road.
script() {
    {
        echo "file \"$work/out.dat\""
        echo 'dialog "Plexant Plot Dialog" click 9'
        case "$1" in
            plot) echo 'dialog "Plexant Plot Param Dialog" click 4' ;;
            dialogs) echo 'dialog "Plexant Plot Param Dialog" click 2' ;;
            preview)
                echo 'dialog "Plexant Plot Param Dialog" click 3'
                echo 'dialog "Plexant Cut Preview Dialog" click 3'
                echo 'dialog "Plexant Plot Param Dialog" click 2' ;;
        esac
        echo 'dialog "Plexant Plot Dialog" click 11'
        echo 'menu "Plexant Plot"'
    } >"$work/road.script"
}

file_plot_settings "$work/config/preferences.txt"

declare -A cpu
printf '%-8s' paths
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
        cpu[$road.$n]=$c
        printf ' | %7s s %6s s %7s MB' "$w" "$c" "$p"
    done
    printf '\n'
    rm -f "$doc"
done
missed=0
if [[ " ${roads[*]} " == *" plot "* ]]; then
    previous=
    for n in "${COUNTS[@]}"; do
        if [ -n "$previous" ] && [ "$n" -eq $((2 * previous)) ]; then
            awk -v a="${cpu[plot.$previous]}" -v b="${cpu[plot.$n]}" -v p="$previous" -v n="$n" \
                'BEGIN { over = p >= 100000 && b / a > 2.3; printf "plot, %d over %d paths: processor x %.2f%s\n", n, p, b / a,
                         over ? "  (goal: at most x 2.3)" : ""; exit over }' || missed=1
        fi
        previous=$n
    done
fi
if [[ " ${roads[*]} " == *" preview "* && " ${roads[*]} " == *" dialogs "* ]]; then
    first=${COUNTS[0]}
    for n in "${COUNTS[@]}"; do
        awk -v a="${cpu[preview.$n]}" -v b="${cpu[dialogs.$n]}" -v a0="${cpu[preview.$first]}" \
            -v b0="${cpu[dialogs.$first]}" -v n="$n" -v n0="$first" \
            'BEGIN { own = a - b; own0 = a0 - b0; over = own / own0 > 1.25 * n / n0
                     printf "preview less dialogs, %d paths: processor %.3f s (x %.2f for x %.1f paths)%s\n", n, own, own / own0,
                            n / n0, over ? "  (goal: linear)" : ""; exit over }' || missed=1
    done
fi
exit "$missed"
