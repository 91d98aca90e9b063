#!/usr/bin/env bash
# The cut preview against the plot of the same drawing, on both hosts: N
# small closed Bezier shapes scattered on a 1 m sheet (whole_plot.sh's
# drawing), and three roads, each a whole `plexhost` run that starts, opens
# the drawing, runs the road and exits:
#   plot      the plot dialog's Plot, the parameter dialog's File: a plot file
#   dialogs   the plot dialog's Plot, the parameter dialog cancelled
#   preview   the same with the parameter dialog's Cut Preview opened and
#             closed before the cancel
# Host 19 runs on one X server (Xvfb, started here when DISPLAY is unset), so
# that the server's start is in no figure; the toolkit's start in each run is.
# Each road's first run saves the settings and is not timed; the timed runs go
# in rounds of every road on both hosts, and the medians are printed: wall
# time, processor time (user + system) and peak resident memory. After the
# table, for each host: the cut preview's own wait (preview less dialogs) and
# the whole preview road, each over the plot road's wall time.
#
# usage: bench/cut_preview.sh [--bin DIR] [--repeat R] [--cpus LIST|none] [N]
#
# DIR is a build's bin folder (default build-rel/bin), R the rounds (default
# 3), LIST the processors for taskset (default the first two this process may
# use); N defaults to 10000.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/command_line.sh"
BIN=
REPEAT=3
CPUS=
N=
while [ $# -gt 0 ]; do
    case "$1" in
        --bin | --repeat | --cpus) [ $# -ge 2 ] || refuse "$1 needs a value" ;;&
        --bin) BIN=$2; shift 2 ;;
        --repeat) whole "$1" "$2"; REPEAT=$2; shift 2 ;;
        --cpus) CPUS=$2; shift 2 ;;
        -h | --help) help; exit 0 ;;
        -*) refuse "unknown option $1" ;;
        *) [ -z "$N" ] || refuse "one count only, not $N and $1"; whole "a count" "$1"; N=$1; shift ;;
    esac
done
N=${N:-10000}
[ -z "$CPUS" ] || [ "$CPUS" = none ] || [[ "$CPUS" =~ ^[0-9]+(,[0-9]+)*$ ]] ||
    refuse "--cpus takes processor numbers, as 0,1, or none"
BIN=$(need_build "$BIN" plexhost OrventoPlexantAI15.so OrventoPlexantAI19.so)
if [ -z "$CPUS" ] && command -v taskset >/dev/null; then
    CPUS=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(f"{c[0]},{c[min(1, len(c) - 1)]}")')
fi
work=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    display=:$((RANDOM % 500 + 300))
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=$display
    sleep 1
fi
export GDK_BACKEND=x11
pin=()
if [ -n "$CPUS" ] && [ "$CPUS" != none ]; then pin=(taskset -c "$CPUS"); fi

doc=$work/drawing.svg
scattered_shapes "$N" "$doc"

# run HOST ROAD [timed]: one whole run; timed runs append "wall cpu KB" to their list.
run() {
    local host=$1 road=$2 w=$work/$1-$2
    mkdir -p "$w/config" "$w/user"
    {
        echo "file \"$w/out.dat\""
        echo 'dialog "Plexant Plot Dialog" click 9'
        case $road in
            plot) echo 'dialog "Plexant Plot Param Dialog" click 4' ;;
            dialogs) echo 'dialog "Plexant Plot Param Dialog" click 2' ;;
            preview)
                echo 'dialog "Plexant Plot Param Dialog" click 3'
                echo 'dialog "Plexant Cut Preview Dialog" click 3'
                echo 'dialog "Plexant Plot Param Dialog" click 2' ;;
        esac
        echo 'dialog "Plexant Plot Dialog" click 11'
        echo 'menu "Plexant Plot"'
    } >"$w/road.script"
    if [ ! -s "$w/prefs.saved" ]; then
        file_plot_settings "$w/config/preferences.txt"
    else
        cp "$w/prefs.saved" "$w/config/preferences.txt"
    fi
    PLEXHOST_CONFIG_DIR=$w/config PLEXANT_USER_DATA_DIR=$w/user /usr/bin/time -f "%e %U %S %M" -o "$w/time" \
        "${pin[@]}" "$BIN/plexhost" --plugin "$BIN/OrventoPlexantAI$host.so" --open "$doc" --script "$w/road.script" \
        >"$w/out" 2>&1 || { tail -5 "$w/out" >&2; exit 1; }
    [ -s "$w/prefs.saved" ] || cp "$w/config/preferences.txt" "$w/prefs.saved"
    if [ "${3:-}" = timed ]; then awk '{ print $1, $2 + $3, $4 }' "$w/time" >>"$work/$host-$road.runs"; fi
}

roads=(plot dialogs preview)
for host in 15 19; do for road in "${roads[@]}"; do run "$host" "$road"; done; done
for ((r = 0; r < REPEAT; ++r)); do
    for host in 15 19; do for road in "${roads[@]}"; do run "$host" "$road" timed; done; done
done

# median_of_lines: the median of the numbers on standard input, one a line
# (of an even count, the mean of the middle two).
median_of_lines() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%d paths, %d rounds\n%-5s %-8s %8s %8s %8s\n' "$N" "$REPEAT" host road wall cpu peak
for host in 15 19; do
    for road in "${roads[@]}"; do
        f=$work/$host-$road.runs
        wall=$(cut -d' ' -f1 "$f" | median_of_lines)
        cpu=$(cut -d' ' -f2 "$f" | median_of_lines)
        peak=$(cut -d' ' -f3 "$f" | median_of_lines)
        printf '%-5s %-8s %7.3fs %7.3fs %6.0fMB\n' "$host" "$road" "$wall" "$cpu" "$(echo "$peak / 1024" | bc -l)"
        eval "wall_${host}_$road=$wall"
    done
done
for host in 15 19; do
    eval "p=\$wall_${host}_plot d=\$wall_${host}_dialogs v=\$wall_${host}_preview"
    awk -v p="$p" -v d="$d" -v v="$v" -v h="$host" 'BEGIN {
        printf "host %s: the cut preview own %.3f s = %.2f x the plot road; the preview road %.2f x\n", h, v - d, (v - d) / p, v / p }'
done
