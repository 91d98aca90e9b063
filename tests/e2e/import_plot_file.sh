#!/usr/bin/env bash
# The sibling plug-in "Plexant Import Plot File" as a user runs it from the
# menu: its file dialog is answered with a plot file of two cuts, and the
# saved drawing holds them as two unfilled paths on the current (top) layer;
# a cancelled file dialog places nothing and is no error; a cut beyond what a
# drawing holds is left out and named.
#
# usage: tests/e2e/import_plot_file.sh PLEXHOST PLUGIN DRAWING WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 4 "$@"
plexhost=$1
plugin=$2
drawing=$3
fresh_work "$4"
export PLEXHOST_CONFIG_DIR="$work/config"

printf 'IN;IP0,0,1,1;PU0,0;PD400,0,400,400,0,400,0,0;PU800,0;PD1200,0;PU;' > "$work/cut.dat"
printf 'file "%s"\nmenu "Plexant Import Plot File"\n' "$work/cut.dat" > "$work/import.script"
"$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/import.script" --save "$work/imported.svg" > "$work/out.txt"
xmllint --noout "$work/imported.svg"
top_layer_cuts() {
    xmllint --xpath "count((//*[local-name()='g'][@*[local-name()='groupmode']='layer'])[last()]/*[local-name()='path'][@fill='none'])" "$1"
}
if [ "$(top_layer_cuts "$work/imported.svg")" != 2 ]; then
    echo "expected 2 imported cuts on the top layer, got $(top_layer_cuts "$work/imported.svg")"
    cat "$work/out.txt"
    exit 1
fi

printf 'file cancel\nmenu "Plexant Import Plot File"\n' > "$work/cancel.script"
"$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/cancel.script" --save "$work/cancelled.svg" > "$work/cancel.txt"
if [ "$(top_layer_cuts "$work/cancelled.svg")" != 0 ]; then
    echo "a cancelled import placed art"
    exit 1
fi
# A cut farther than a drawing can hold is left out and named, and the user's
# drawing around the import can still be saved (before, every save failed).
printf 'IN;PU0,0;PD99999999999999999999,1;PU;PU0,0;PD400,400;PU;' > "$work/far.dat"
printf 'file "%s"\nmenu "Plexant Import Plot File"\n' "$work/far.dat" > "$work/far.script"
"$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/far.script" --save "$work/far.svg" > "$work/far.txt" 2>&1 || {
    echo "the drawing could not be saved after an import beyond its range"
    cat "$work/far.txt"
    exit 1
}
xmllint --noout "$work/far.svg"
grep -q 'left out (the first drawn by the command PD1e+20,1)' "$work/far.txt" || {
    echo "the import did not name the cut it left out"
    cat "$work/far.txt"
    exit 1
}
if [ "$(top_layer_cuts "$work/far.svg")" != 1 ]; then
    echo "expected the one cut within range, got $(top_layer_cuts "$work/far.svg")"
    exit 1
fi
echo "imported as expected"
