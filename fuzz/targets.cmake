# The fuzz targets need clang's libFuzzer, so they are built by
# fuzz/run_short.sh rather than by this (g++) build; the test suite runs
# that script (tests/core/formats.cmake).
