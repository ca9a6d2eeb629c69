vg_add_bench(bench_lang bench_lang.cpp)
