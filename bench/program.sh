#!/usr/bin/env bash
# Measures the built program as its user runs it: build/main/zorvane against the standalone fake
# router on the router's real ports, in a private network namespace, under its own X server with a
# tray, inside a private D-Bus session with an unlocked keyring holding the password and a recording
# notification server (no notice ever reaches the real desktop). Per run:
#   - GUI-thread CPU per poll cycle (median, p95): the sample router, the same with the menu open
#     on its overview, and one with 2,000 hosts; next to it the same for a program that only sends
#     a poll's three requests the same way (bench/helpers/MinimalPoller.cpp): what Qt's network
#     stack costs the GUI thread by itself; the whole process's CPU per cycle beside the first two;
#   - instructions of the GUI thread per poll cycle (callgrind, once, after the runs), with the
#     menu closed and open: time on a loaded machine is noisy, instruction counts are not;
#   - idle memory (RSS, PSS from smaps_rollup) after a settle time, next to a minimal tray program
#     (bench/helpers/MinimalTray.cpp) under the same X server, and its growth per poll cycle;
#   - context switches per second at rest, all threads and the GUI thread;
#   - RING -> notice time (p50, p95): the first call after each start of the program with a
#     5,000-card address book, as soon as it has connected to the call monitor and 300 ms later
#     (during the first read of the address book), and calls to the running program;
#   - start-up: exec -> tray icon shown (embedded by the tray host), the program and the minimal
#     tray program started in turn (bench/helpers/IconTimer.cpp);
#   - quitting: "Beenden" pressed (through the accessibility bus, bench/helpers/press.py) -> the
#     single-instance name free on the bus, and -> the process ended, in these states: at rest;
#     during a login whose key derivation takes the most rounds the program allows (5,000,000 per
#     stage); while the keyring's unlock prompt is up; with a stalled router (stopped with SIGSTOP,
#     its requests hanging); and during the 50 MB host list of 250,000 hosts (quit LIST_DELAYS
#     seconds after start, while the list is fetched, read and applied); and once more during the
#     login with a second start right after the press: "Beenden" -> the second start holds the name.
# Environment: RUNS (3), CYCLES per CPU sample (40), SETTLE seconds (30), FIRST_STARTS (10),
# CALLS (30), ICON_STARTS (10), INSTRUCTION_CYCLES (12), LIST_DELAYS ("2 3 4 5 6"), BUILD_DIR
# (build). Results go to $BUILD_DIR/bench/program/<time>/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# ---- Stage 3, inside the private D-Bus session.
if [ "${1:-}" = session ]; then
    eval "$(printf bench | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
    printf secret | secret-tool store --label=Zorvane service Zorvane account password
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
    # Rss and Pss in KiB, one line.
    memory() { awk '/^Rss:/ {r=$2} /^Pss:/ {p=$2} END {print r, p}' "/proc/$1/smaps_rollup"; }
    start_program() {
        $WRAPPER "$BUILD/main/zorvane" >>"$OUT/zorvane.log" 2>&1 &
        program=$!
        pids+=("$program")
    }
    # The running program shows its menu, as a second start or a click on the icon asks it to.
    open_menu() {
        dbus-send --session --type=method_call --dest=org.zorvane.Zorvane /org/zorvane/Zorvane \
            org.zorvane.Zorvane.ShowMenu
    }
    # The program is gone once its process is reaped or a zombie.
    ended() { [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo Z)" = Z ]; }
    has_name() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.zorvane.Zorvane 2>/dev/null | grep -q true
    }
    press() { /usr/bin/python3 "$here/helpers/press.py" Zorvane "$@"; }
    # CPU time in ms the program uses in one second: a login's key derivation takes a whole core.
    busy_ms() {
        local before after
        before=$(awk '{print $14 + $15}' "/proc/$program/stat")
        sleep 1
        after=$(awk '{print $14 + $15}' "/proc/$program/stat")
        echo $(((after - before) * 1000 / $(getconf CLK_TCK)))
    }
    # Presses "Beenden" in the open menu; writes "quit_name_ms_<state> <ms>" (the name free) and
    # "quit_ms_<state> <ms>" (the process ended), counted from the press, and "quit_busy_ms_<state>"
    # (CPU used in the second before).
    quit_program() { # state
        open_menu
        echo "quit_busy_ms_$1 $(busy_ms)" >>"$OUT/figures"
        press "push button" Beenden >"$OUT/pressed" 2>>"$OUT/press.log" &
        local pressed=$! start="" name="" now
        until [ -s "$OUT/pressed" ] || ended "$program"; do sleep 0.005; done
        start="$(cat "$OUT/pressed" 2>/dev/null || true)"
        # A start while the first one quits runs by itself and takes the name once it is free.
        if [ "$1" = handoff ]; then
            "$BUILD/main/zorvane" >>"$OUT/second.log" 2>&1 &
            second=$!
        fi
        until ended "$program"; do
            now=$(date +%s%N)
            if [ -z "$name" ] && ! has_name; then name=$now; fi
            [ $((now - ${start:-$now})) -lt 60000000000 ] || break
            sleep 0.005
        done
        now=$(date +%s%N)
        [ -n "$name" ] || name=$now
        wait "$pressed" || true
        if [ -z "$start" ]; then
            echo "quit_ms_$1 lost" >>"$OUT/figures"
        else
            echo "quit_name_ms_$1 $(((name - start) / 1000000))" >>"$OUT/figures"
            echo "quit_ms_$1 $(((now - start) / 1000000))" >>"$OUT/figures"
        fi
        kill "$program" 2>/dev/null || true
        wait "$program" || true
        if [ -n "${second:-}" ]; then
            until has_name || ended "$second" || [ $(($(date +%s%N) - start)) -gt 20000000000 ]; do sleep 0.005; done
            if has_name && ! ended "$second"; then
                echo "quit_second_ms_$1 $((($(date +%s%N) - start) / 1000000))" >>"$OUT/figures"
            else
                echo "quit_second_ms_$1 lost" >>"$OUT/figures"
            fi
            program=$second
            second=""
            kill "$program" 2>/dev/null || true
            wait "$program" || true
        fi
        rm -f "$OUT/pressed"
    }
    case "$SCENARIO" in
    quit)
        # The accessibility bus and the keyring's prompt window find the display.
        dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR
        export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        for state in $QUIT_STATES; do
            delays=3
            [ "$state" != list ] || delays="$LIST_DELAYS"
            for delay in $delays; do
                # Last: the keyring stays locked for good.
                if [ "$state" = prompt ]; then
                    dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
                        org.freedesktop.Secret.Service.Lock \
                        array:objpath:/org/freedesktop/secrets/collection/login >/dev/null
                fi
                start_program
                until has_name; do sleep 0.05; done
                sleep "$delay"
                case "$state" in
                login | handoff)
                    # The answering machine's message played: the recording needs a login.
                    open_menu
                    press "page tab" Telefon >/dev/null 2>>"$OUT/press.log"
                    press "push button" Abspielen >/dev/null 2>>"$OUT/press.log"
                    sleep 2
                    ;;
                prompt)
                    until xdotool search --onlyvisible --class gcr-prompter >/dev/null 2>&1; do sleep 0.1; done
                    ;;
                stalled)
                    kill -STOP "$ROUTER"
                    sleep 10
                    ;;
                esac
                quit_program "$state$([ "$state" != list ] || echo "_${delay}s")"
                if [ "$state" = stalled ]; then kill -CONT "$ROUTER"; fi
            done
        done
        ;;
    poll)
        start_program
        "$BUILD/bench/helpers/minimal-tray" >>"$OUT/minimal-tray.log" 2>&1 &
        tray=$!
        pids+=("$tray")
        sleep "$SETTLE"
        echo "memory_program $(memory "$program")" >>"$OUT/figures"
        echo "memory_tray $(memory "$tray")" >>"$OUT/figures"
        "$BUILD/bench/helpers/process-sampler" "$program" "$ROUTER" $((CYCLES * 31 / 10 + 3)) \
            >>"$OUT/figures"
        ;;
    overview)
        start_program
        sleep "$SETTLE"
        open_menu
        sleep 5
        "$BUILD/bench/helpers/process-sampler" "$program" "$ROUTER" $((CYCLES * 31 / 10 + 3)) \
            >>"$OUT/figures"
        ;;
    instructions)
        # Counting starts once the program has settled (and shown its menu, if asked for) and
        # covers whole cycles as the sampler counts them, give or take the idle time of one.
        WRAPPER="valgrind --tool=callgrind --separate-threads=yes --instr-atstart=no
            --callgrind-out-file=$OUT/callgrind.out"
        start_program
        sleep $((SETTLE * 3))
        if [ "$MENU" = open ]; then
            open_menu
            sleep 15
        fi
        callgrind_control --instr=on "$program" >/dev/null
        "$BUILD/bench/helpers/process-sampler" "$program" "$ROUTER" $((INSTRUCTION_CYCLES * 31 / 10 + 3)) \
            >"$OUT/sampled"
        callgrind_control --dump "$program" >/dev/null
        sleep 2
        cycles=$(($(grep -c '^cycle ' "$OUT/sampled") + 1))
        gui="$(ls -t "$OUT"/callgrind.out*-01 | head -n1)"
        ir="$(awk '/^(summary|totals):/ {print $2; exit}' "$gui")"
        echo "instructions_gui_per_cycle_menu_$MENU $((ir / cycles)) cycles $cycles" >>"$OUT/figures"
        ;;
    floor)
        "$BUILD/bench/helpers/minimal-poller" >>"$OUT/minimal-poller.log" 2>&1 &
        poller=$!
        pids+=("$poller")
        sleep "$SETTLE"
        "$BUILD/bench/helpers/process-sampler" "$poller" "$ROUTER" $((CYCLES * 31 / 10 + 3)) >>"$OUT/figures"
        ;;
    first)
        "$BUILD/bench/helpers/call-timer" contacts "$XDG_DATA_HOME/contacts/default" 5000
        # The first call right as the program has connected to the call monitor (its start-up
        # still under way), and 300 ms later (the address book still being read).
        for delay in 0 300; do
            for _ in $(seq "$FIRST_STARTS"); do
                "$BUILD/bench/helpers/call-timer" calls "$FIFO" 1 "$delay" |
                    sed "s/^ring_ms/first_ring_ms_$delay/" >>"$OUT/figures" &
                timer=$!
                sleep 0.3 # the notification server is up before the program starts
                start_program
                wait "$timer"
                kill "$program"
                wait "$program" || true
            done
        done
        start_program
        "$BUILD/bench/helpers/call-timer" calls "$FIFO" "$CALLS" >>"$OUT/figures" &
        timer=$!
        wait "$timer"
        ;;
    startup)
        for _ in $(seq "$ICON_STARTS"); do
            "$BUILD/bench/helpers/icon-timer" "$BUILD/main/zorvane" | sed 's/^icon_ms/icon_ms_program/' >>"$OUT/figures"
            "$BUILD/bench/helpers/icon-timer" "$BUILD/bench/helpers/minimal-tray" |
                sed 's/^icon_ms/icon_ms_tray/' >>"$OUT/figures"
        done
        ;;
    esac
    exit 0
