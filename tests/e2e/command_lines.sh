#!/usr/bin/env bash
# The command lines of the scripts and programs around the plug-in, one
# scenario a run:
#   table      every script's and program's --help, -h, a wrong option, no
#              arguments where some are needed, a missing file or build and a
#              value that is not what it should be, each in an empty folder of
#              its own: the exit status, the usage on the stream it belongs to
#              (stdout for --help, stderr with a line naming the fault
#              otherwise), and no file written. scripts/test and scripts/demo
#              get only --help and wrong options, which they answer before
#              they install or build anything.
#   first_run  plexhost on a first run with none of its folders chosen names
#              the folders it and the plug-in then use, once.
#   tcp        the recipe "plotsim on TCP" of docs/plexhost.md, run as it
#              stands, ends with the path count its last line states.
#   menus      docs/plexhost.md's table of menu commands holds every menu
#              command source/app/startup.cpp registers, and no other.
#
# usage: tests/e2e/command_lines.sh SCENARIO SOURCE_DIR BIN_DIR WORK_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
arguments 4 4 "$@"
scenario=$1
source_dir=$(cd "$2" && pwd)
bin=$(cd "$3" && pwd)
fresh_work "$4"

# ---- table ----
# A row: EXIT | KIND | PROGRAM ARGUMENTS | TEXT. KIND is what the output must be:
#   help  stdout has a "usage:" line, stderr is empty;
#   usage stdout is empty, stderr has a line holding TEXT and a "usage:" line;
#   line  stdout is empty, stderr is one line holding TEXT;
#   pass  stdout is one line holding TEXT, stderr is empty.
# PROGRAM is a path in the source tree (scripts/..., bench/..., tests/...) or a program
# of BIN_DIR; $F is a folder of fixtures, $B the BIN_DIR. Every row runs in an
# empty folder of its own, which must stay empty, as must the HOME it is given.
table() {
    cat <<'EOF'
0 | help  | scripts/demo --help |
0 | help  | scripts/demo -h |
2 | usage | scripts/demo --bogus | --bogus
2 | usage | scripts/demo --file more | more
0 | help  | scripts/test --help |
0 | help  | scripts/test -h |
2 | usage | scripts/test --bogus | --bogus
2 | usage | scripts/test -R x -bogus | -bogus
0 | help  | scripts/check-includes --help |
0 | help  | scripts/check-includes -h |
2 | usage | scripts/check-includes --bogus | --bogus
0 | pass  | scripts/check-includes | check-includes: the includes of
0 | help  | scripts/check-conventions --help |
2 | usage | scripts/check-conventions --bogus | --bogus
0 | pass  | scripts/check-conventions | check-conventions:
0 | help  | scripts/check-links --help |
0 | help  | scripts/check-links -h |
2 | usage | scripts/check-links --bogus | --bogus
2 | usage | scripts/check-links | none given
2 | usage | scripts/check-links $F/empty | no build tree $F/empty
0 | pass  | scripts/check-links $B/.. | check-links: the
0 | help  | scripts/check-format --help |
0 | help  | scripts/check-format -h |
2 | usage | scripts/check-format --bogus | --bogus
0 | help  | scripts/make-placeholder-pictures --help |
0 | help  | scripts/make-placeholder-pictures -h |
2 | usage | scripts/make-placeholder-pictures --bogus | --bogus
2 | usage | scripts/make-placeholder-pictures nowhere/res | no folder nowhere/res
2 | usage | scripts/make-placeholder-pictures $F/empty | has no Pictures folder
2 | usage | scripts/make-placeholder-pictures $F/res $F/res | takes one RESOURCES_DIR
0 | help  | scripts/dialog-gallery --help |
2 | usage | scripts/dialog-gallery --bogus | --bogus
2 | usage | scripts/dialog-gallery --bin | --bin
0 | help  | tests/harness/xvfb_server.sh --help |
2 | usage | tests/harness/xvfb_server.sh | no start or stop given
2 | usage | tests/harness/xvfb_server.sh strat 99 $F/x | unknown verb "strat"
2 | usage | tests/harness/xvfb_server.sh start x $F/x | the display is a number, not "x"
0 | help  | tests/harness/with_display.sh --help |
2 | usage | tests/harness/with_display.sh x true | the display is a number, not "x"
2 | usage | tests/harness/with_display.sh 5 | no command to run on :5
0 | help  | .ci/run --help |
2 | usage | .ci/run -R EntrySweep | takes no arguments
0 | help  | .ci/check-gcc --help |
2 | usage | .ci/check-gcc --bogus | --bogus
0 | help  | bench/command_line.py --help |
2 | usage | bench/command_line.py --bogus | --bogus
2 | line  | bench/command_line.py need-build $F/nowhere plexhost | no plexhost in $F/nowhere: build it as bench/README.md says, or name a build with --bin DIR
0 | help  | bench/command_line.sh --help |
2 | usage | bench/command_line.sh --bogus | is sourced by the shell benchmarks
0 | help  | bench/condition_startup.py --help |
0 | help  | bench/condition_startup.py -h |
2 | usage | bench/condition_startup.py --bogus | --bogus
2 | usage | bench/condition_startup.py --runs x | 'x'
2 | usage | bench/condition_startup.py 0 | '0'
2 | line  | bench/condition_startup.py --bin $F/nowhere | no plexhost in $F/nowhere: build it as bench/README.md says
0 | help  | bench/language_startup.py --help |
2 | usage | bench/language_startup.py --bogus | --bogus
2 | usage | bench/language_startup.py ten | 'ten'
2 | line  | bench/language_startup.py --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/media_dialogs.py --help |
2 | usage | bench/media_dialogs.py --bogus | --bogus
2 | usage | bench/media_dialogs.py --display x | 'x'
2 | line  | bench/media_dialogs.py --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/preview_copies.py --help |
2 | usage | bench/preview_copies.py --bogus | --bogus
2 | usage | bench/preview_copies.py --host 17 | '17'
2 | line  | bench/preview_copies.py --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/artwork_tools.py --help |
2 | usage | bench/artwork_tools.py --bogus | --bogus
2 | usage | bench/artwork_tools.py grid | 'grid'
2 | line  | bench/artwork_tools.py --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/whole_plot.sh --help |
0 | help  | bench/whole_plot.sh -h |
2 | usage | bench/whole_plot.sh --bogus | --bogus
2 | usage | bench/whole_plot.sh --bin $B --bogus | --bogus
2 | usage | bench/whole_plot.sh --repeat x | "x"
2 | usage | bench/whole_plot.sh --bin | --bin needs a value
2 | usage | bench/whole_plot.sh --dialect x | unknown dialect x
2 | line  | bench/whole_plot.sh --bin $F/nowhere | no plexhost in $F/nowhere: build it as bench/README.md says
0 | help  | bench/large_drawing.sh --help |
2 | usage | bench/large_drawing.sh --bogus | --bogus
2 | usage | bench/large_drawing.sh --bin $B 1e5 | "1e5"
2 | usage | bench/large_drawing.sh --roads plot,cut | unknown road cut
2 | line  | bench/large_drawing.sh --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/clipped_shapes.sh --help |
2 | usage | bench/clipped_shapes.sh --bogus | --bogus
2 | usage | bench/clipped_shapes.sh --bin $B 1e5 | "1e5"
2 | usage | bench/clipped_shapes.sh --roads plot,cut | unknown road cut
2 | line  | bench/clipped_shapes.sh --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/text_and_save.sh --help |
2 | usage | bench/text_and_save.sh --bogus | --bogus
2 | usage | bench/text_and_save.sh --lines -3 | -3
2 | line  | bench/text_and_save.sh --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/cut_preview.sh --help |
2 | usage | bench/cut_preview.sh --bogus | --bogus
2 | usage | bench/cut_preview.sh --repeat | --repeat needs a value
2 | usage | bench/cut_preview.sh --bin $B --repeat x | "x"
2 | line  | bench/cut_preview.sh --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/open_styles.sh --help |
2 | usage | bench/open_styles.sh --bogus | --bogus
2 | usage | bench/open_styles.sh --repeat | --repeat needs a value
2 | usage | bench/open_styles.sh --bin $B --repeat x | "x"
2 | line  | bench/open_styles.sh --bin $F/nowhere | no plexhost in $F/nowhere
0 | help  | bench/text_open.sh --help |
2 | usage | bench/text_open.sh --bogus | --bogus
2 | usage | bench/text_open.sh --repeat | --repeat needs a value
2 | usage | bench/text_open.sh --bin $B --repeat x | "x"
2 | line  | bench/text_open.sh --bin $F/nowhere | no plexhost in $F/nowhere
2 | usage | bench/cut_preview.sh --cpus x | --cpus takes processor numbers
2 | usage | bench/text_open.sh 10 | takes no operand
0 | help  | plotsim --help | The 21 model keys
0 | help  | plotsim -h |
2 | usage | plotsim --bogus | --bogus
2 | usage | plotsim | give exactly one of --pty and --tcp
2 | usage | plotsim --model Rova --tcp 0 | unknown model "Rova"; the keys are <kRovaSeries>,
2 | usage | plotsim --dialect korvel3 --tcp 0 | the dialects are korvel2, hpgl, korvel1
2 | usage | plotsim --tcp 0 --timeout abc | --timeout needs seconds (up to 86400), not "abc"
2 | usage | plotsim --tcp 0 --connections 1.5 | "1.5"
2 | usage | plotsim --tcp 0 --json $F/nowhere/cut.json | cannot write --json $F/nowhere/cut.json
2 | usage | plotsim --tcp 0 --svg $F/nowhere/cut.svg | cannot write --svg $F/nowhere/cut.svg
2 | usage | plotsim --tcp 0 --raw $F | cannot write --raw $F: it is a folder
2 | usage | plotsim --pty COM1 | no port folder for COM1: set PLEXANT_COM_DIR or give --link DIR
2 | usage | plotsim --pty COM1 --link $F/nowhere | no folder $F/nowhere for the link $F/nowhere/COM1
0 | help  | ripsim --help |
0 | help  | ripsim -h |
2 | usage | ripsim --bogus | --bogus
2 | usage | ripsim | no --hot folder given
2 | usage | ripsim --hot $F/hot-empty | no --json report file given
2 | usage | ripsim --hot $F/hot-empty --json r.json --watch abc | --watch needs seconds, not "abc"
2 | usage | ripsim --hot $F/hot-empty --json r.json --jobs two | "two"
2 | usage | ripsim --hot $F/nowhere --json r.json | no folder $F/nowhere
2 | usage | ripsim --hot $F/hot-empty --json $F/nowhere/r.json | cannot write --json $F/nowhere/r.json
1 | line  | ripsim --hot $F/hot-empty --json $F/empty.json | ripsim: no job in $F/hot-empty
1 | line  | ripsim --hot $F/hot-bad --json $F/bad.json | ripsim: 2 problems, see $F/bad.json
0 | help  | plexhost --help |
0 | help  | plexhost -h |
2 | usage | plexhost --bogus | unknown option --bogus
2 | usage | plexhost --config | --config needs an argument
2 | usage | plexhost --plugin $F/nowhere.so | --plugin: no file $F/nowhere.so
2 | usage | plexhost --open $F/nowhere.svg | --open: no file $F/nowhere.svg
2 | usage | plexhost --script $F/nowhere.plexhost | --script: no file $F/nowhere.plexhost
2 | usage | plexhost --preference Plexant51 Port strin COM1 | unknown type strin (bool, int, real, string, block, point or rect)
2 | usage | plexhost --preference Plexant51 Port int COM1 | cannot read COM1 as type int
2 | usage | plexhost --open $F/empty | --open: not a regular file: $F/empty (a folder)
2 | usage | plexhost --open /dev/zero | --open: not a regular file: /dev/zero (a device)
2 | usage | plexhost --plugin /dev/null | --plugin: not a regular file: /dev/null (a device)
2 | usage | plexhost --script $F/fifo | --script: not a regular file: $F/fifo (a pipe)
EOF
    # Every end-to-end script: its usage, and no arguments or a wrong option refused before it runs.
    local script name
    for script in "$source_dir"/tests/e2e/*.sh; do
        name=tests/e2e/$(basename "$script")
        [ "$name" != tests/e2e/lib.sh ] || continue
        printf '0 | help  | %s --help |\n2 | usage | %s | , not 0\n2 | usage | %s --bogus | --bogus\n' \
            "$name" "$name" "$name"
    done
}

run_table() {
    local F=$work/fixtures B=$bin failed=0 n=0
    mkdir -p "$F/empty" "$F/res/Pictures" "$F/hot-empty" "$F/hot-bad"
    echo garbage >"$F/hot-bad/KRW_CU_01_12345678901234567.tvxcps"
    mkfifo "$F/fifo"
    while IFS='|' read -r status kind command text; do
        status=${status// /} kind=${kind// /} text=${text# } command=${command# }
        command=${command% }
        command=${command//\$F/$F} text=${text//\$F/$F}
        command=${command//\$B/$B}
        read -r -a words <<<"$command"
        local program=${words[0]}
        case "$program" in
            scripts/* | bench/* | tests/* | .ci/*) program=$source_dir/$program ;;
            *) program=$bin/$program ;;
        esac
        n=$((n + 1))
        local case_dir=$work/case$n
        mkdir -p "$case_dir/cwd" "$case_dir/home"
        # A mistaken build or install would go to a folder of the case's own, which then shows.
        local got=0
        (cd "$case_dir/cwd" && env -u PLEXANT_COM_DIR HOME="$case_dir/home" BUILD_DIR="$case_dir/cwd/build" \
            "$program" "${words[@]:1}" >"$case_dir/out" 2>"$case_dir/err" </dev/null) || got=$?
        local problem=
        local out_lines err_lines first_err
        out_lines=$(wc -l <"$case_dir/out") err_lines=$(wc -l <"$case_dir/err")
        first_err=$(head -n 1 "$case_dir/err")
        if [ "$got" != "$status" ]; then
            problem="exit $got, not $status"
        elif [ -n "$(find "$case_dir/cwd" "$case_dir/home" -mindepth 1)" ]; then
            problem="it wrote $(cd "$case_dir" && find cwd home -mindepth 1 | head -n 3 | tr '\n' ' ')"
        else
            case "$kind" in
                help)
                    grep -q '^usage: ' "$case_dir/out" || problem="no usage on stdout"
                    [ "$err_lines" = 0 ] || problem="stderr is not empty"
                    [ -z "$text" ] || grep -qF -- "$text" "$case_dir/out" || problem="stdout lacks \"$text\"" ;;
                usage)
                    [ "$out_lines" = 0 ] || problem="stdout is not empty"
                    grep -v '^usage: ' "$case_dir/err" | grep -qF -- "$text" || problem="no line of stderr holds \"$text\""
                    grep -q '^usage: ' "$case_dir/err" || problem="no usage on stderr" ;;
                line)
                    [ "$out_lines" = 0 ] || problem="stdout is not empty"
                    [ "$err_lines" = 1 ] && [[ $first_err == *"$text"* ]] ||
                        problem="stderr is not the one line \"$text\"" ;;
                pass)
                    [ "$err_lines" = 0 ] || problem="stderr is not empty"
                    [ "$out_lines" = 1 ] && grep -qF -- "$text" "$case_dir/out" ||
                        problem="stdout is not the one line \"$text\"" ;;
            esac
        fi
        if [ -n "$problem" ]; then
            echo "FAIL [$command]: $problem" >&2
            sed 's/^/  stdout: /' "$case_dir/out" | head -n 5 >&2
            sed 's/^/  stderr: /' "$case_dir/err" | head -n 5 >&2
            failed=$((failed + 1))
        fi
    done < <(table)
    [ "$failed" = 0 ] || fail "$failed of $n command lines"
    echo "ok: $n command lines"
}

# ---- first_run ----
run_first_run() {
    local home=$work/home plugin=$bin/OrventoPlexantAI15.so
    local first="plexhost: a first run: the host's preferences in $home/.config/plexhost, the plug-in's files in"
    first+=" $home/.local/share/Orvento/Plexant/AI15, serial ports in /dev/plexant"
    mkdir -p "$home"
    unset_run() {  # OUT [VARIABLE=VALUE...]: plexhost with none of its folders chosen
        local out=$1
        shift
        env -u PLEXHOST_CONFIG_DIR -u PLEXANT_USER_DATA_DIR -u PLEXANT_COM_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
            HOME="$home" "$@" "$bin/plexhost" --plugin "$plugin" --open "$source_dir/examples/sticker_sheet.svg" \
            >"$out" 2>&1 || fail "plexhost failed: $(cat "$out")"
    }
    unset_run "$work/first.out"
    grep -qF -- "$first" "$work/first.out" || fail "the first run does not name its folders: $(head -n 3 "$work/first.out")"
    # The folders named are the ones used.
    [ -f "$home/.config/plexhost/preferences.txt" ] || fail "no preferences in the folder named"
    [ -d "$home/.local/share/Orvento/Plexant/AI15" ] || fail "the plug-in made nothing in the folder named"
    unset_run "$work/second.out"
    ! grep -q "first run" "$work/second.out" || fail "the second run names the folders again"
    rm -rf "$home/.config"
    unset_run "$work/chosen.out" PLEXANT_COM_DIR="$work/com"
    ! grep -q "first run" "$work/chosen.out" || fail "a run with a folder chosen names the folders"
    echo "ok: named once, on the first run"
}

# ---- tcp ----
# The fenced block under "### plotsim on TCP", with build-demo/bin/ as BIN_DIR
# and a folder of the test's own in place of the recipe's `mktemp -d`; its
# last line's comment is the count it prints.
run_tcp() {
    local recipe
    recipe=$(awk '/^### plotsim on TCP/ { on = 1; next } on && /^```/ { if (inside) exit; inside = 1; next }
                  inside { print }' "$source_dir/docs/plexhost.md")
    [ -n "$recipe" ] || fail "docs/plexhost.md has no recipe under \"### plotsim on TCP\""
    local expected
    expected=$(printf '%s\n' "$recipe" | tail -n 1 | sed -n 's/.*# *\([0-9][0-9]*\)$/\1/p')
    [ -n "$expected" ] || fail "the recipe's last line states no count"
    recipe=${recipe//build-demo\/bin\//$bin/}
    mkdir -p "$work/recipe"
    recipe=${recipe//\$(mktemp -d)/$work/recipe}
    printf '%s\n' "$recipe" >"$work/recipe.sh"
    fail_log=$work/recipe.out
    (cd "$source_dir" && bash -euo pipefail "$work/recipe.sh") >"$work/recipe.out" 2>&1 || fail "the recipe failed"
    [ "$(tail -n 1 "$work/recipe.out")" = "$expected" ] || fail "the recipe printed $(tail -n 1 "$work/recipe.out"), not $expected"
    echo "ok: the recipe plotted $expected paths"
}

# ---- menus ----
run_menus() {
    local registered documented
    registered=$(grep -oE '\{k[A-Za-z]+Slot, "Plexant [^"]+"' "$source_dir/source/app/startup.cpp" |
        sed 's/.*"\(Plexant [^"]*\)"/\1/' | sort)
    documented=$(awk '/^### The menu commands/ { on = 1; next } on && /^#/ { exit }
                      on && /^\| `Plexant / { split($0, cell, "`"); print cell[2] }' "$source_dir/docs/plexhost.md" | sort)
    [ -n "$registered" ] || fail "no menu rows found in source/app/startup.cpp"
    [ "$registered" = "$documented" ] ||
        fail "the menus of startup.cpp and docs/plexhost.md differ: $(diff <(echo "$registered") <(echo "$documented") | grep '^[<>]' | tr '\n' ' ')"
    echo "ok: $(echo "$registered" | wc -l) menu commands documented"
}

case "$scenario" in
    table) run_table ;;
    first_run) run_first_run ;;
    tcp) run_tcp ;;
    menus) run_menus ;;
    *) fail "unknown scenario $scenario" ;;
esac
