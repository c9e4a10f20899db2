#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
# CMake 3.25 with Ninja does not rerun moc when the source globs pick up a new header: drop the
# stamp of every moc run whose settings changed since it ran.
find "$build" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' | while read -r info; do
    dir="$(dirname "$info")"
    stamp="$(dirname "$(dirname "$dir")")/$(basename "$dir" .dir)/timestamp"
    if [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
cmake --build "$build" --parallel "${BUILD_JOBS:-$(nproc)}"
