#!/usr/bin/env bash
# The set-up dialog's communication test through plexhost against plotsim:
# one case per port kind and plotter behaviour, each checked for the message
# the user sees, what plotsim was asked, and a store that the test (followed
# by Cancel of the set-up dialog) leaves as it was.
# usage: tests/e2e/communication_test.sh BIN_DIR LANGUAGE_FILE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 2 2 "$@"
bin=$(cd "$1" && pwd)
language=$2
temp_work
case_name=
fail_context() { echo "$case_name"; }
fail_log=$work/host.out
text() { grep -F "$1=" "$language" | head -n1 | cut -d= -f2-; }

success=$(text "<kCommTestSuccessMsg>")
silent=$(text "<kReadTimeOverMsg>")
no_media=$(text "<kMediaUndetectingErrMsg>")
not_sent=$(text "<kPlotOutErrorMsg>")
no_serial=$(text "<kSerialPortNotFoundErrMsg>")
[ -n "$success" ] && [ -n "$silent" ] && [ -n "$no_media" ] && [ -n "$no_serial" ] || fail "texts missing in $language"

export PLEXANT_COM_DIR="$work/com" PLEXHOST_CONFIG_DIR="$work/config" PLEXANT_USER_DATA_DIR="$work/user"
export PLEXANT_USBLINE_CONFIG="$work/usb.conf" PLEXANT_SYSTEM_DIR="$work/system"
mkdir -p "$work/system/DriverStore/FileRepository"
# Both generations of the USB driver are installed.
touch "$work/system/DriverStore/FileRepository/qzusb.inf" "$work/system/DriverStore/FileRepository/qzusb20.inf"