fi

# ---- Stage 2, inside the private network namespace.
if [ "${1:-}" = namespace ]; then
    source "$here/../tests/support/sandbox.sh"
    sandbox_home "$OUT/home"
    start_fake_router --hosts "$HOSTS" ${ROUTER_ARGS:-}
    Xvfb -displayfd 4 -nolisten tcp -screen 0 1280x800x24 4>"$OUT/display" 2>"$OUT/xvfb.log" &
    xvfb=$!
    trap 'kill $ROUTER $xvfb ${tray:-} 2>/dev/null || true' EXIT
    until [ -s "$OUT/display" ] && (exec 5<>/dev/tcp/127.0.0.1/49000) 2>/dev/null; do sleep 0.05; done
    export DISPLAY=":$(head -n1 "$OUT/display")"
    trayer --edge top --align right --widthtype request --height 24 >"$OUT/trayer.log" 2>&1 &
    tray=$!
    unset QT_QPA_PLATFORM
    dbus-run-session -- "$0" session 2>>"$OUT/session.log"
    exit 0
fi

# ---- Stage 1: runs, scenarios, the table.
cd "$here/.."
export BUILD
BUILD="$(realpath "${BUILD_DIR:-build}")"
export CYCLES="${CYCLES:-40}" SETTLE="${SETTLE:-30}" FIRST_STARTS="${FIRST_STARTS:-10}" CALLS="${CALLS:-30}"
export ICON_STARTS="${ICON_STARTS:-10}" INSTRUCTION_CYCLES="${INSTRUCTION_CYCLES:-12}" WRAPPER=""
export LIST_DELAYS="${LIST_DELAYS:-2 3 4 5 6}"
runs="${RUNS:-3}"
results="$BUILD/bench/program/$(date +%Y%m%d-%H%M%S)"

