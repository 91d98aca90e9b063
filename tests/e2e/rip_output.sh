#!/usr/bin/env bash
# The hot-folder output command through plexhost: a model that is no
# printer/cutter is refused; on a printer/cutter the dialog's OK hands a
# complete pair of job files to ripsim watching the hot folder; Cancel
# writes no job and stores the options; a hot folder too long to keep, or
# one that cannot be written, keeps the dialog open; a print-only job, a
# rotated and copied layout; cut layers holding sublayers; register marks
# cut with every layer, or alone; typed values beyond their limits; line
# ends in the document's file name; exports killed at each rename and the
# next export or start-up after them; a probe of the hot folder killed; the
# host's EPS that cannot be written; full and read-only folders; a hot folder
# moved away during the export; two exports of one millisecond, one of them
# killed, or in a process-id space of its own; a long layer name of wide
# characters.
# The saved drawing afterwards is the drawing as it was. Both builds: host
# 19 through the plug-in's own dialog manager.
# usage: tests/e2e/rip_output.sh BIN_DIR HOST DRAWING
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
export PLEXHOST_CONFIG_DIR="$work/config" PLEXANT_USER_DATA_DIR="$work/user"
dialog='"Plexant Dyelane Output Dialog"'
hot="$work/hot"
mkdir -p "$hot"

# The drawing's second layer (the top one, row 1 of the layer list) is not
# printed in the host: it starts as a cut layer.
second=$(grep -o 'inkscape:label="[^"]*"' "$drawing" | sed -n 2p)
sed "s/$second/$second plexant:printable=\"0\"/" "$drawing" >"$work/poster.svg"
grep -q 'plexant:printable="0"' "$work/poster.svg" || { echo "no second layer in $drawing" >&2; exit 1; }

# run MODEL [LINES...]: the lines, then the command, on $doc; plexhost's
# status in $status (1 after an error the plug-in reported).
doc="$work/poster.svg"
wrap=""  # a program that runs plexhost, such as strace
run() {
    local model=$1
    shift
    {
        printf 'select all\n'
        for line in "$@"; do printf '%s\n' "$line"; done
        printf 'menu "Plexant Dyelane Output"\n'
    } >"$work/script"
    status=0
    $wrap "$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/script" \
        --preference Plexant51 Plotter string "$model" --print-dialogs --save "$work/saved.svg" >"$work/out.txt" 2>&1 ||
        status=$?
}
clean() { [ "$status" -eq 0 ] || fail "plexhost ended with $status"; }
reported() { [ "$status" -eq 1 ] || fail "plexhost ended with $status, not with a reported error"; }
shows() { grep -qF -- "$1" "$work/out.txt" || fail "no \"$1\""; }
lacks() { ! grep -qF -- "$1" "$work/out.txt" || fail "unexpected \"$1\""; }
jobs_in() { find "$1" -maxdepth 1 -type f | wc -l; }
same_drawing() { cmp -s "$work/saved.svg" "$work/base.svg" || { diff "$work/base.svg" "$work/saved.svg" >&2; fail "the drawing changed"; }; }

# base: $doc as plexhost saves it untouched, for same_drawing.
base() {
    printf 'select all\n' >"$work/empty"
    "$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/empty" \
        --save "$work/base.svg" >/dev/null 2>&1
}
base
# rip_ok TITLE: ripsim finds only complete jobs in the hot folder, titled TITLE.
rip_ok() { "$bin/ripsim" --hot "$hot" --title "$1" --json "$work/rip2.json" || fail "ripsim: $(cat "$work/rip2.json")"; }
output="dialog $dialog set 8 \"$hot\""
case_name="ripsim --help"
[[ "$("$bin/ripsim" --help)" == "usage: ripsim "* ]] || fail "ripsim --help prints no usage"

case_name="not a printer/cutter"
run "<kRovaNSeries>"
reported
shows "error: This function is not available for the selected plotter model."
lacks "dialog $dialog"
same_drawing

