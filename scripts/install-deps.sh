#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Idempotent.
# With --list, prints the packages instead (scripts/check-deps.sh reads them).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev qt6-base-private-dev libqt6opengl6-dev libxkbcommon-dev qt6-translations-l10n qt6-charts-dev qt6-multimedia-dev qt6-svg-dev qcoro-qt6-dev
    libglib2.0-dev libfontconfig-dev libqrencode-dev libicu-dev libssl-dev libbenchmark-dev libzbar-dev libxcb1-dev
    dbus-daemon gnome-keyring libsecret-tools iproute2
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    xvfb trayer openbox xcompmgr xdotool x11-utils imagemagick at-spi2-core python3-gi gir1.2-atspi-2.0 desktop-file-utils
    fonts-dejavu-core fonts-material-design-icons-iconfont
)
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
