#!/usr/bin/env bash
# Runs the whole suite inside a private D-Bus session, with a throw-away home so that
# no real keyring, settings file or address book is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${BUILD_DIR:-build}")"
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
source tests/support/sandbox.sh
throwaway_home "$sandbox"
# Not exec: the sandbox goes when the session ends.
dbus-run-session -- "$PWD/scripts/test-session.sh" "$build" "$@"
