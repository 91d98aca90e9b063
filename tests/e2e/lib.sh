# The plotter simulator for the e2e scripts (sourced). The tests stop it once
# the plug-in is done, so its time-out and linger only guard against a hang;
# it runs at a higher priority than the test where the system allows it, as
# the plug-in waits about 1.5 s for each byte of an answer.
#   start_sim OUT ERR ARGS...: plotsim ARGS in the background, its pid in
#     $sim_pid, once it serves (its address or pty in OUT, the first line);
#     fails the test (fail) when it ends before.
#   stop_sim: stops it (it reads what had come in first); its exit status.
start_sim() {
    local out=$1 err=$2
    shift 2
    rm -f "$out"
    "$bin/plotsim" "$@" --timeout 3600 --linger 3600000 >"$out" 2>"$err" &
    sim_pid=$!
    renice -n -10 -p "$sim_pid" >/dev/null 2>&1 || true
    until [ -s "$out" ]; do
        kill -0 "$sim_pid" 2>/dev/null || fail "plotsim did not start: $(cat "$err")"
        sleep 0.05
    done
}
stop_sim() {
    [ -n "$sim_pid" ] || return 0
    local pid=$sim_pid status=0
    sim_pid=
    kill "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    return $status
}
