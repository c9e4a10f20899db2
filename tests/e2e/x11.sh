#!/usr/bin/env bash
# Runs a test program (with its arguments) on an X server of its own, under a window manager
# (openbox) and a compositing manager (xcompmgr), on Qt's xcb platform. Exit 77 (skipped; a failure
# where CI is set): a tool is missing.
set -euo pipefail
source "$(dirname "$0")/../support/cannot-run.sh"
for tool in Xvfb openbox xcompmgr xprop; do
    command -v "$tool" >/dev/null || cannot_run "$tool is missing (scripts/install-deps.sh installs it)"
done
logs="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$logs"' EXIT
fail() {
    echo "FAILED: $*" >&2
    for log in "$logs"/*.log; do
        [ -s "$log" ] && { echo "== $(basename "$log")"; tail -n 20 "$log"; }
    done
    exit 1
}

Xvfb -displayfd 4 -nolisten tcp -screen 0 1024x640x24 4>"$logs/display" 2>"$logs/xvfb.log" &
pids+=($!)
tries=0
until [ -s "$logs/display" ]; do
    tries=$((tries + 1))
    [ $tries -lt 400 ] || fail "the X server did not start"
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$logs/display")" QT_QPA_PLATFORM=xcb
openbox --sm-disable >"$logs/openbox.log" 2>&1 &
pids+=($!)
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    [ $tries -lt 400 ] || fail "the window manager did not start"
    sleep 0.05
done
# The test waits for the compositing manager's selection itself.
xcompmgr >"$logs/xcompmgr.log" 2>&1 &
pids+=($!)
"$@"
