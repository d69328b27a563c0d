#!/usr/bin/env bash
# Installs the Debian packages that are missing from the given list (apt-get, through sudo when not
# root). Usage: scripts/install-deps.sh run|test
set -euo pipefail

# jackd2 and its development package come before librtaudio-dev: asked for alone, librtaudio-dev
# pulls libjack-dev, which conflicts with jackd2.
build_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libxkbcommon-dev libx11-dev jackd2 libjack-jackd2-dev librtaudio-dev
    librtmidi-dev libsmf-dev libsleef-dev fonts-noto-cjk hicolor-icon-theme dpkg-dev file)
test_packages=(clang libclang-rt-14-dev locales xvfb xdotool x11-utils pulseaudio pulseaudio-utils sox
    desktop-file-utils appstream groff-base)

case "${1:-}" in
run) wanted=("${build_packages[@]}") ;;
test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
