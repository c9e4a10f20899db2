#!/usr/bin/env bash
# Runs every benchmark: the in-process ones inside a private D-Bus session with an unlocked keyring
# and a throw-away home (no notice reaches the desktop), then the whole program (bench/program.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${BUILD_DIR:-build}")"
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
(
    source tests/support/sandbox.sh
    throwaway_home "$sandbox"
    QT_QPA_PLATFORM=offscreen dbus-run-session -- bash -c '
        eval "$(printf bench | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
        for b in "$0"/bench/bench_*; do echo "== $b"; "$b"; done' "$build"
)
BUILD_DIR="$build" bench/program.sh
