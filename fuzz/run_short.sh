#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) into the given folder and runs each on its seed corpus for the
# given number of seconds: the icon reader, the icon groups of a PE file,
# and the walk that draws the extraction grid of any file (seeded with the
# PE test fixtures). Usage: run_short.sh BUILD_DIR [SECONDS]
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?build folder}"
seconds="${2:-20}"
mkdir -p "$out"
cxx="${CLANGXX:-clang++}"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$top" $(pkg-config --cflags Qt6Core Qt6Gui))
libs=($(pkg-config --libs Qt6Gui Qt6Core))
platform=("$top"/platform/colour.cpp "$top"/platform/file_io.cpp "$top"/platform/file_read.cpp "$top"/platform/shown_text.cpp
          "$top"/platform/system_error.cpp
          "$top"/platform/gdi/*.cpp "$top"/platform/pe/*.cpp)

build() {
    local name="$1"
    shift
    # Rebuild only when a source is newer than the target.
    if [ -x "$out/$name" ] && [ -z "$(find "$top/platform" "$top/core" "$top/fuzz" -name '*.cpp' -newer "$out/$name" -o -name '*.h' -newer "$out/$name" | head -1)" ]; then
        return
    fi
    "$cxx" "${flags[@]}" "$@" "${platform[@]}" "${libs[@]}" -o "$out/$name"
}

build fuzz_ico_reader "$top/fuzz/fuzz_ico_reader.cpp" "$top/core/formats/ico_reader.cpp" "$top/core/editor_state.cpp"
build fuzz_pe_icons "$top/fuzz/fuzz_pe_icons.cpp"
build fuzz_icon_grid "$top/fuzz/fuzz_icon_grid.cpp"

run() {
    local name="$1" corpus="$2"
    local work="$out/$name-corpus"
    mkdir -p "$work"
    (cd "$out" && QT_QPA_PLATFORM=offscreen "./$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work" "$corpus")
}
run fuzz_ico_reader "$top/fuzz/corpus/ico"
run fuzz_pe_icons "$top/fuzz/corpus/pe"
run fuzz_icon_grid "$top/tests/fixtures/pe"
