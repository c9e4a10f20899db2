# Sourced by the scripts of tests that run the program as a whole. A test that cannot run on this
# system exits 77, which CTest counts as skipped; where CI is set it must run, so there it fails.
cannot_run() {
    if [ -n "${CI:-}" ]; then
        echo "FAILED: cannot run in CI: $*" >&2
        exit 1
    fi
    echo "skipped: $*"
    exit 77
}
