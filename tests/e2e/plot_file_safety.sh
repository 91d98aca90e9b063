#!/usr/bin/env bash
# Plots to a file as a user makes them through the plot dialog's File button,
# where others write too:
#   - five plots at once of five drawings from one user-data folder (the
#     drawing program started five times): each plot file is whole and its
#     drawing's own (the bytes of the same plot made alone), or its plot is
#     told "Another plot is running" and makes no file; at least one is whole;
#     four plots started while a fifth writes are all told, the fifth whole;
#   - a link planted at the plot file's temporary name (out.dat.part): the
#     file it points to keeps its bytes, the plot file is written whole, and
#     the link is left as it was;
#   - a plot killed while it writes leaves its temporary and its spool; the
#     next start of the plug-in removes them, and the user's plot file from
#     before stays.
#
# usage: tests/e2e/plot_file_safety.sh PLEXHOST PLUGIN DRAWING WORK
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 4 "$@"
plexhost=$1
plugin=$2
drawing=$3
fresh_work "$4"
export PLEXHOST_CONFIG_DIR="$work/config"
export PLEXANT_USER_DATA_DIR="$work/user"
preferences=(--preference Plexant51 Plotter string "<kRovaSeries>" --preference Plexant51 Setup bool 1)

# The plot of drawing $1 into the file $2 through the plot dialog.
plot_script() {
    printf 'file "%s"\ndialog "Plexant Plot Dialog" click 9\ndialog "Plexant Plot Param Dialog" click 4\n' "$1"
    printf 'dialog "Plexant Plot Dialog" click 11\nmenu "Plexant Plot"\n'
}

# Five drawings of 1 to 5 rows of squares: plot files of different lengths.
for i in 1 2 3 4 5; do
    {
        echo '<svg xmlns="http://www.w3.org/2000/svg" width="400pt" height="400pt" viewBox="0 0 400 400">'
        for row in $(seq "$i"); do
            for column in $(seq 40); do
                echo "<rect x=\"$((column * 9))\" y=\"$((row * 9))\" width=\"6\" height=\"6\" fill=\"#ff0000\"/>"
            done
        done
        echo '</svg>'
    } > "$work/d$i.svg"
    plot_script "$work/alone$i.dat" > "$work/alone$i.script"
    PLEXANT_USER_DATA_DIR="$work/alone-user" "$plexhost" --plugin "$plugin" --open "$work/d$i.svg" \
        --script "$work/alone$i.script" "${preferences[@]}" > "$work/alone$i.out" 2>&1 ||
        fail "the plot of d$i.svg alone failed: $(cat "$work/alone$i.out")"
done

# Five plots at once: each is whole or told.
pids=()
for i in 1 2 3 4 5; do
    plot_script "$work/out$i.dat" > "$work/plot$i.script"
    "$plexhost" --plugin "$plugin" --open "$work/d$i.svg" --script "$work/plot$i.script" "${preferences[@]}" \
        > "$work/plot$i.out" 2>&1 &
    pids+=($!)
done
# Whether plot $1 (its exit status $2) made its drawing's plot file whole, or
# was told of the other plot and made none; fails the test otherwise.
whole_or_told() {
    if [ "$2" = 0 ]; then
        cmp -s "$work/alone$1.dat" "$work/out$1.dat" || fail "plot $1: its plot file is not its drawing's plot"
    else
        grep -q "error: Another plot is running" "$work/plot$1.out" ||
            fail "plot $1 failed without telling of the other plot: $(cat "$work/plot$1.out")"
        [ ! -e "$work/out$1.dat" ] || fail "plot $1 was refused but left a plot file"
    fi
}
whole=0
for i in 1 2 3 4 5; do
    status=0
    wait "${pids[$((i - 1))]}" || status=$?
    whole_or_told "$i" "$status"
    [ "$status" != 0 ] || whole=$((whole + 1))
done
[ "$whole" -ge 1 ] || fail "none of the five plots made its file"

