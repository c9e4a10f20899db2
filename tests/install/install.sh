#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the program where PATH finds it, a valid desktop entry
# that starts it by that name, the icon the entry names in the theme every desktop searches, and
# the audio and chart plugins where the installed program finds them, even after the whole tree
# was moved.
# Exit 77 (skipped; a failure where CI is set) when this system allows no private network
# namespace for the playback check.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${ZORVANE_BUILD_DIR:-${BUILD_DIR:-build}}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/staged" >/dev/null
# Nothing of the build folder or of the first prefix may be needed any more.
mv "$work/staged" "$work/prefix"
prefix="$work/prefix"
entry="$prefix/share/applications/zorvane.desktop"
[ -f "$entry" ] || fail "no desktop entry in share/applications"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"

exec_name="$(sed -n 's/^Exec=//p' "$entry")"
[ "$(PATH="$prefix/bin" command -v "$exec_name")" = "$prefix/bin/zorvane" ] ||
    fail "Exec=$exec_name does not start the installed program"
icon_name="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no icon $icon_name in the hicolor theme"
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$icon_name.png" ] ||
        fail "no ${size} px icon $icon_name in the hicolor theme"
done

# The installed program runs on its own; the screenshot mode needs no display. Its overview
# pictures hold the charts, which come from the chart plugin: Qt Charts is no part of the program.
readelf -d "$prefix/bin/zorvane" | grep -q 'libQt6Charts' && fail "the program itself links Qt Charts"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work" XDG_CONFIG_HOME="$work/config" \
    "$prefix/bin/zorvane" --screenshots "$work/shots" >"$work/shots.out" 2>"$work/shots.err" ||
    fail "the installed program did not run"
grep -qx ok "$work/shots.out" || fail "the installed program did not run"
if grep -q 'zorvane-charts' "$work/shots.err"; then
    cat "$work/shots.err" >&2
    fail "the installed program did not find its chart plugin"
fi

# It plays an answering-machine message: its self-test loads one from the fake router.
source "$here/../support/cannot-run.sh"
unshare -rn true 2>/dev/null ||
    cannot_run "this system allows no private network namespace (unshare -rn): playback not checked"
source "$here/../support/sandbox.sh"
report="$(
    sandbox_home "$work/sandbox"
    unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
    SANDBOX="$work/sandbox" FAKEROUTER="$build/tests/fakerouter-server" ZORVANE="$prefix/bin/zorvane" \
        ROUTER_PASSWORD=secret unshare -rn bash "$here/../devmodes/selftest-in-namespace.sh"
)" || fail "the installed self-test failed"
grep -q '^tamAudio: ok ' <<<"$report" || {
    echo "$report" >&2
    fail "the installed program did not find its audio plugin"
}
echo ok
