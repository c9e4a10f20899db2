# Sourced by the scripts that run tests, benchmarks or the built program against the standalone
# fake router inside a private network namespace (unshare -rn). start_fake_router needs BUILD (the
# build folder) and OUT (for logs).

# Exports a throw-away home below $1 with its XDG folders, so that no real keyring, settings file
# or address book is touched.
throwaway_home() {
    local sandbox="$1"
    mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" "$sandbox/runtime"
    chmod 700 "$sandbox/runtime"
    export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
        XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime"
}

# A throw-away home below $1 with settings that point the program at the router on loopback.
sandbox_home() {
    throwaway_home "$1"
    mkdir -p "$XDG_CONFIG_HOME/Zorvane"
    printf '[General]\nhost=127.0.0.1\nuser=admin\n' >"$XDG_CONFIG_HOME/Zorvane/Zorvane.conf"
}

# Brings loopback up and starts the fake router on the router's real ports, with the further
# arguments given. It reads call-monitor lines from the fifo FIFO, which stays open on descriptor
# 3 so that writers may come and go. Exports FIFO and ROUTER (its process id).
start_fake_router() {
    PATH="$PATH:/usr/sbin:/sbin" ip link set lo up
    export FIFO="$OUT/router-input"
    mkfifo "$FIFO"
    "$BUILD/tests/fakerouter-server" --tr064-port 49000 --web-port 80 --callmonitor-port 1012 "$@" \
        <"$FIFO" >"$OUT/fakerouter.log" 2>&1 &
    export ROUTER=$!
    exec 3>"$FIFO"
}
