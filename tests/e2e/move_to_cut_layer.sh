#!/usr/bin/env bash
# plexhost opens a drawing with two of its three shapes selected, runs "Plexant
# Move to Cut Layer" and saves. The saved file has the new layer "CutLayer1"
# holding the two moved shapes, the print layer keeps the third, the file is
# well-formed SVG, and opening and saving it again gives the same file. Under a
# translation whose cut-layer name fills a layer title (85 Japanese
# characters, 255 bytes) the name is cut between characters so that the
# number fits after it.
#
# usage: tests/e2e/move_to_cut_layer.sh PLEXHOST PLUGIN DRAWING WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 4 "$@"
plexhost=$1
plugin=$2
drawing=$3
fresh_work "$4"
export PLEXHOST_CONFIG_DIR="$work/config"

printf '# move the selection to a new cut layer\nmenu "Plexant Move to Cut Layer"\n' > "$work/script"
"$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/script" --save "$work/moved.svg"

xmllint --noout "$work/moved.svg"
shapes_in() {
    xmllint --xpath "count(//*[local-name()='g'][@*[local-name()='label']='$1']//*[local-name()='path' or local-name()='rect' or local-name()='circle'])" "${2:-$work/moved.svg}"
}
layers=$(xmllint --xpath "count(//*[local-name()='g'][@*[local-name()='groupmode']='layer'])" "$work/moved.svg")
cut=$(shapes_in CutLayer1)
print=$(shapes_in Print)
if [ "$layers" != 2 ] || [ "$cut" != 2 ] || [ "$print" != 1 ]; then
    echo "expected 2 layers, 2 shapes on CutLayer1 and 1 on Print; got $layers layers, $cut and $print shapes"
    cat "$work/moved.svg"
    exit 1
fi
# The cut layer lies below the print layer: SVG paints the bottom layer first.
first=$(xmllint --xpath "string((//*[local-name()='g'][@*[local-name()='groupmode']='layer'])[1]/@*[local-name()='label'])" "$work/moved.svg")
if [ "$first" != CutLayer1 ]; then
    echo "the cut layer is not the bottom layer (first layer in the file: $first)"
    exit 1
fi

"$plexhost" --plugin "$plugin" --open "$work/moved.svg" --save "$work/again.svg"
if ! cmp -s "$work/moved.svg" "$work/again.svg"; then
    echo "the saved document does not open unchanged:"
    diff "$work/moved.svg" "$work/again.svg" || true
    exit 1
fi

mkdir -p "$work/plugin/Language"
ln -s "$plugin" "$work/plugin/$(basename "$plugin")"
long=$(printf '\xe3\x82\xab%.0s' $(seq 85))
sed "s/^<kCutLayerName>=.*/<kCutLayerName>=$long/" "$(dirname "$plugin")/Language/English.tfd" \
    > "$work/plugin/Language/Japanese.tfd"
"$plexhost" --plugin "$work/plugin/$(basename "$plugin")" --locale ja_JP --open "$drawing" --script "$work/script" \
    --save "$work/long.svg"
expected="$(printf '\xe3\x82\xab%.0s' $(seq 84))1"
if [ "$(shapes_in "$expected" "$work/long.svg")" != 2 ]; then
    echo "expected 2 shapes on the layer of the cut name (84 characters and 1); the layers:"
    xmllint --xpath "//*[local-name()='g'][@*[local-name()='groupmode']='layer']/@*[local-name()='label']" "$work/long.svg"
    exit 1
fi
