#!/usr/bin/env bash
# Builds the editor (installing what a fresh Debian 12 machine lacks) and starts it.
# Usage: scripts/run.sh [file]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$top/scripts/setup.sh"
vg_install_missing "${vg_packages[@]}"
build="$top/build"
vg_configure_and_build "$top" "$build" velqor-glyphsmith
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: run it under xvfb-run, or set QT_QPA_PLATFORM." >&2
fi
exec "$build/velqor-glyphsmith" "$@"