case_name="OK through ripsim"
# ripsim ends once the two jobs are in; its watch time only guards against a hang.
"$bin/ripsim" --hot "$hot" --watch 3600 --jobs 2 --title poster.svg --ready "$work/ready" --json "$work/rip.json" &
sim_pid=$!
wait_for_file -e "$work/ready" "$sim_pid" || fail "ripsim is not watching"
run "<kPella-ASeries>" "dialog $dialog set 8 \"$hot\"" "dialog $dialog click 4"
clean
shows "dialog $dialog (resource 16073) ended with item 4"
wait "$sim_pid" || fail "ripsim: $(cat "$work/rip.json")"
sim_pid=
grep -q '"complete": true' "$work/rip.json" || fail "ripsim: $(cat "$work/rip.json")"
[ "$(find "$hot" -name 'KRW_CU_01_*.tvxcps' | wc -l)" -eq 1 ] || fail "no cut job: $(ls "$hot")"
[ "$(find "$hot" -name 'KRW_PR_01_*.tvxpps' | wc -l)" -eq 1 ] || fail "no print job: $(ls "$hot")"
same_drawing
grep -rqF "$hot" "$work/config" || fail "the hot folder is not in the history"

case_name="Cancel stores the options, exports nothing"
rm -f "$hot"/*
run "<kPella-BSeries>" "dialog $dialog set 8 \"$hot\"" "dialog $dialog set 15 \"1000 mm\"" \
    "dialog $dialog click 52" "dialog $dialog click 5"
clean
shows "dialog $dialog (resource 16073) ended with item 5"
[ "$(jobs_in "$hot")" -eq 0 ] || fail "a job after Cancel: $(ls "$hot")"
grep -rq "DylOutputSheetWidth" "$work/config" || fail "the sheet width is not stored"
same_drawing
run "<kPella-BSeries>" "dialog $dialog click 5"
clean
shows '"1000 mm"'
grep -A100 "dialog $dialog" "$work/out.txt" | grep -q 'item 52 .*"Feed the sheet" off' || fail "sheet feed not kept off"

case_name="a hot folder too long, then one that cannot be written"
long="$hot/$(printf 'x%.0s' $(seq 300))"
run "<kPella-ASeries>" "dialog $dialog set 8 \"$long\"" "dialog $dialog click 4" \
    "dialog $dialog set 8 \"$work/none/such\"" "dialog $dialog click 4" "dialog $dialog click 5"
reported
[ "$(grep -c "error: The hot folder was not found or cannot be written." "$work/out.txt")" -eq 2 ] ||
    fail "not two hot-folder errors"
shows "dialog $dialog (resource 16073) ended with item 5"
[ "$(jobs_in "$hot")" -eq 0 ] || fail "a job: $(ls "$hot")"
same_drawing

case_name="print only, turned and copied"
# A press in row 1's cut cell takes the top layer out of the cut part.
run "<kVell>" "dialog $dialog set 8 \"$hot\"" "dialog $dialog drag 63 30 5 30 5" "dialog $dialog click 43" \
    "dialog $dialog set 21 3" "dialog $dialog click 4"
clean
shows "dialog $dialog (resource 16073) ended with item 4"
[ "$(find "$hot" -name 'KRW_PR_02_*.tvxpps' | wc -l)" -eq 1 ] || fail "no print-only job: $(ls "$hot")"
[ "$(jobs_in "$hot")" -eq 1 ] || fail "more than the print job: $(ls "$hot")"
grep -aq '^%OrventoRotation: 90' "$hot"/KRW_PR_02_* || fail "the job is not turned"
grep -aq '^%OrventoCopy: 3 3 ' "$hot"/KRW_PR_02_* || fail "the job has not three copies"
rip_ok poster.svg
same_drawing

case_name="cut layers holding sublayers"
# The top layer (row 1) is cut with its non-printing sublayer; a press in
# row 2's cut cell cuts the printed layer with its sublayer too.
cat >"$work/sub.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     xmlns:plexant="urn:plexant:document" width="300pt" height="200pt" viewBox="0 0 300 200">
 <g inkscape:groupmode="layer" inkscape:label="Printed"><circle cx="70" cy="100" r="50" fill="#d62728"/>
   <g inkscape:groupmode="layer" inkscape:label="Inside"><rect x="20" y="20" width="30" height="10" fill="#1f77b4"/></g></g>
 <g inkscape:groupmode="layer" inkscape:label="Cutlines" plexant:printable="0">
   <circle cx="70" cy="100" r="55" fill="none" stroke="#000"/>
   <g inkscape:groupmode="layer" inkscape:label="Sub" plexant:printable="0">
     <rect x="150" y="150" width="40" height="20" fill="none" stroke="#000"/></g></g>
</svg>
SVG
doc="$work/sub.svg"
base
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "dialog $dialog drag 63 30 22 30 22" "dialog $dialog click 4"
clean
# The list's entries in the order of its rows, top layer first.
grep 'item 63 ' "$work/out.txt" | grep -qF '["Cutlines", "Printed"' || fail "layer list entries not in row order"
rip_ok sub.svg
for colour in KRW_CD_0 KRW_CD_1; do
    [ "$(grep -ac "($colour) findcmykcustomcolor" "$hot"/KRW_CU_01_*)" -eq 2 ] ||
        fail "$colour does not cut both the layer's and its sublayer's outline"
done
same_drawing

case_name="register marks cut with every layer"
# The marks' layer on top (row 1): its cut copy loses the marks and cuts nothing.
cat >"$work/marks.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     xmlns:plexant="urn:plexant:document" width="300pt" height="200pt" viewBox="0 0 300 200">
 <g inkscape:groupmode="layer" inkscape:label="Art"><rect x="60" y="60" width="80" height="60" fill="#f00"/></g>
 <g inkscape:groupmode="layer" inkscape:label="RegMarks1">
SVG
for d in "M20 40 L20 20 L40 20" "M180 20 L200 20 L200 40" "M20 160 L20 180 L40 180" "M180 180 L200 180 L200 160"; do
    printf '  <path d="%s" fill="none" stroke="#000"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>\n' "$d"
done >>"$work/marks.svg"
printf ' </g>\n</svg>\n' >>"$work/marks.svg"
doc="$work/marks.svg"
base
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "popup 3" "dialog $dialog click 64" "dialog $dialog click 4"
clean
rip_ok marks.svg
grep -aq '^%OrventoTombo: ' "$hot"/KRW_CU_01_* || fail "the job has no register marks"
[ "$(grep -ac '^%OrventoCutCondition: ' "$hot"/KRW_CU_01_*)" -eq 1 ] || fail "not one cut condition, for the art only"
same_drawing
# Only the marks' layer cut: nothing to cut.
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "dialog $dialog drag 63 30 5 30 5" "dialog $dialog click 4"
reported
shows "error: There is no artwork to output."
[ "$(jobs_in "$hot")" -eq 0 ] || fail "a job: $(ls "$hot")"
same_drawing

case_name="typed values beyond their limits"
doc="$work/poster.svg"
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "dialog $dialog set 21 999999" "dialog $dialog set 22 999999" \
    "dialog $dialog set 50 99999999" "dialog $dialog click 4"
clean
rip_ok poster.svg
for job in "$hot"/*; do
    grep -aq '^%OrventoCopy: 330 1683000 ' "$job" || fail "copies not held to 330 x 5100: $(grep -a '^%OrventoCopy' "$job")"
done
grep -aq '^%OrventoWaitTimer: 32767' "$hot"/KRW_PR_* || fail "wait time not held to 32767"
# 330 copies of the art's 109.3 mm, the ink of its outer 1 pt strokes included, 10 mm apart.
grep 'item 25 ' "$work/out.txt" | grep -qF '"39359.87 mm"' || fail "the total width shown is not that of 330 copies"
rm -f "$hot"/*
run "<kPella-BSeries>" "$output" "dialog $dialog set 50 -5" "dialog $dialog set 17 \"99999 mm\"" "dialog $dialog click 4"
clean
grep -aq '^%OrventoWaitTimer: 0' "$hot"/KRW_PR_* || fail "wait time not held to 0"
grep -aq '^%OrventoOffset: 1000.000000 0.000000' "$hot"/KRW_PR_* || fail "origin not held to 1000 mm"

case_name="line ends in the document's file name"
name=$'evil\r\n%%BoundingBox: 0 0 1 1\n%OrventoCopy: 9 9 0 0.svg'
cp "$work/poster.svg" "$work/$name"
doc="$work/$name"
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "dialog $dialog click 4"
clean
rip_ok "evil__%%BoundingBox: 0 0 1 1_%OrventoCopy: 9 9 0 0.svg"

case_name="exports killed at each rename"
# Renames 1 and 2 are the host's EPS files (rename), 3 and 4 the cut and the
# print job (renameat2, which never replaces); the next export leaves only
# whole pairs, no part in the folder and no staging file of the killed one.
# The file work is the same in both builds: host 15 only.
doc="$work/poster.svg"
staging() { find "$work/user/Orvento/Plexant" -mindepth 1 -maxdepth 1 -name 'Export-*'; }
kill_at() {  # kill_at N: the export killed at its rename N
    local call=rename when=$1
    [ "$1" -gt 2 ] && call=renameat2 when=$(($1 - 2))
    wrap="strace -f -qq -o /dev/null -e inject=$call:signal=SIGKILL:when=$when"
    run "<kPella-ASeries>" "$output" "dialog $dialog click 4" 2>/dev/null  # no word from the shell on the kill
    wrap=""
    [ "$status" -eq 137 ] || fail "the export was not killed at rename $1"
}
for when in 1 2 3 4; do
    [ "$host" = 15 ] || break
    rm -rf "$hot"
    mkdir "$hot"
    kill_at $when
    [ "$when" -gt 2 ] || [ -n "$(staging)" ] || fail "no staging file of the export killed at rename $when"
    run "<kPella-ASeries>" "$output" "dialog $dialog click 4"
    clean
    rip_ok poster.svg
    [ -z "$(find "$hot" -name '.*' -type f)" ] || fail "left after a kill at rename $when: $(ls -A "$hot")"
    [ -z "$(staging)" ] || fail "staging files left after a kill at rename $when: $(staging)"
    pairs=1
    [ "$when" -eq 4 ] && pairs=2  # the killed export's print job published after its cut job
    [ "$(jobs_in "$hot")" -eq $((2 * pairs)) ] || fail "not $pairs pairs after a kill at rename $when: $(ls -A "$hot")"
done

case_name="what a killed export left, mended at start-up"
# Killed between the two publishing renames, the first export into the
# folder: a lone cut job, its print part and the export's staging folder,
# and the hot folder not stored (the host writes its preferences when it
# ends). The next start of the plug-in, with no export, mends the folder the
# staging folder notes and removes the staging folder; a cut job alone,
# which the RIP may have left, stays.
if [ "$host" = 15 ]; then
    rm -rf "$hot" "$work/config"
    mkdir "$hot"
    kill_at 4
    ! grep -rqF "$hot" "$work/config" 2>/dev/null || fail "the hot folder was stored: nothing to show"
    [ -n "$(staging)" ] || fail "no staging folder of the killed export"
    echo mine >"$hot/KRW_CU_01_20261217100000000.tvxcps"
    status=0
    "$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/empty" >"$work/out.txt" 2>&1 ||
        status=$?
    clean
    [ -z "$(staging)" ] || fail "staging files left after start-up: $(staging)"
    [ -z "$(find "$hot" -name '.*' -type f)" ] || fail "a part left after start-up: $(ls -A "$hot")"
    [ "$(jobs_in "$hot")" -eq 3 ] || fail "not a pair and the lone cut job after start-up: $(ls -A "$hot")"
    rm "$hot/KRW_CU_01_20261217100000000.tvxcps"
    rip_ok poster.svg
fi

case_name="a probe killed, removed at start-up"
# Killed at the removal of its probe of the hot folder, the first file call
# of its kind: the probe is left, hidden, with the hot folder noted and not
# stored. The next start of the plug-in, with no export, removes it and the
# staging folder.
rm -rf "$hot" "$work/config"
mkdir "$hot"
wrap="strace -f -qq -o /dev/null -e inject=unlinkat:signal=SIGKILL:when=1"
run "<kPella-ASeries>" "$output" "dialog $dialog click 4" 2>/dev/null
wrap=""
[ "$status" -eq 137 ] || fail "the export was not killed at its probe"
[ -n "$(find "$hot" -name '.plexant-probe.part-*' -type f)" ] || fail "no probe left by the kill: $(ls -A "$hot")"
[ -n "$(staging)" ] || fail "the hot folder was not noted before the probe"
status=0
"$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/empty" >"$work/out.txt" 2>&1 ||
    status=$?
clean
[ -z "$(ls -A "$hot")" ] || fail "left after start-up: $(ls -A "$hot")"
[ -z "$(staging)" ] || fail "staging files left after start-up: $(staging)"

case_name="a publish the file system refuses"
# The cut job's rename fails with EXDEV: the job and the system's reason are
# named, and nothing is left in the hot folder.
if [ "$host" = 15 ]; then
    doc="$work/poster.svg"
    rm -rf "$hot"
    mkdir "$hot"
    # The leak check cannot run under ptrace: the traced run ends normally here, unlike the killed ones.
    wrap="env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null"
    wrap="$wrap -e inject=renameat2:error=EXDEV:when=1"
    run "<kPella-ASeries>" "$output" "dialog $dialog click 4"
    wrap=""
    reported
    shows ".tvxcps could not be written in the hot folder: Invalid cross-device link"
    [ -z "$(ls -A "$hot")" ] || fail "left in the hot folder: $(ls -A "$hot")"
fi

case_name="the host's EPS that cannot be written"
# The host's rename of its cut part's EPS fails: the host's failure, naming
# the file, and nothing in the hot folder.
if [ "$host" = 15 ]; then
    rm -rf "$hot"
    mkdir "$hot"
    wrap="env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null"
    wrap="$wrap -e inject=rename:error=EACCES:when=1"
    run "<kPella-ASeries>" "$output" "dialog $dialog click 4"
    wrap=""
    reported
    shows "error: The drawing program could not write $work/user/Orvento/Plexant/Export-"
    shows ".tvxcps in Plexant's user-data folder."
    [ -z "$(ls -A "$hot")" ] || fail "left in the hot folder: $(ls -A "$hot")"
    [ -z "$(staging)" ] || fail "staging files left: $(staging)"
fi

case_name="full and read-only folders"
# The hot folder or the user-data folder on a small file system of its own
# (a tmpfs in a mount namespace), full or read-only, and a user-data folder
# that is a file: each message names the folder and the file, and nothing is
# left in either folder. The file work is the same in both builds: host 15
# only.
if [ "$host" = 15 ] && unshare -U -r -m true 2>/dev/null; then
    # mounted.sh FOLDER OPTIONS COMMAND...: COMMAND with a tmpfs of OPTIONS on
    # FOLDER (",ro" at their end: read-only; ",full": filled by a file
    # ".filler"), whose files are then listed in $work/left.
    cat >"$work/mounted.sh" <<'SH'
folder=$1 options=$2
shift 2
size=${options%%,*}
mount -t tmpfs -o "$size" tmpfs "$folder" || exit 99
case $options in
    *,ro) mount -o remount,ro "$folder" || exit 99 ;;
    *,full) head -c 100M /dev/zero >"$folder/.filler" 2>/dev/null ;;
esac
status=0
"$@" || status=$?
find "$folder" -mindepth 1 -type f ! -name .filler >"${0%/*}/left"
exit $status
SH
    # on_small_folder hot|user OPTIONS TOLD... -- ACTIONS...: the export on that folder mounted so, its
    # error showing each TOLD.
    on_small_folder() {
        local where=$1 options=$2 told=()
        shift 2
        while [ "$1" != -- ]; do
            told+=("$1")
            shift
        done
        shift
        case_name="the $where folder on a tmpfs of $options"
        rm -rf "$hot" "$work/user" "$work/left"
        mkdir -p "$hot" "$work/user"
        local folder=$hot
        [ "$where" = hot ] || folder=$work/user
        wrap="unshare -U -r -m bash $work/mounted.sh $folder $options"
        run "<kPella-ASeries>" "$output" "$@"
        wrap=""
        reported
        for text in "${told[@]}"; do shows "$text"; done
        lacks "There is not enough free space on the disk"
        [ ! -s "$work/left" ] || fail "left on the file system: $(cat "$work/left")"
        [ -z "$(ls -A "$hot")" ] || fail "left in the hot folder: $(ls -A "$hot")"
    }
    doc="$work/poster.svg"
    on_small_folder hot size=64k,full "error: $hot/.KRW_01_" \
        ".claim could not be written in the hot folder: No space left on device" -- "dialog $dialog click 4"
    # Room for the stamp's claim, not for the job.
    on_small_folder hot size=4k "error: $hot/KRW_CU_01_" \
        ".tvxcps could not be written in the hot folder: No space left on device" -- "dialog $dialog click 4"
    on_small_folder hot size=64k,ro "error: The hot folder was not found or cannot be written." \
        -- "dialog $dialog click 4" "dialog $dialog click 5"
    on_small_folder user size=64k,full "error: $work/user/Orvento/Plexant/Export-" \
        "/HotFolder could not be written in Plexant's user-data folder: No space left on device" \
        -- "dialog $dialog click 4"
    # Room for the export's note of its hot folder, not for the host's EPS.
    on_small_folder user size=4k "error: The drawing program could not write $work/user/Orvento/Plexant/Export-" \
        -- "dialog $dialog click 4"
    on_small_folder user size=64k,ro \
        "error: $work/user/Orvento could not be written in Plexant's user-data folder: Read-only file system" \
        -- "dialog $dialog click 4"
    case_name="a user-data folder that is a file"
    rm -rf "$work/user" "$hot"
    mkdir "$hot"
    echo "a file" >"$work/user"
    run "<kPella-ASeries>" "$output" "dialog $dialog click 4"
    reported
    shows "error: $work/user could not be written in Plexant's user-data folder: Not a directory"
    [ -z "$(ls -A "$hot")" ] || fail "left in the hot folder: $(ls -A "$hot")"
    rm -f "$work/user"
fi

# Exports at the same moment: each with preferences and user data of its own,
# as two workstations, into one hot folder; the calendar's clock frozen for
# both, so both start from one stamp.
frozen=(env TZ=UTC LD_PRELOAD="$bin/same_moment.so" PLEXANT_TEST_FROZEN_TIME=1797501600)
stamp=20261217100000000
gate="$work/gate"
# start_export NAME [COMMAND...]: an export of $doc into $hot in the
# background, through COMMAND (such as env with variables), in $work/NAME;
# its pid in $export_pid.
start_export() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    printf 'select all\n%s\n%s\nmenu "Plexant Dyelane Output"\n' "$output" "dialog $dialog click 4" >"$work/$name/script"
    PLEXHOST_CONFIG_DIR="$work/$name/config" PLEXANT_USER_DATA_DIR="$work/$name/user" "$@" \
        "$bin/plexhost" --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/$name/script" \
        --preference Plexant51 Plotter string "<kPella-ASeries>" >"$work/$name/out.txt" 2>&1 &
    export_pid=$!
}
# start_up NAME [ARGS...]: the plug-in started and ended with NAME's preferences and user data.
start_up() {
    local name=$1
    shift
    status=0
    PLEXHOST_CONFIG_DIR="$work/$name/config" PLEXANT_USER_DATA_DIR="$work/$name/user" "$bin/plexhost" \
        --plugin "$bin/OrventoPlexantAI$host.so" --open "$doc" --script "$work/empty" "$@" >"$work/out.txt" 2>&1 ||
        status=$?
}
fresh_exports() {
    rm -rf "$hot" "$work/a" "$work/b" "$gate" "$gate.held"
    mkdir "$hot"
}
# hold_a: export a started on the frozen clock, once it waits at its first publish (claim and parts made).
hold_a() {
    start_export a "${frozen[@]}" PLEXANT_TEST_PUBLISH_GATE="$gate"
    a_pid=$export_pid
    wait_for_file -e "$gate.held" "$a_pid" || fail "the first export did not reach its publish: $(cat "$work/a/out.txt")"
}
ended_clean() {  # ended_clean PID NAME
    wait "$1" || fail "export $2 ended with $?: $(cat "$work/$2/out.txt")"
}

case_name="two exports of one millisecond"
# The second runs while the first waits before its first publish: each
# claims a stamp of its own, and both pairs are whole.
fresh_exports
hold_a
start_export b "${frozen[@]}"
ended_clean "$export_pid" b
touch "$gate"
ended_clean "$a_pid" a
rip_ok poster.svg
[ "$(jobs_in "$hot")" -eq 4 ] || fail "not two pairs: $(ls -A "$hot")"
for s in "$stamp" "${stamp%0}1"; do
    [ -f "$hot/KRW_CU_01_$s.tvxcps" ] && [ -f "$hot/KRW_PR_01_$s.tvxpps" ] || fail "no pair of $s: $(ls -A "$hot")"
done
[ -z "$(find "$hot" -name '.*' -type f)" ] || fail "left: $(ls -A "$hot")"

case_name="a hot folder moved away during the export"
# Moved while the export waits before its first publish, a new folder in its
# place: the jobs go to the folder the export opened, whole, and nothing to
# the new one.
fresh_exports
hold_a
mv "$hot" "$hot.old"
mkdir "$hot"
touch "$gate"
ended_clean "$a_pid" a
[ -z "$(ls -A "$hot")" ] || fail "written in the new folder: $(ls -A "$hot")"
"$bin/ripsim" --hot "$hot.old" --title poster.svg --json "$work/rip2.json" || fail "ripsim: $(cat "$work/rip2.json")"
[ "$(jobs_in "$hot.old")" -eq 2 ] || fail "not a pair in the moved folder: $(ls -A "$hot.old")"
rm -rf "$hot.old"

case_name="an export of one millisecond killed before it published"
# The first killed while it waits; the RIP has taken the second's print job.
# The first machine's next start (its hot folder stored this time) publishes
# nothing of the killed export beside the other's cut job.
fresh_exports
hold_a
start_export b "${frozen[@]}"
ended_clean "$export_pid" b
mkdir -p "$work/taken"
mv "$hot"/KRW_PR_01_* "$work/taken/"
kill -9 "$a_pid"
wait "$a_pid" || true
start_up a --preference Plexant51 DylOutputPath string "$hot"
clean
[ -z "$(find "$hot" -name 'KRW_PR_*')" ] || fail "a print job beside the other export's cut job: $(ls -A "$hot")"
[ "$(ls -A "$hot")" = "$(cd "$work/taken" && ls KRW_PR_01_* | sed 's/^KRW_PR_01_\(.*\)\.tvxpps$/KRW_CU_01_\1.tvxcps/')" ] ||
    fail "not the other export's cut job alone: $(ls -A "$hot")"
rm -rf "$work/taken"

case_name="an export in a process-id space of its own"
# The export of a container of this host name (a pid namespace of its own)
# waits before its first publish while this machine's plug-in starts with
# that hot folder stored: its parts are not this machine's to tidy.
if unshare -U -r -p -f --mount-proc true 2>/dev/null; then
    fresh_exports
    start_export b unshare -U -r -p -f --mount-proc env LD_PRELOAD="$bin/same_moment.so" PLEXANT_TEST_PUBLISH_GATE="$gate"
    b_pid=$export_pid
    wait_for_file -e "$gate.held" "$b_pid" || fail "the export did not reach its publish: $(cat "$work/b/out.txt")"
    start_up a --preference Plexant51 DylOutputPath string "$hot"
    clean
    [ "$(find "$hot" -name '.KRW_*' -type f | wc -l)" -eq 3 ] || fail "the other export's claim and parts tidied: $(ls -A "$hot")"
    touch "$gate"
    ended_clean "$b_pid" b
    rip_ok poster.svg
fi

case_name="a long layer name of wide characters"
# The layer list's entry is cut at a whole character.
wide=$(python3 -c 'print("C " + "\u4e2d" * 300)')
sed "s/$second/inkscape:label=\"$wide\" plexant:printable=\"0\"/" "$drawing" >"$work/wide.svg"
doc="$work/wide.svg"
rm -f "$hot"/*
run "<kPella-ASeries>" "$output" "dialog $dialog click 5"
clean
grep -a 'item 63 ' "$work/out.txt" >"$work/entries.txt" || fail "no layer list"
python3 -c 'import sys; open(sys.argv[1], "rb").read().decode("utf-8")' "$work/entries.txt" ||
    fail "the layer list's entries are not UTF-8"
grep -qF "C $(python3 -c 'print("\u4e2d" * 84)')" "$work/entries.txt" || fail "the wide name is not in the list"