scenario() { # run name scenario hosts [menu]
    local dir="$results/run$1/$2"
    mkdir -p "$dir"
    OUT="$dir" SCENARIO="$3" HOSTS="$4" MENU="${5:-closed}" unshare -rn "$here/program.sh" namespace
}

# Percentiles of the numbers on standard input: "median p95".
percentiles() {
    sort -g | awk '{v[NR]=$1} END {if (NR==0) {print "- -"; exit}
        m=v[int((NR+1)/2)]; p=v[int(NR*0.95+0.999)]; printf "%.2f %.2f\n", m, p}'
}

summarise() { # dir -> "figure value" lines
    local plain="$1/plain/figures" hosts="$1/hosts/figures" calls="$1/calls/figures" floor="$1/floor/figures"
    local overview="$1/overview/figures"
    echo "cycle_cpu_ms $(awk '$1=="cycle" {print $3/1000}' "$plain" | percentiles)"
    echo "cycle_cpu_overview_ms $(awk '$1=="cycle" {print $3/1000}' "$overview" | percentiles)"
    echo "process_cpu_ms $(awk '$1=="cycle" {print $5/1000}' "$plain" | percentiles)"
    echo "process_cpu_overview_ms $(awk '$1=="cycle" {print $5/1000}' "$overview" | percentiles)"
    echo "cycle_cpu_2000_hosts_ms $(awk '$1=="cycle" {print $3/1000}' "$hosts" | percentiles)"
    echo "cycle_cpu_minimal_poller_ms $(awk '$1=="cycle" {print $3/1000}' "$floor" | percentiles)"
    echo "cycles_sampled $(grep -c '^cycle ' "$plain") $(grep -c '^cycle ' "$overview") $(grep -c '^cycle ' "$hosts") $(grep -c '^cycle ' "$floor")"
    read -r prss ppss < <(awk '$1=="memory_program" {print $2, $3}' "$plain")
    read -r trss tpss < <(awk '$1=="memory_tray" {print $2, $3}' "$plain")
    echo "rss_mib_program_tray_ratio $(awk -v a="$prss" -v b="$trss" 'BEGIN {printf "%.1f %.1f %.2f", a/1024, b/1024, a/b}')"
    echo "pss_mib_program_tray_ratio $(awk -v a="$ppss" -v b="$tpss" 'BEGIN {printf "%.1f %.1f %.2f", a/1024, b/1024, a/b}')"
    # Least-squares slope of the resident size over the sampled cycles.
    echo "rss_growth_kib_per_cycle $(awk '$1=="cycle" {n++; x+=$2; y+=$4; xx+=$2*$2; xy+=$2*$4}
        END {if (n<2) print "-"; else printf "%.2f", (n*xy-x*y)/(n*xx-x*x)}' "$plain")"
    echo "switches_per_s_all_gui_woken $(awk '$1=="switches_per_s" {a=$2} $1=="switches_main_per_s" {m=$2}
        $1=="wakeups_per_s" {w=$2} END {print a, m, w}' "$plain")"
    for delay in 0 300; do
        echo "ring_ms_first_call_${delay}ms $(awk -v k="first_ring_ms_$delay" '$1==k && $2!="lost" {print $2}' "$calls" | percentiles) lost $(grep -c "first_ring_ms_$delay lost" "$calls" || true) by_number $(grep -c "first_ring_ms_$delay .* number" "$calls" || true)"
    done
    echo "ring_ms_running $(awk '$1=="ring_ms" && $2!="lost" {print $2}' "$calls" | percentiles) lost $(grep -c '^ring_ms lost' "$calls" || true)"
    local startup="$1/startup/figures" program tray
    program="$(awk '$1=="icon_ms_program" && $2!="lost" {print $2}' "$startup" | percentiles)"
    tray="$(awk '$1=="icon_ms_tray" && $2!="lost" {print $2}' "$startup" | percentiles)"
    echo "icon_ms_program_tray_ratio ${program%% *} ${tray%% *} $(awk -v a="${program%% *}" -v b="${tray%% *}" 'BEGIN {printf "%.2f", a/b}') lost $(grep -c 'lost' "$startup" || true)"
    local state longest
    for state in idle login prompt stalled; do
        echo "quit_ms_$state $(awk -v k="$state" '$1=="quit_ms_"k {q=$2} $1=="quit_name_ms_"k {n=$2}
            $1=="quit_busy_ms_"k {b=$2} END {print q, n, b}' "$1/quit/figures")"
    done
    echo "quit_second_start_ms $(awk '$1=="quit_second_ms_handoff" {print $2}' "$1/quit/figures")"
    # The longest of the list's quits: "ms state", the state "list_<delay>s".
    longest="$(awk '$1 ~ /^quit_ms_list/ && $2!="lost" {sub("quit_ms_", "", $1); print $2, $1}' \
        "$1/quit-list/figures" | sort -g | tail -n1)"
    state="${longest#* }"
    echo "quit_ms_list ${longest%% *} $(awk -v k="$state" '$1=="quit_name_ms_"k {n=$2}
        $1=="quit_busy_ms_"k {b=$2} END {print n, b}' "$1/quit-list/figures") after ${state#list_}"
}

