vg_add_bench(bench_repaint bench_repaint.cpp)
