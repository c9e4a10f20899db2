#!/usr/bin/env bash
# Inside a private network namespace (unshare -rn): the fake router on the router's real ports,
# then a private D-Bus session with an unlocked secret service, the password stored as the
# program expects it, and "zorvane --selftest". Its standard output is the report.
# Environment: SANDBOX, FAKEROUTER, ZORVANE, ROUTER_PASSWORD (empty: store none).
set -eu
PATH="$PATH:/usr/sbin:/sbin"
ip link set lo up

"$FAKEROUTER" --tr064-port 49000 --web-port 80 --callmonitor-port 1012 >"$SANDBOX/fakerouter.log" 2>&1 &
router=$!
trap 'kill $router' EXIT
tries=0
until (exec 3<>/dev/tcp/127.0.0.1/49000 && exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null; do
    tries=$((tries + 1))
    if [ $tries -ge 200 ]; then
        echo "fake router did not start" >&2
        cat "$SANDBOX/fakerouter.log" >&2
        exit 1
    fi
    sleep 0.05
done

session() {
    set -eu
    eval "$(printf sandbox | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
    if [ -n "$ROUTER_PASSWORD" ]; then
        printf %s "$ROUTER_PASSWORD" | secret-tool store --label=Zorvane service Zorvane account password
    fi
    "$ZORVANE" --selftest
}
export -f session
dbus-run-session -- bash -c session 2>>"$SANDBOX/session.log"
