#!/usr/bin/env bash
# Builds everything and runs every test with CTest, installing the Debian
# packages the build and the outside-reader checks need. Exits non-zero on
# any failure.
#
# With --sanitize, builds in build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the same suite there: any report fails
# its test. Leaks inside system libraries are suppressed by
# scripts/sanitize-leaks.supp, each entry with its reason.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=0
case "${1:-}" in
    --sanitize) sanitize=1 ;;
    "") ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
esac
source "$top/scripts/setup.sh"
vg_install_missing "${vg_packages[@]}" "${vg_test_packages[@]}"
vg_french_locale
build="$top/build"
if [ "$sanitize" -eq 1 ]; then
    build="$top/build-sanitize"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVG_SANITIZE=ON >/dev/null
    # The test shims are preloaded ahead of the sanitizer runtime.
    export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="suppressions=$top/scripts/sanitize-leaks.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
vg_configure_and_build "$top" "$build"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