# store KEY TYPE VALUE...: a fresh store of a set-up plotter.
store() {
    rm -rf "$work/com" "$work/config"
    mkdir -p "$work/com" "$work/config"
    printf 'plexhost preferences 1\n' >"$work/config/preferences.txt"
    printf 'Plexant51\tSetup\tbool\t1\nPlexant51\tCommand\tstring\t<Korvel-2>\n' >>"$work/config/preferences.txt"
    while [ $# -gt 0 ]; do
        printf 'Plexant51\t%s\t%s\t%s\n' "$1" "$2" "$3" >>"$work/config/preferences.txt"
        shift 3
    done
    # The store as a start and a cancelled set-up leave it (the start writes keys of its own).
    printf 'dialog "Plexant Setting Dialog" end 2\nmenu "Plexant Setup"\n' >"$work/script"
    "$bin/plexhost" --plugin "$plugin" "${locale[@]}" --script "$work/script" >"$work/host.out" 2>&1 ||
        fail "the cancelled set-up failed"
    cp "$work/config/preferences.txt" "$work/store.before"
}

# sim ARGS...: plotsim in the background, its address in $address.
sim() {
    rm -f "$work/sim.json"
    start_sim "$work/addr" "$work/sim.err" "$@" --json "$work/sim.json"
    address=$(head -n1 "$work/addr")
}

# A plug-in folder whose Japanese language file (a copy of the English one)
# a host of the Japanese locale chooses: the Korvel-1 language is offered there.
mkdir -p "$work/ja/Language"
for file in "$bin"/*; do [ "$(basename "$file")" = Language ] || ln -s "$file" "$work/ja/"; done
cp "$language" "$work/ja/Language/English.tfd"
cp "$language" "$work/ja/Language/Japanese.tfd"
plugin="$bin/OrventoPlexantAI15.so"
locale=()

# run CAUTION_ANSWERS...: the set-up dialog's communication tab, the test,
# then Cancel; each answer ends the next caution (1 OK, 2 Cancel).
run() {
    : >"$work/script"
    for answer in "$@"; do printf 'dialog "Plexant Caution Dialog" end %s\n' "$answer" >>"$work/script"; done
    # The Communication tab (the second of the strip), the test, Cancel.
    printf 'dialog "Plexant Setting Dialog" click 62 120 5\ndialog "Plexant Setting Dialog" click 32\n' >>"$work/script"
    printf 'dialog "Plexant Setting Dialog" end 2\nmenu "Plexant Setup"\n' >>"$work/script"
    "$bin/plexhost" --plugin "$plugin" "${locale[@]}" --script "$work/script" --print-dialogs \
        >"$work/host.out" 2>&1 || true
    cmp -s "$work/store.before" "$work/config/preferences.txt" || fail "the store changed"
}
shows() { grep -qF -- "$1" "$work/host.out" || fail "no message \"$1\""; }
json_has() { grep -qF -- "$1" "$work/sim.json" || { cat "$work/sim.json" >&2; fail "plotsim record lacks $1"; }; }
json_lacks() { ! grep -qF -- "$1" "$work/sim.json" || fail "plotsim record has $1"; }

case_name="serial, answering"
store Plotter string "<kRovaNSeries>" PortType int 0 Port string COM3
PLEXANT_COM_DIR=$work/com sim --pty COM3 --model "<kRovaNSeries>" --dialect korvel2
run 1 1
stop_sim || true
shows "$success"
json_has '"query": "OH"'
json_lacks '"query": "OI"'

case_name="serial, Korvel-1 under a Japanese host"
plugin="$work/ja/OrventoPlexantAI15.so"
locale=(--locale ja_JP)
store Plotter string "<kRovaNSeries>" PortType int 0 Port string COM3 Command string "<Korvel-1>"
PLEXANT_COM_DIR=$work/com sim --pty COM3 --model "<kRovaNSeries>" --dialect korvel1
run 1 1
stop_sim || true
shows "$success"
json_has '"query": "area?"'
plugin="$bin/OrventoPlexantAI15.so"
locale=()

case_name="serial, silent"
store Plotter string "<kRovaNSeries>" PortType int 0 Port string COM3
PLEXANT_COM_DIR=$work/com sim --pty COM3 --model "<kRovaNSeries>" --dialect korvel2 --no-reply
run 1
stop_sim || true
shows "error: $silent"

case_name="serial, no port"
store Plotter string "<kRovaNSeries>" PortType int 0 Port string COM3
run 1
shows "error: $no_serial"

case_name="start question declined"
store Plotter string "<kRovaNSeries>" PortType int 0 Port string COM3
PLEXANT_COM_DIR=$work/com sim --pty COM3 --model "<kRovaNSeries>" --dialect korvel2
run 2
stop_sim || true
json_lacks '"query"'
! grep -qF "error:" "$work/host.out" || fail "an error after a declined test"

case_name="USB printer/cutter without media"
store Plotter string "<kPella-ASeries>" PortType int 1 USBPort string Pella-A-00
sim --pty "$work/usbdev" --model "<kPella-ASeries>" --no-media
printf 'Pella-A-00 = %s\n' "$work/usbdev" >"$work/usb.conf"
run 1
stop_sim || true
shows "error: $no_media"
json_has '"job_begins": 1,'
json_has '"job_ends": 1,'

case_name="USB printer/cutter, silent"
store Plotter string "<kPella-ASeries>" PortType int 1 USBPort string Pella-A-00
sim --pty "$work/usbdev" --model "<kPella-ASeries>" --no-reply
printf 'Pella-A-00 = %s\n' "$work/usbdev" >"$work/usb.conf"
run 1
stop_sim || true
shows "error: $not_sent"

case_name="LAN by address"
sim --tcp 0 --model "<kRovaT3Series>" --dialect korvel2
store Plotter string "<kRovaT3Series>" PortType int 2 IPAddressCheck bool 1 IPAddress string "$address"
run 1 1
stop_sim || true
shows "$success"
json_has '"query": "OH"'

case_name="LAN, nothing listening"
store Plotter string "<kRovaT3Series>" PortType int 2 IPAddressCheck bool 1 IPAddress string "$address"
run 1
grep -qF "error:" "$work/host.out" || fail "no error alert"
[ "$(grep -c 'dialog "Plexant Setting Dialog"' "$work/host.out")" -eq 1 ] || fail "a second set-up dialog opened"

echo "every case as expected"