# A program under strace: the sanitizer build's leak check, which traces the
# process itself, cannot run under another tracer and is left off there.
traced() { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace "$@"; }

# Four plots started while a fifth writes its plot file (its first write
# into the temporary held back for two seconds): the four are told, the
# fifth is whole.
rm -f "$work"/out*.dat
traced -f -o /dev/null --seccomp-bpf -P "$work/out1.dat.part" -e trace=write -e inject=write:delay_enter=2000000:when=1 \
    "$plexhost" --plugin "$plugin" --open "$work/d1.svg" --script "$work/plot1.script" "${preferences[@]}" \
    > "$work/plot1.out" 2>&1 &
holder=$!
wait_for_file -e "$work/out1.dat.part" "$holder" || fail "the held plot ended early: $(cat "$work/plot1.out")"
pids=()
for i in 2 3 4 5; do
    "$plexhost" --plugin "$plugin" --open "$work/d$i.svg" --script "$work/plot$i.script" "${preferences[@]}" \
        > "$work/plot$i.out" 2>&1 &
    pids+=($!)
done
for i in 2 3 4 5; do
    status=0
    wait "${pids[$((i - 2))]}" || status=$?
    [ "$status" != 0 ] || fail "plot $i ran while another plot held the folder"
    whole_or_told "$i" "$status"
done
status=0
wait "$holder" || status=$?
[ "$status" = 0 ] || fail "the held plot failed: $(cat "$work/plot1.out")"
whole_or_told 1 0
find "$work" -maxdepth 1 -name 'out*.dat.part*' | grep -q . && fail "a plot left its temporary"
[ -z "$(find "$work/user" -type f -name 'PlexantSpool*')" ] || fail "the plots left spool files or their lock"

# A link planted at the temporary's name.
printf 'mine\n' > "$work/victim.txt"
ln -s "$work/victim.txt" "$work/linked.dat.part"
plot_script "$work/linked.dat" > "$work/linked.script"
"$plexhost" --plugin "$plugin" --open "$work/d1.svg" --script "$work/linked.script" "${preferences[@]}" \
    > "$work/linked.out" 2>&1 || fail "the plot beside a planted link failed: $(cat "$work/linked.out")"
[ "$(cat "$work/victim.txt")" = mine ] || fail "the plot wrote through the planted link"
[ -f "$work/linked.dat" ] && [ ! -L "$work/linked.dat" ] || fail "the plot file is not a file of its own"
cmp -s "$work/alone1.dat" "$work/linked.dat" || fail "the plot file beside the link is not the drawing's plot"
[ "$(readlink "$work/linked.dat.part")" = "$work/victim.txt" ] || fail "the planted link was changed"

# A plot killed at its first write into its temporary, once its spool is written.
printf 'the previous plot\n' > "$work/killed.dat"
plot_script "$work/killed.dat" > "$work/killed.script"
status=0
traced -f -o /dev/null -P "$work/killed.dat.part" -e trace=write -e inject=write:signal=SIGKILL:when=1 \
    "$plexhost" --plugin "$plugin" --open "$drawing" --script "$work/killed.script" "${preferences[@]}" \
    > "$work/killed.out" 2>&1 || status=$?
[ "$status" != 0 ] || fail "the plot was not killed"
spool_folder=$(dirname "$(find "$work/user" -name PlexantSpool.lock)")
[ -e "$work/killed.dat.part" ] && [ -e "$spool_folder/PlexantSpool.tmp" ] ||
    fail "the killed plot left no temporary and spool to tidy"
"$plexhost" --plugin "$plugin" > "$work/start.out" 2>&1 || fail "the start after the kill failed: $(cat "$work/start.out")"
[ ! -e "$work/killed.dat.part" ] || fail "the start-up left the killed plot's temporary"
leftovers=$(find "$spool_folder" -type f)
[ -z "$leftovers" ] || fail "the start-up left the killed plot's spool files: $leftovers"
[ "$(cat "$work/killed.dat")" = "the previous plot" ] || fail "the plot file from before changed"
