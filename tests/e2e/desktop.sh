#!/usr/bin/env bash
# The built program as a user meets it: build/main/zorvane against the standalone fake router on
# the router's real ports in a private network namespace, on its own X server, inside a private
# D-Bus session with an unlocked keyring holding the password, the recording notification server
# and the accessibility bus (what a screen reader sees is how the checks read the windows).
#   1. No tray host yet: the menu comes up as an ordinary window "Zorvane" with the router's name;
#      a tray host (trayer) that starts later gets the icon by itself.
#   2. Started with the tray: no window opens by itself; clicking the icon opens the menu beside
#      it with the keyboard focus, the arrow keys go from tab to tab, a screen reader finds a
#      name for every control and list row on screen; clicking again closes it.
#      With "Datenrate in der Leiste anzeigen" on, the rates stand beside the icon.
#   3. A RING line on the call monitor: the pop-up shows the caller and the notice arrives.
#   4. The tray host restarts: the icon comes back with the rates beside it.
#   5. Under a window manager (openbox), a call while the menu is open: the menu stays open and
#      lies above the pop-up, which no task bar lists.
#   6. A second start exits with status 0, and the first shows its menu.
#   7. On a scaled desktop (QT_SCALE_FACTOR 2 and 1.5), with the rates and without: the icon stays
#      inside the tray, and a click on it opens the menu.
# Screenshots of each step go to $BUILD_DIR/e2e/ (or $E2E_OUT). Exit 77 (skipped; a failure where
# CI is set): a tool is missing, or this system allows no private network namespace.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# ---- Stage 3, inside the private D-Bus session.
if [ "${1:-}" = session ]; then
    eval "$(printf e2e | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
    printf secret | secret-tool store --label=Zorvane service Zorvane account password
    # Services the bus starts (the accessibility bus) need to find the display.
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    pids=()
    trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

    shot() { import -window root "$OUT/$1.png"; }
    showing() { /usr/bin/python3 "$here/showing.py" Zorvane "$@"; }
    # The top-level window of that name which is on screen, if any.
    toplevel() {
        local id
        for id in $(xwininfo -root -children | awk -v n="\"$1\":" '$2 == n {print $1}'); do
            if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
                echo "$id"
                return 0
            fi
        done
        return 1
    }
    # Position and size "x y w h" of the program's icon inside the tray, on screen.
    tray_icon() {
        local id
        for id in $(xdotool search --class '^trayer$'); do
            xwininfo -tree -id "$id" | awk 'tolower($0) ~ /\("zorvane" / {
                split($0, a, /\)  +/); split(a[2], g, /[x+ ]+/); print g[5], g[6], g[1], g[2]; exit}'
        done | head -n1
    }
    icon_embedded() { [ -n "$(tray_icon)" ]; }
    # The icon lies inside the tray host's window that holds it, where a click reaches it.
    icon_in_tray() {
        local id x y w h tx ty tw th
        read -r x y w h < <(tray_icon)
        for id in $(xdotool search --class '^trayer$'); do
            xwininfo -tree -id "$id" | grep -qi '("zorvane" ' || continue
            read -r tx ty tw th < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4}
                /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
            [ "$x" -ge "$tx" ] && [ "$y" -ge "$ty" ] && [ $((x + w)) -le $((tx + tw)) ] &&
                [ $((y + h)) -le $((ty + th)) ]
            return
        done
        return 1
    }
    icon_gone() { ! icon_embedded; }
    # Something stands beside the symbol: the icon is wider than high.
    icon_wide() {
        local x y w h
        read -r x y w h < <(tray_icon)
        [ "$w" -gt "$h" ]
    }
    start_trayer() {
        trayer --edge top --align right --widthtype request --height 24 --transparent true --alpha 0 \
            --tint 0x202020 >>"$OUT/trayer.log" 2>&1 &
        trayer=$!
        pids+=($trayer)
    }
    # The names of the program's windows that the window manager stacks, the lowest first.
    stacked() {
        local id
        for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'); do
            if xprop -id "$id" _NET_WM_PID | grep -q " = $zorvane\$"; then
                xprop -id "$id" WM_NAME | sed 's/^[^=]*= //'
            fi
        done
    }
    popup_managed() { [[ "$(stacked)" == *'"Anruf'* ]]; }
    wait_for() { # seconds command...
        local until=$((SECONDS + $1))
        shift
        until "$@" >/dev/null 2>&1; do
            [ $SECONDS -lt $until ] || return 1
            sleep 0.2
        done
    }
    click_icon() {
        read -r x y w h < <(tray_icon)
        xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
    }

    "$BUILD/tests/notice-recorder" >"$OUT/notices" 2>>"$OUT/recorder.log" &
    pids+=($!)
    wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetNameOwner string:org.freedesktop.Notifications ||
        fail "the notification recorder did not start"

    start_program() {
        "$BUILD/main/zorvane" >>"$OUT/zorvane.log" 2>&1 &
        zorvane=$!
        pids+=($zorvane)
    }

    # 1. No tray host: the menu is an ordinary window, and the icon comes by itself with a host.
    start_program
    wait_for 20 toplevel Zorvane || fail "without a tray the menu did not come up as a window \"Zorvane\""
    showing "FRITZ!Box 7590" || fail "the menu window does not show the router's name"
    shot 1-no-tray
    start_trayer
    wait_for 20 icon_embedded || fail "the icon was not embedded in a tray that came later"
    shot 2-tray-came
    kill $zorvane
    wait $zorvane || true

    # 2. With the tray: no window of its own at start; the icon opens and closes the menu.
    sed -i 's/^\[General\]$/[General]\nshowRateInMenuBar=true/' "$XDG_CONFIG_HOME/Zorvane/Zorvane.conf"
    start_program
    wait_for 20 icon_embedded || fail "the icon was not embedded in the tray"
    wait_for 10 icon_wide || fail "the rates do not stand beside the icon"
    sleep 1
    ! toplevel Zorvane || fail "a window opened by itself at start"
    showing --absent "FRITZ!Box 7590" 1 || fail "the menu opened by itself at start"
    click_icon
    showing "FRITZ!Box 7590" || fail "clicking the icon did not open the menu"
    shot 3-menu
    # What a screen reader finds in the menu, each tab brought up by the arrow keys alone.
    named() { /usr/bin/python3 "$here/named.py" Zorvane "$@"; }
    named "page tab" "push button" || fail "the menu took no keyboard focus or has nameless controls (above)"
    xdotool key Right
    showing "Nicht stören" || fail "the Right arrow key did not bring up the phone tab"
    named "page tab" "check box" "list item" || fail "the phone tab has nameless controls (above)"
    xdotool key Right
    showing "Nur aktive" || fail "the Right arrow key did not bring up the network tab"
    named "check box" "list item" || fail "the network tab has nameless controls (above)"
    shot 3-menu-network
    click_icon
    showing --absent "FRITZ!Box 7590" || fail "clicking the icon again did not close the menu"

    # 3. A call comes in.
    echo "16.12.26 12:00:00;RING;0;030123456;987654;SIP0;" >"$FIFO"
    showing "030123456" || fail "no pop-up shows the caller"
    wait_for 10 grep -q "📞 Anruf von" "$OUT/notices" || fail "no ring notice reached the notification server"
    # It names the icon and the desktop entry that `cmake --install` puts where the desktop finds them.
    entry="$here/../../resources/zorvane.desktop"
    names="$(sed -n 's/^Icon=//p' "$entry")"$'\t'"$(basename "$entry" .desktop)"
    awk -F '\t' -v names="$names" '$1 ~ /^📞 Anruf von/ && $3 "\t" $4 != names {exit 1}' "$OUT/notices" ||
        fail "the ring notice does not name the installed icon and desktop entry ($names): $(cat "$OUT/notices")"
    shot 4-ring
    echo "16.12.26 12:00:05;DISCONNECT;0;0;" >"$FIFO"

    # 4. The tray host restarts, as a panel does after a crash.
    kill $trayer
    wait $trayer || true
    wait_for 10 icon_gone || fail "the icon stayed after the tray host ended"
    start_trayer
    wait_for 20 icon_embedded || fail "the icon did not come back to the restarted tray host"
    wait_for 10 icon_wide || fail "after the tray host restarted, the rates are gone from beside the icon"
    shot 5-tray-restarted

    # 5. A call while the menu is open, under a window manager.
    openbox --sm-disable >>"$OUT/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        fail "the window manager did not start"
    click_icon
    showing "FRITZ!Box 7590" || fail "clicking the icon did not open the menu under the window manager"
    echo "16.12.26 12:01:00;RING;1;040222333;987654;SIP0;" >"$FIFO"
    showing "040222333" || fail "no pop-up shows the second caller"
    wait_for 10 popup_managed || {
        shot 6-pop-up-missing
        fail "the pop-up is not among the windows the window manager stacks: $(stacked | xargs)"
    }
    shot 6-ring-over-menu
    [[ "$(stacked | tail -n1)" != *'"Anruf'* ]] || fail "the pop-up lies above the open menu: $(stacked | xargs)"
    popup=$(xdotool search --name '^Anruf' | head -n1)
    [[ "$(xprop -id "$popup" _NET_WM_STATE)" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "task bars list the pop-up"
    showing "FRITZ!Box 7590" 1 || fail "the pop-up took the focus and closed the menu"
    echo "16.12.26 12:01:05;DISCONNECT;1;0;" >"$FIFO"
    xdotool key Escape
    showing --absent "FRITZ!Box 7590" || fail "Escape did not close the menu"

    # 6. A second start.
    timeout 20 "$BUILD/main/zorvane" >>"$OUT/second.log" 2>&1 || fail "the second start ended with status $?"
    kill -0 $zorvane || fail "the first program ended"
    showing "FRITZ!Box 7590" || fail "the second start did not bring up the first one's menu"
    shot 7-second-start

    # 7. A scaled desktop: the tray places the icon, which asks only for its size.
    kill $zorvane
    wait $zorvane || true
    for run in "2 true" "1.5 true" "2 false"; do
        read -r scale rates <<<"$run"
        sed -i "s/^showRateInMenuBar=.*/showRateInMenuBar=$rates/" "$XDG_CONFIG_HOME/Zorvane/Zorvane.conf"
        export QT_SCALE_FACTOR=$scale
        start_program
        unset QT_SCALE_FACTOR
        wait_for 20 icon_embedded || fail "at scale $scale the icon was not embedded in the tray"
        [ "$rates" = false ] || wait_for 10 icon_wide || fail "at scale $scale the rates do not stand beside the icon"
        # The tray gives the icon its place at once; a window that moves itself does so right after.
        sleep 1
        icon_in_tray || {
            shot 8-scale-$scale-rates-$rates
            fail "at scale $scale (rates: $rates) the icon left the tray: $(tray_icon)"
        }
        click_icon
        showing "FRITZ!Box 7590" || fail "at scale $scale (rates: $rates) clicking the icon did not open the menu"
        shot 8-scale-$scale-rates-$rates
        kill $zorvane
        wait $zorvane || true
    done
    exit 0
fi

# ---- Stage 2, inside the private network namespace.
if [ "${1:-}" = namespace ]; then
    source "$here/../support/sandbox.sh"
    sandbox_home "$OUT/home"
    # The keyring of an outer test session must not be the one asked.
    unset GNOME_KEYRING_CONTROL
    start_fake_router
    Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x640x24 4>"$OUT/display" 2>"$OUT/xvfb.log" &
    xvfb=$!
    trap 'kill $ROUTER $xvfb 2>/dev/null || true' EXIT
    tries=0
    until [ -s "$OUT/display" ] && (exec 5<>/dev/tcp/127.0.0.1/49000) 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 400 ] || fail "the fake router or the X server did not start"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$OUT/display")"
    unset QT_QPA_PLATFORM
    dbus-run-session -- "$0" session 2>>"$OUT/session.log"
    exit 0
fi

# ---- Stage 1: the sandbox, and the logs when it fails.
export BUILD
BUILD="$(realpath "${ZORVANE_BUILD_DIR:-${BUILD_DIR:-build}}")"
source "$here/../support/cannot-run.sh"
for tool in unshare ip Xvfb trayer openbox xdotool xwininfo xprop import dbus-run-session gnome-keyring-daemon secret-tool; do
    command -v "$tool" >/dev/null || PATH="$PATH:/usr/sbin:/sbin" command -v "$tool" >/dev/null ||
        cannot_run "$tool is missing (scripts/install-deps.sh installs it)"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    cannot_run "python3-gi with Atspi is missing (scripts/install-deps.sh installs it)"
unshare -rn true 2>/dev/null || cannot_run "this system allows no private network namespace (unshare -rn)"
export OUT="${E2E_OUT:-$BUILD/e2e}"
rm -rf "$OUT"
mkdir -p "$OUT"
if ! unshare -rn "$0" namespace; then
    for log in zorvane second fakerouter recorder trayer openbox session; do
        [ -s "$OUT/$log.log" ] && { echo "== $log.log"; tail -n 40 "$OUT/$log.log"; }
    done
    echo "screenshots: $OUT" >&2
    exit 1
fi
echo "ok; screenshots in $OUT"
