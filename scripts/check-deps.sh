#!/usr/bin/env bash
# Fails when the configure step found a file under /usr whose Debian package scripts/install-deps.sh
# does not bring in: a machine that happens to have the package passes, a fresh one would not.
# Usage: scripts/check-deps.sh BUILD_DIR/CMakeCache.txt
set -euo pipefail
cache="$1"
scripts="$(dirname "$0")"

# Packages every machine of ours comes with before install-deps.sh runs.
base=(cmake g++ make git)

# Optional finds that nothing links or runs, by cache entry, with the reason. A library named
# here that a link line uses after all is checked like any other.
declare -A skipped=(
    [OPENGL_egl_LIBRARY]="FindOpenGL looks for it while Qt configures; Qt links libOpenGL and libGLX only"
    [OPENGL_glu_LIBRARY]="FindOpenGL looks for it while Qt configures; nothing links GLU"
    [XKB_LIBRARY]="Qt6Gui looks for it for Qt6::GuiPrivate only"
    [pkgcfg_lib_PKG_XKB_xkbcommon]="the same library, found through pkg-config"
    [MEMORYCHECK_COMMAND]="CTest's memory checker; the suite never runs it"
)
ninja="$(dirname "$cache")/build.ninja"
linked() { [[ -f "$ninja" ]] && grep -qF -- "$1" "$ninja"; }

# Tools and libraries (FILEPATH) and package configurations (*_DIR holding a config file) under /usr.
files=()
while IFS= read -r entry; do
    name="${entry%%:*}"
    value="${entry#*=}"
    type="${entry#*:}"
    type="${type%%=*}"
    [[ "$value" == /usr/* ]] || continue
    [[ -n "${skipped[$name]:-}" ]] && ! linked "$value" && continue
    # A pkg-config library no link line uses: a module an earlier configure asked for, left in the cache.
    [[ "$name" == pkgcfg_lib_* ]] && ! linked "$value" && continue
    if [[ "$type" == FILEPATH ]]; then
        files+=("$value")
    elif [[ "$name" == *_DIR ]]; then
        # find_package(Name) leaves Name_DIR on the folder of NameConfig.cmake or name-config.cmake.
        package="${name%_DIR}"
        for config in "$value/${package}Config.cmake" "$value/${package,,}-config.cmake"; do
            [[ -f "$config" ]] && files+=("$config") && break
        done
    fi
done < <(grep -E '^[A-Za-z_][^:]*:(FILEPATH|PATH)=' "$cache")
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)

# The paths under which dpkg may know a file: itself, each step of its symlinks (alternatives),
# its real path, each also without the /usr prefix (merged /usr).
forms() {
    local path="$1" steps=("$1")
    while [[ -L "$path" ]]; do
        local target
        target="$(readlink "$path")"
        [[ "$target" == /* ]] || target="$(dirname "$path")/$target"
        path="$target"
        steps+=("$path")
    done
    steps+=("$(readlink -f "$1")")
    for step in "${steps[@]}"; do
        echo "$step"
        [[ "$step" == /usr/* ]] && echo "${step#/usr}"
    done
}

declare -A file_forms=()
for file in "${files[@]}"; do
    file_forms["$file"]="$(forms "$file")"
done

# One dpkg query for every form of every file: "pkg:amd64, other: /path".
declare -A owners=()
mapfile -t all_forms < <(printf '%s\n' "${file_forms[@]}" | sort -u)
while IFS= read -r line; do
    [[ "$line" == diversion* ]] && continue
    owners["${line#*: }"]="$(sed -e 's/:[a-z0-9]*//g' -e 's/, / /g' <<<"${line%%: /*}")"
done < <(dpkg -S "${all_forms[@]}" 2>/dev/null || true)

# One apt-cache run for the whole closure: every package it lists is brought in.
mapfile -t listed < <("$scripts/install-deps.sh" --list)
declare -A provided=()
while IFS= read -r package; do
    provided["${package%%:*}"]=1
done < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${listed[@]}" "${base[@]}" | grep -v '^[ <]')

missing=0
for file in "${files[@]}"; do
    packages=""
    while IFS= read -r form; do
        packages="${owners[$form]:-}"
        [[ -n "$packages" ]] && break
    done <<<"${file_forms[$file]}"
    covered=0
    for package in $packages; do
        [[ -n "${provided[$package]:-}" ]] && covered=1
    done
    if [[ -z "$packages" ]]; then
        echo "check-deps: $file belongs to no Debian package" >&2
        missing=1
    elif [[ $covered -eq 0 ]]; then
        echo "check-deps: $file comes from $packages, which scripts/install-deps.sh does not install" >&2
        missing=1
    fi
done
[[ $missing -eq 0 ]] && echo "check-deps: ${#files[@]} files found by configure, all from installed dependencies"
exit $missing
