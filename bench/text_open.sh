#!/usr/bin/env bash
# Whole-process opens of live text: `plexhost --open D` starts, reads the
# drawing, lays its texts out and outlines them, and exits.
#   characters  one text of C characters (words of DejaVu Sans at 2 px),
#               C = 10 000 and 100 000, and the 100 000 each placed by an x
#               list. Goals: the larger open at most x 12 the processor time
#               of the smaller (linear in the text), the placed one at most
#               x 3 the time of the same text unplaced.
#   path        T texts of 14 characters set along one path of K curves,
#               each 5 mm further along: T = 100 and 1 000 on K = 20 000,
#               and T = 1 000 on K = 2 000. Goals: 1 000 texts at most x 12
#               the time of 100 (linear in the texts), and the 20 000-curve
#               path at most x 1.5 the time of the 2 000-curve one (a path
#               is flattened once, and only as far as the texts run along it).
#   families    one text of 10 000 one-letter spans, each of its own
#               font-family list ("F<i>,sans", none of the F<i> installed),
#               beside the same spans all of one list. Goal: at most x 2 the
#               time of the one list (each family is looked up once, many at
#               a time, and the lists left with sans alone share its font).
# The medians of R runs are printed: wall time, processor time (user +
# system) and peak resident memory as wait4 reports them. The exit status is
# 1 when a figure misses its goal.
#
# usage: bench/text_open.sh [--bin DIR] [--repeat R]
#
# DIR is a build's bin folder (default build-rel/bin), R the
# runs (default 3).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=
REPEAT=3
source "$ROOT/bench/command_line.sh"
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) refuse "takes no operand, not $1" ;;
    esac
done
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so)

own_work

# drawing characters C [placed] PATH | drawing path T K PATH | drawing families N distinct|same PATH
drawing() {
    python3 - "$@" <<'EOF'
import sys
kind, path = sys.argv[1], sys.argv[-1]
head = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        'width="1000mm" height="1000mm" viewBox="0 0 1000 1000">')
with open(path, "w") as out:
    out.write(head)
    if kind == "families":
        n, distinct = int(sys.argv[2]), sys.argv[3] == "distinct"
        out.write('<text x="5" y="20" font-size="2">' +
                  "".join('<tspan font-family="F%d,sans">a</tspan>' % (i if distinct else 0) for i in range(n)) +
                  "</text>")
    elif kind == "characters":
        words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit. "
        n = int(sys.argv[2])
        text = (words * (n // len(words) + 1))[:n]
        xs = " ".join("%.1f" % (5 + 0.6 * i) for i in range(n)) if sys.argv[3:4] == ["placed"] else "5"
        out.write('<text x="%s" y="20" font-family="DejaVu Sans" font-size="2">%s</text>' % (xs, text))
    else:
        texts, curves = int(sys.argv[2]), int(sys.argv[3])
        d = "M0,500" + "".join(" C%d,450 %d,550 %d,500" % (3 * i + 1, 3 * i + 2, 3 * i + 3) for i in range(curves))
        out.write('<defs><path id="p" d="%s"/></defs>' % d)
        for i in range(texts):
            out.write('<text font-family="DejaVu Sans" font-size="2"><textPath xlink:href="#p" startOffset="%d">'
                      'Along the path</textPath></text>' % (i * 5))
    out.write('</svg>\n')
EOF
}

# open NAME ARGS...: R timed opens of the drawing NAME; its processor time in cpu[NAME].
declare -A cpu
open() {
    local name=$1; shift
    drawing "$@" "$work/$name.svg"
    rm -f "$work/times.$name"
    runs "$work/times.$name" --open "$work/$name.svg"
    cpu[$name]=$(median "$work/times.$name" 3)
    printf 'open %-34s %7s s wall %7s s cpu %7s MB\n' "$name:" "$(median "$work/times.$name" 1)" "${cpu[$name]}" \
        "$(median "$work/times.$name" 2 1)"
}

# goal TEXT A B LIMIT: prints B over A and fails when it is above LIMIT.
missed=0
goal() {
    awk -v t="$1" -v a="$2" -v b="$3" -v l="$4" \
        'BEGIN { over = b / a > l; printf "%s: processor x %.2f%s\n", t, b / a, over ? "  (goal: at most x " l ")" : "";
                 exit over }' || missed=1
}

open "10 000 characters" characters 10000
open "100 000 characters" characters 100000
goal "100 000 over 10 000 characters" "${cpu[10 000 characters]}" "${cpu[100 000 characters]}" 12
open "100 000 characters, each at its x" characters 100000 placed
goal "placed over unplaced" "${cpu[100 000 characters]}" "${cpu[100 000 characters, each at its x]}" 3
open "100 texts on a 20 000-curve path" path 100 20000
open "1 000 texts on a 20 000-curve path" path 1000 20000
open "1 000 texts on a 2 000-curve path" path 1000 2000
goal "1 000 over 100 texts on the path" "${cpu[100 texts on a 20 000-curve path]}" \
    "${cpu[1 000 texts on a 20 000-curve path]}" 12
goal "the 20 000-curve over the 2 000-curve path" "${cpu[1 000 texts on a 2 000-curve path]}" \
    "${cpu[1 000 texts on a 20 000-curve path]}" 1.5
open "10 000 spans of one font family" families 10000 same
open "10 000 spans of 10 000 font families" families 10000 distinct
goal "10 000 font families over one" "${cpu[10 000 spans of one font family]}" \
    "${cpu[10 000 spans of 10 000 font families]}" 2
exit "$missed"
