#!/usr/bin/env bash
# Runs the whole suite inside a private D-Bus session, with a throw-away home so that
# no real keyring, settings file or address book is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${BUILD_DIR:-build}")"
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" "$sandbox/runtime"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/config" XDG_DATA_HOME="$sandbox/data" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/runtime"
exec dbus-run-session -- "$PWD/scripts/test-session.sh" "$build" "$@"