for run in $(seq "$runs"); do
    mkdir -p "$results/run$run"
    load_before="$(cut -d' ' -f1 /proc/loadavg)"
    echo "run $run of $runs: poll cycles ($CYCLES each: sample router, menu open, 2,000 hosts, minimal poller side by side)" >&2
    scenario "$run" plain poll 0 &
    first=$!
    scenario "$run" floor floor 0 &
    second=$!
    scenario "$run" overview overview 0 &
    third=$!
    scenario "$run" hosts poll 2000
    wait "$first" "$second" "$third"
    echo "run $run of $runs: calls" >&2
    scenario "$run" calls first 0
    echo "run $run of $runs: start-up" >&2
    scenario "$run" startup startup 0
    echo "run $run of $runs: quitting" >&2
    QUIT_STATES="idle login handoff stalled prompt" ROUTER_ARGS="--login-rounds 5000000" scenario "$run" quit quit 0
    QUIT_STATES=list scenario "$run" quit-list quit 250000
    summarise "$results/run$run" >"$results/run$run/summary"
    # Other work on the machine stretches the wall-clock figures (RING -> notice) most.
    echo "load_average_start_end $load_before $(cut -d' ' -f1 /proc/loadavg)" >>"$results/run$run/summary"
done

echo "instructions: GUI thread per poll cycle under callgrind, menu closed and open" >&2
scenario 0 instructions instructions 0 closed &
first=$!
scenario 0 instructions-menu instructions 0 open
wait "$first"
cat "$results/run0/instructions/figures" "$results/run0/instructions-menu/figures" >"$results/instructions"

