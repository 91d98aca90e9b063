#!/usr/bin/env bash
# A first run as a new user makes it: no preferences at all, the first
# document brings the intro, its set-up button the set-up dialog, where the
# model Rova-N on its USB port is chosen and confirmed; then a plot reaches
# plotsim on the USB stand-in, and the store holds the set-up. A second
# start with that store shows no intro.
# usage: tests/e2e/first_run.sh BIN_DIR DRAWING
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 2 2 "$@"
bin=$1
drawing=$2
temp_work
fail_log=$work/out.txt
export PLEXHOST_CONFIG_DIR="$work/config" PLEXANT_COM_DIR="$work/com" PLEXANT_USER_DATA_DIR="$work/user"
export PLEXANT_USBLINE_CONFIG="$work/usb.conf"
mkdir -p "$work/com"
printf 'Rova-N-00 = %s\n' "$work/usbdev" >"$work/usb.conf"

# The set-up's port scan may connect without a byte: plotsim is stopped here once the plot is over.
start_sim "$work/addr" "$work/sim.err" --pty "$work/usbdev" --model "<kRovaNSeries>" --dialect korvel2 \
    --json "$work/cut.json"

# The model Rova-N (the seventh entry), the Communication tab (the strip's
# second), its USB port, OK; then the first document and a plot.
cat >"$work/script" <<'END'
dialog "Plexant Intro Dialog" click 1
dialog "Plexant Setting Dialog" choose 8 7
dialog "Plexant Setting Dialog" click 62 120 5
dialog "Plexant Setting Dialog" click 18
dialog "Plexant Setting Dialog" click 1
notify "AI Document Opened Notifier"
dialog "Plexant Plot Dialog" click 9
dialog "Plexant Plot Param Dialog" click 1
dialog "Plexant Plot Dialog" click 11
menu "Plexant Plot"
END
"$bin/plexhost" --plugin "$bin/OrventoPlexantAI15.so" --open "$drawing" --script "$work/script" --print-dialogs \
    >"$work/out.txt" 2>&1 || fail "plexhost failed"
stop_sim || true

grep -qF 'dialog "Plexant Intro Dialog" (resource 16076) ended with item 1' "$work/out.txt" || fail "no intro"
grep -qF 'dialog "Plexant Setting Dialog" (resource 16003) ended with item 1' "$work/out.txt" || fail "no set-up"
prefs="$work/config/preferences.txt"
for line in 'Setup\tbool\t1' 'Plotter\tstring\t<kRovaNSeries>' 'PortType\tint\t1' 'USBPort\tstring\tRova-N-00'; do
    grep -qP "^Plexant51\t$line\$" "$prefs" || fail "the store lacks $line"
done
grep -qF '"paths"' "$work/cut.json" || fail "plotsim recorded no job"
[ "$(grep -c '"points"' "$work/cut.json")" -gt 0 ] || fail "plotsim recorded no cut"

# The next start: no intro.
printf 'notify "AI Document Opened Notifier"\n' >"$work/again"
"$bin/plexhost" --plugin "$bin/OrventoPlexantAI15.so" --script "$work/again" --print-dialogs >"$work/out.txt" 2>&1 ||
    fail "the second start failed"
! grep -qF "Plexant Intro Dialog" "$work/out.txt" || fail "the intro came again"
echo "first run as expected"
