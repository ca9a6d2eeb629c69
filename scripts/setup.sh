#!/usr/bin/env bash
# Installs the Debian 12 packages the build (and, with --test, the tests) need.
# Sourced by run.sh and test.sh.
set -euo pipefail

vg_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
             qt6-translations-l10n libgtest-dev libbenchmark-dev)
# openbox frames the windows of the tests run under Xvfb that need a frame.
vg_test_packages=(xvfb xauth openbox icoutils netpbm imagemagick python3-pil fonts-dejavu-core
                  python3-gi gir1.2-gdkpixbuf-2.0 libgdk-pixbuf2.0-bin clang libclang-rt-14-dev locales)

vg_install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Number parsing is tested under a French C locale too.
vg_french_locale() {
    locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$' && return 0
    if [ "$(id -u)" -eq 0 ]; then
        localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 || echo "Could not make the fr_FR.UTF-8 locale" >&2
    else
        echo "No fr_FR.UTF-8 locale: the French-locale test rows only check Qt's side." >&2
    fi
}

# vg_configure_and_build TOP BUILD [TARGET]: everything, or the one target.
vg_configure_and_build() {
    local top="$1" build="$2" target="${3:-all}"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target "$target"
}
