#!/usr/bin/env bash
# Runs inside the private D-Bus session: starts the services the tests talk to, then CTest.
set -euo pipefail
build="$1"; shift
# An unlocked secret service, as a desktop session has one.
eval "$(printf 'zorvane-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
ctest --test-dir "$build" --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" "$@"
