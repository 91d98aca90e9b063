#!/usr/bin/env bash
# The headless dialog manager as a script drives it through plexhost: in the
# plot dialog, a click on the preview tab strip (press, track, notify) moves
# the selected tab, the strip paints again, and snapshots of the strip and
# of the whole dialog are saved as PNG before and after.
#
# usage: tests/e2e/dialog_snapshot.sh PLEXHOST PLUGIN DRAWING WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 4 "$@"
plexhost=$1
plugin=$2
drawing=$3
fresh_work "$4"
export PLEXHOST_CONFIG_DIR="$work/config"

cat > "$work/script" <<SCRIPT
dialog "Plexant Plot Dialog" snapshot 187 "$work/tabs_before.png"
dialog "Plexant Plot Dialog" click 187 90 5
dialog "Plexant Plot Dialog" snapshot 187 "$work/tabs_after.png"
dialog "Plexant Plot Dialog" snapshot 0 "$work/dialog.png"
dialog "Plexant Plot Dialog" end 11
menu "Plexant Plot"
SCRIPT
"$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/script" --print-dialogs > "$work/out.txt"

for png in tabs_before tabs_after dialog; do
    if [ "$(head -c 4 "$work/$png.png" | tail -c 3)" != PNG ]; then
        echo "$png.png is no PNG"
        exit 1
    fi
done
if cmp -s "$work/tabs_before.png" "$work/tabs_after.png"; then
    echo "the tab strip looks the same after the click on its second tab"
    exit 1
fi
if ! grep -q "item 187 ADM User Type .* invalidated" "$work/out.txt"; then
    echo "the strip was not invalidated by its notification:"
    grep "item 187" "$work/out.txt" || true
    exit 1
fi
echo "painted and saved as expected"
