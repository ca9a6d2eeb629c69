vg_add_bench(bench_formats bench_formats.cpp)
target_compile_definitions(bench_formats PRIVATE VG_BENCH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
