#!/usr/bin/env bash
# Builds everything and runs every test with CTest, installing the Debian
# packages the build and the outside-reader checks need. Exits non-zero on
# any failure.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$top/scripts/setup.sh"
vg_install_missing "${vg_packages[@]}" "${vg_test_packages[@]}"
vg_french_locale
build="$top/build"
vg_configure_and_build "$top" "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
