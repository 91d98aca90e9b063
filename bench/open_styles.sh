#!/usr/bin/env bash
# `plexhost --open` of a large drawing styled three ways: N closed paths
# ("M x y l 3 0 l 0 3 z" at random places, fixed seed, on a 1 000 pt square),
# each with its own fill colour, a stroke and its width given by
#   attributes  presentation attributes on the path
#   style       the path's style attribute
#   classes     a class of its own, one rule of a <style> sheet for each path
# `plexhost` starts, opens the drawing and exits. The medians of R timed runs
# are printed (wall time, processor time as user + system, peak resident
# memory, as wait4 reports them), then the processor time of the classes
# and style drawings over the attributes drawing's. The goal: the classes
# drawing at most 1.5 times the attributes drawing; the exit status is 1
# when it misses it.
#
# usage: bench/open_styles.sh [--bin DIR] [--repeat R] [N ...]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# runs (default 5). The count defaults to 200000.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=5
COUNTS=()
source "$ROOT/bench/command_line.sh"
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) whole "a count" "$1"; COUNTS+=("$1"); shift ;;
    esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(200000)
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so)

own_work

# drawing N STYLING PATH
drawing() {
    python3 - "$1" "$2" "$3" <<'PY'
import random, sys
n, styling, path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
rng = random.Random(23)
with open(path, "w") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000pt" height="1000pt" viewBox="0 0 1000 1000">\n')
    colours = ["#%06x" % rng.randrange(1 << 24) for _ in range(n)]
    if styling == "classes":
        out.write('<style type="text/css"><![CDATA[\n')
        for i, colour in enumerate(colours):
            out.write(".c%d{fill:%s;stroke:#000000;stroke-width:0.5}\n" % (i, colour))
        out.write("]]></style>\n")
    for i, colour in enumerate(colours):
        x, y = rng.uniform(0, 990), rng.uniform(0, 990)
        if styling == "attributes":
            paint = 'fill="%s" stroke="#000000" stroke-width="0.5"' % colour
        elif styling == "style":
            paint = 'style="fill:%s;stroke:#000000;stroke-width:0.5"' % colour
        else:
            paint = 'class="c%d"' % i
        out.write('<path d="M %.3f %.3f l 3 0 l 0 3 z" %s/>\n' % (x, y, paint))
    out.write("</svg>\n")
PY
}

missed=0
printf '%-8s | %-10s | %9s | %9s | %10s | %9s\n' paths styling wall processor peak "file"
for n in "${COUNTS[@]}"; do
    declare -A cpu=()
    for styling in attributes style classes; do
        doc=$work/drawing-$styling-$n.svg
        drawing "$n" "$styling" "$doc"
        runs "$work/times" --open "$doc"
        cpu[$styling]=$(median "$work/times" 3)
        printf '%-8s | %-10s | %7s s | %7s s | %7s MB | %6s MB\n' "$n" "$styling" "$(median "$work/times" 1)" \
            "${cpu[$styling]}" "$(median "$work/times" 2 1)" "$(($(stat -c %s "$doc") / 1000000))"
        rm -f "$doc"
    done
    for styling in style classes; do
        awk -v a="${cpu[attributes]}" -v b="${cpu[$styling]}" -v s="$styling" -v n="$n" -v goal="$([ "$styling" = classes ] && echo 1.5 || echo 0)" \
            'BEGIN { over = goal > 0 && b / a > goal
                     printf "%s over attributes, %d paths: processor x %.2f%s\n", s, n, b / a,
                            over ? "  (goal: at most x " goal ")" : ""; exit over }' || missed=1
    done
done
exit "$missed"
