#!/usr/bin/env bash
# The plot files of known drawings stay byte for byte what they were:
#
# usage: tests/e2e/plot_file_digests.sh PLEXHOST PLUGIN DIGESTS WORK [--update]
#
# Each drawing (the sample sticker sheet, the test drawings and, with
# PLOT_FILES_SAMPLES=DIR, every .svg in DIR) is plotted through the plot dialog's File
# button in every dialect, with line, arc and spline approximation and with
# copies, and the SHA-256 of each plot file (or "error" with plexhost's exit
# status) is compared with the line recorded in DIGESTS. A line is only
# compared while its drawing is the one recorded (its own digest matches), so
# a machine with other sample drawings checks the rest. --update rewrites
# DIGESTS from this build. With PLOT_FILES_KEEP=DIR each plot file is also
# kept there (DRAWING.VARIANT.dat), to compare two builds' bytes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 5 "$@"
plexhost=$1
plugin=$2
digests=$3
work=$4
update=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
fresh_work "$work"
mkdir -p "$work/config" "$work/user"
export PLEXHOST_CONFIG_DIR=$work/config
export PLEXANT_USER_DATA_DIR=$work/user

drawings=("$root/examples/sticker_sheet.svg" "$here/move_to_cut_layer.svg")
if [ -n "${PLOT_FILES_SAMPLES:-}" ]; then
    for sample in "$PLOT_FILES_SAMPLES"/*.svg; do
        [ -f "$sample" ] && drawings+=("$sample")
    done
fi

# Variant: name, command dialect, approximation, plot-dialog actions, and the
# model where it is not the roll cutter (spline curves are a flatbed's, HP-GL
# another maker's plotter's).
variants=(
    "korvel2-line|<Korvel-2>|<kLineApproximation>|"
    "korvel2-arc|<Korvel-2>|<kArcApproximation>|"
    "korvel2-spline|<Korvel-2>|<kSplineApproximation>||<kTarnSeries>"
    "korvel2-copies|<Korvel-2>|<kLineApproximation>|set 39 2;set 41 2;set 44 10;set 46 5"
    "hpgl-line|<HP-GL>|<kLineApproximation>||<kOtherPlotterLeft>"
    "hpgl-arc|<HP-GL>|<kArcApproximation>||<kOtherPlotterLeft>"
    "korvel1-line|<Korvel-1>|<kLineApproximation>|"
    "korvel1-arc|<Korvel-1>|<kArcApproximation>|set 39 2"
)

# Drawings are named by their file name and the start of their own digest.
name_of() { printf '%s:%s' "$(basename "$1")" "$(sha256sum "$1" | cut -c1-16)"; }

plot() {  # plot DRAWING VARIANT: prints the plot file's digest or "error STATUS"
    local drawing=$1 command approximation actions model
    IFS='|' read -r _ command approximation actions model <<<"$2"
    printf 'plexhost preferences 1\n' >"$work/config/preferences.txt"
    printf 'Plexant51\t%s\t%s\t%s\n' \
        Plotter string "${model:-<kRovaSeries>}" \
        Command string "$command" \
        Approximation string "$approximation" \
        PortType int 0 \
        Port string COM1 \
        SheetRead bool 0 \
        Setup bool 1 >>"$work/config/preferences.txt"
    {
        printf 'file "%s"\n' "$work/out.dat"
        local action
        IFS=';' read -ra list <<<"$actions"
        for action in "${list[@]}"; do printf 'dialog "Plexant Plot Dialog" %s\n' "$action"; done
        printf 'dialog "Plexant Plot Dialog" click 9\n'
        printf 'dialog "Plexant Plot Param Dialog" click 4\n'
        printf 'dialog "Plexant Plot Dialog" click 11\n'
        printf 'menu "Plexant Plot"\n'
    } >"$work/plot.script"
    rm -f "$work/out.dat"
    local status=0
    "$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/plot.script" >"$work/plexhost.out" 2>&1 || status=$?
    if [ "$status" -eq 0 ] && [ -f "$work/out.dat" ]; then
        sha256sum "$work/out.dat" | cut -d' ' -f1
        if [ -n "${PLOT_FILES_KEEP:-}" ]; then
            mkdir -p "$PLOT_FILES_KEEP"
            cp "$work/out.dat" "$PLOT_FILES_KEEP/$(basename "$drawing").${3}.dat"
        fi
    else
        echo "error-$status"
    fi
}

: >"$work/digests"
for drawing in "${drawings[@]}"; do
    name=$(name_of "$drawing")
    for variant in "${variants[@]}"; do
        printf '%s %s %s\n' "$name" "${variant%%|*}" "$(plot "$drawing" "$variant" "${variant%%|*}")" >>"$work/digests"
    done
done

if [ "$update" = --update ]; then
    # Lines of drawings not plotted this time are kept.
    awk 'NR == FNR { plotted[$1] = 1; next } !($1 in plotted)' "$work/digests" "$digests" 2>/dev/null >"$work/kept" || true
    cat "$work/digests" "$work/kept" >"$digests"
    echo "wrote $(wc -l <"$digests") digests to $digests"
    exit 0
fi
compared=0 failed=0
while read -r name variant digest; do
    recorded=$(awk -v n="$name" -v v="$variant" '$1 == n && $2 == v { print $3 }' "$digests")
    [ -n "$recorded" ] || continue
    compared=$((compared + 1))
    if [ "$recorded" != "$digest" ]; then
        echo "FAIL: $name $variant: $digest, recorded $recorded" >&2
        failed=$((failed + 1))
    fi
done <"$work/digests"
[ "$compared" -gt 0 ] || { echo "FAIL: no recorded drawing was found" >&2; exit 1; }
echo "$compared plot files compared, $failed differ"
[ "$failed" -eq 0 ]
