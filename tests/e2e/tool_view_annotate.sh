#!/usr/bin/env bash
# plexhost drives the plug-in's tools and the document view from a script:
# choosing a tool deselects the one chosen before, a click is a press and a
# release at one point, the view is set, and annotate saves the view as a PNG
# of the right size. A tool line the script cannot take, or a tool no plug-in
# added, is refused with its own exit status.
#
# usage: tests/e2e/tool_view_annotate.sh PLEXHOST PLUGIN WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
plexhost=$1
plugin=$2
fresh_work "$3"
export PLEXHOST_CONFIG_DIR="$work/config"
cat > "$work/drawing.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="200pt" height="200pt" viewBox="0 0 200 200"><rect x="10" y="10" width="50" height="40" fill="red"/></svg>
SVG
cat > "$work/script" <<'SCRIPT'
view 2 0 200
tool "Start Point Tool" select
tool "Start Point Tool" track 10 190
tool "Cut Direction Tool" click 12 190
tool "Cut Direction Tool" deselect
annotate "VIEW"
SCRIPT
sed -i "s|VIEW|$work/view.png|" "$work/script"
"$plexhost" --plugin "$plugin" --open "$work/drawing.svg" --script "$work/script" > "$work/out.txt"
for line in 'view 2 at 0,200' 'tool Start Point Tool select -> 0' 'tool Start Point Tool track -> 0' \
            'tool Cut Direction Tool deselect -> 0' "annotate $work/view.png -> "; do
    if ! grep -qF "$line" "$work/out.txt"; then
        echo "missing from the output: $line"
        cat "$work/out.txt"
        exit 1
    fi
done
# The PNG header's width and height, big-endian, after the 16 bytes of signature and chunk head.
size=$(od -An -tu1 -j16 -N8 "$work/view.png" | tr -s ' ')
if [ "$size" != " 0 0 3 32 0 0 2 88" ]; then
    echo "view.png is not an 800 x 600 picture (header bytes:$size)"
    exit 1
fi

printf 'tool "Start Point Tool" click 10\n' > "$work/bad"
status=0
"$plexhost" --plugin "$plugin" --script "$work/bad" 2> "$work/bad.err" || status=$?
if [ "$status" != 2 ] || ! grep -q "takes X Y" "$work/bad.err"; then
    echo "a click without its point: exit $status"; cat "$work/bad.err"; exit 1
fi
printf 'tool Pen select\n' > "$work/nobody"
status=0
"$plexhost" --plugin "$plugin" --script "$work/nobody" > /dev/null 2> "$work/nobody.err" || status=$?
if [ "$status" != 1 ] || ! grep -q "no tool is named Pen" "$work/nobody.err"; then
    echo "a tool nobody added: exit $status"; cat "$work/nobody.err"; exit 1
fi
