#!/usr/bin/env bash
# The launcher through plexhost: opened when the host has started, each
# button of a table clicked and its outward effect checked (the floating
# dialog of host 15, the panel of host 19), the sibling's button reaching the
# sibling, a missing sibling doing nothing, and the dialog form's place kept
# in the store; plexhost's exit check sees every suite and hold released.
# usage: tests/e2e/launcher.sh BIN_DIR HOST DRAWING
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 3 3 "$@"
bin=$1
host=$2
drawing=$3
temp_work
case_name=
fail_context() { echo "ai$host, $case_name"; }
fail_log=$work/out.txt
export PLEXHOST_CONFIG_DIR="$work/config" PLEXANT_COM_DIR="$work/com" PLEXANT_USER_DATA_DIR="$work/user"
mkdir -p "$work/com"
not_available="This command is not available in this build."

# click BUTTON [LINES...]: plexhost starts on the drawing with all its art
# selected, the launcher opens, the lines run (queued answers for the
# dialogs the button opens), the button is clicked; with $model set, on that
# plotter model.
click() {
    local button=$1
    shift
    {
        printf 'select all\nnotify "AI Application Started Notifier"\n'
        for line in "$@"; do printf '%s\n' "$line"; done
        printf 'dialog "Plexant Launcher Dialog" click %s\n' "$button"
    } >"$work/script"
    status=0
    "$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$drawing" --script "$work/script" \
        --print-dialogs --save "$work/saved.svg" ${model:+--preference Plexant51 Plotter string "$model"} \
        >"$work/out.txt" 2>&1 || status=$?
}
shows() { grep -qF -- "$1" "$work/out.txt" || fail "no \"$1\""; }
lacks() { ! grep -qF -- "$1" "$work/out.txt" || fail "unexpected \"$1\""; }
clean() { [ "$status" -eq 0 ] || fail "plexhost ended with $status"; }

# The dialog's setup item is 5, the panel's control 185; every other button
# has one id in both forms.
if [ "$host" -le 15 ]; then setup=5 other=185 other_name="the panel's id"; else
    setup=185 other=5 other_name="the dialog's item"; fi
case_name="About"; click 2; clean; shows 'dialog "About Dialog" (resource 16050)'
case_name="Setup"; click "$setup" 'dialog "Plexant Setting Dialog" end 2'; clean
shows 'dialog "Plexant Setting Dialog" (resource 16003) ended with item 2 userdata 0x1f'
case_name="Plot"; click 3 'dialog "Plexant Plot Dialog" end 11'; clean; shows 'dialog "Plexant Plot Dialog"'
case_name=$other_name; click "$other"; [ "$status" -ne 0 ] || fail "$other_name $other was clicked"
# The other buttons, by the dialog each command opens first.
while read -r button expected; do
    case_name="button $button"
    click "$button"
    clean
    if [ "$expected" = "-" ]; then lacks "$not_available"; else shows "$expected"; fi
done <<'TABLE'
4 dialog "Plexant Plot Dialog" (resource 16004)
7 dialog "Plexant Trapping Dialog"
8 dialog "Plexant Extract Frame Dialog"
9 dialog "Plexant Join Path Dialog"
17 "The selected objects will be moved to a new cut layer. Continue?"
10 dialog "Plexant Caution Dialog" (resource 16079)
11 dialog "Plexant Weed Tool Dialog"
12 dialog "Plexant Shadow Dialog"
14 -
TABLE
case_name="button 16"
model="<kPella-ASeries>" click 16 'dialog "Plexant Dyelane Output Dialog" click 5'
clean
shows 'dialog "Plexant Dyelane Output Dialog" (resource 16073) ended with item 5'

case_name="the sibling's import"
printf 'IN;IP0,0,1,1;PU0,0;PD400,0,400,400,0,400,0,0;PU;' >"$work/cut.dat"
click 13 "file \"$work/cut.dat\""
clean
lacks "$not_available"
[ "$(grep -c '<path' "$work/saved.svg")" -gt "$(grep -c '<path' "$drawing")" ] || fail "nothing imported"

case_name="a missing sibling"; click 15; clean; lacks "error:"; lacks "alert:"

if [ "$host" -le 15 ]; then
    case_name="placement"
    rm -rf "$work/config"
    click "$setup" 'dialog "Plexant Setting Dialog" end 2'
    clean
    grep -qP '^Plexant51\tLauncherLocation\tpoint\t' "$work/config/preferences.txt" || fail "no stored place"
    grep -qP '^Plexant51\tLauncherVisible\tbool\t1' "$work/config/preferences.txt" || fail "no stored visibility"
fi
echo "every button as expected"
