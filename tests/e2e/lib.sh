# What the e2e scripts share (sourced after `set -euo pipefail`, before the
# script reads its arguments).
#
#   arguments MIN MAX "$@": the script's command line, checked before it runs:
#     --help or -h prints its opening comment (which holds its "usage:" line)
#     and exits 0; fewer than MIN or more than MAX arguments, or an option
#     its usage line does not name, is refused with one line naming the fault
#     and the usage on stderr, exit 2.
#   temp_work: $work, a temporary folder removed at exit, once the simulator
#     in $sim_pid (started by the script or by start_sim) is stopped if it
#     still runs.
#   fresh_work DIR: $work, the folder DIR emptied; it stays after the run.
#   fail MESSAGE...: ends the test with "FAIL [CONTEXT]: MESSAGE" (CONTEXT from
#     the script's fail_context function where it has one) and the file
#     $fail_log where it is there.
#   wait_for_file -s|-e FILE PID: waits until FILE is there (-e) or holds
#     something (-s); status 1 once PID has ended without it.
#
# The plotter simulator: the tests stop it once the plug-in is done, so its
# time-out and linger only guard against a hang; it runs at a higher priority
# than the test where the system allows it, as the plug-in waits about 1.5 s
# for each byte of an answer.
#   start_sim OUT ERR ARGS...: plotsim ARGS in the background, its pid in
#     $sim_pid, once it serves (its address or pty in OUT, the first line);
#     fails the test (fail) when it ends before.
#   stop_sim: stops it (it reads what had come in first); its exit status.
sim_pid=
fail_log=

arguments() {
    local min=$1 max=$2 name usage word
    shift 2
    name=tests/e2e/$(basename "$0")
    usage=$(grep -m 1 '^# usage:' "$0" | sed 's/^# //')
    refuse_arguments() {
        echo "$name: $1" >&2
        echo "$usage" >&2
        exit 2
    }
    case "${1:-}" in
        -h | --help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
    esac
    for word in "$@"; do
        case "$word" in
            -*) [[ " $usage " == *"[$word]"* || " $usage " == *" $word "* ]] || refuse_arguments "unknown option $word" ;;
        esac
    done
    local wanted="$min to $max"
    [ "$min" != "$max" ] || wanted=$min
    local noun=arguments
    [ "$wanted" != 1 ] || noun=argument
    [ $# -ge "$min" ] && [ $# -le "$max" ] || refuse_arguments "takes $wanted $noun, not $#"
}

stop_at_exit() {
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then kill "$sim_pid"; fi
    rm -rf "$work"
}
temp_work() {
    work=$(mktemp -d)
    trap stop_at_exit EXIT
}
fresh_work() {
    work=$1
    rm -rf "$work"
    mkdir -p "$work"
}

fail() {
    local context=
    if declare -F fail_context >/dev/null; then context=" [$(fail_context)]"; fi
    echo "FAIL$context: $*" >&2
    if [ -n "$fail_log" ] && [ -f "$fail_log" ]; then cat "$fail_log" >&2; fi
    exit 1
}

wait_for_file() {
    local test=$1 file=$2 pid=$3
    until [ "$test" "$file" ]; do
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
}

start_sim() {
    local out=$1 err=$2
    shift 2
    rm -f "$out"
    "$bin/plotsim" "$@" --timeout 3600 --linger 3600000 >"$out" 2>"$err" &
    sim_pid=$!
    renice -n -10 -p "$sim_pid" >/dev/null 2>&1 || true
    wait_for_file -s "$out" "$sim_pid" || fail "plotsim did not start: $(cat "$err")"
}
stop_sim() {
    [ -n "$sim_pid" ] || return 0
    local pid=$sim_pid status=0
    sim_pid=
    kill "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    return $status
}