{
    echo "zorvane as a whole, $runs runs ($(git rev-parse --short HEAD 2>/dev/null || echo '?'), $(date -I))"
    printf '%-28s' figure
    for run in $(seq "$runs"); do printf '  %-32s' "run $run"; done
    echo
    while read -r name _; do
        printf '%-28s' "$name"
        for run in $(seq "$runs"); do
            printf '  %-32s' "$(awk -v n="$name" '$1==n {$1=""; print substr($0,2)}' "$results/run$run/summary")"
        done
        echo
    done <"$results/run1/summary"
    echo "(cpu: median p95 per cycle, idle wake-ups included; memory: program MiB, minimal tray MiB, ratio;"
    echo " switches: all threads, GUI thread, voluntary ones of all threads (wake-ups; the rest are"
    echo " preemptions, which grow with the machine's load); ring: p50 p95 ms, notices lost, first notices that showed"
    echo " the number because the address book was still being read; icon: exec -> tray icon shown, median ms of"
    echo " the program and of the minimal tray, ratio; quit: ms from pressing \"Beenden\" until the process"
    echo " has ended and until its name on the bus is free, then the CPU ms the program used in the second"
    echo " before (the state under way); for the list the longest of its quits and after how many seconds;"
    echo " second start: ms from \"Beenden\" during the login until a start made right after it holds the name)"
    cat "$results/instructions"
} | tee "$results/table"
