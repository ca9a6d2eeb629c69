// Drawing-surface hot paths: the canvas repaint enlarges the 32 x 32
// picture with a plain copy; the halftone shrink and the flood fill are
// the other per-interaction costs.

#include "platform/gdi/surface.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;
using namespace platform::gdi;

// A side x side picture whose colour depends on each pixel's position, so the copies and stretches
// move varied values rather than one flat colour.
Surface picture(int side)
{
    Surface s(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            setPixel(s, x, y, rgb(x * 7, y * 5, (x ^ y) * 3));
    return s;
}

// Enlarges the 32 x 32 picture onto a side x side canvas without setting a stretch mode, as the
// canvas repaint does.
void BM_StretchEnlargeCopy(benchmark::State &state)
{
    const int side = int(state.range(0));
    const Surface src = picture(32);
    Surface canvas(side, side);
    for (auto _ : state) {
        stretchBlt(canvas, 0, 0, side, side, src, 0, 0, 32, 32, SRCCOPY);
        benchmark::DoNotOptimize(canvas.bits());
    }
    // Items count destination pixels, so the report reads as pixels per second and the sides can
    // be compared.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_StretchEnlargeCopy)->Arg(416)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_StretchEnlargeHalftone(benchmark::State &state)
{
    const int side = int(state.range(0));
    const Surface src = picture(32);
    Surface dst(side, side);
    // Halftone is set on the destination, so this measures the same enlargement as above at the
    // halftone cost.
    dst.stretchMode = StretchMode::Halftone;
    for (auto _ : state) {
        stretchBlt(dst, 0, 0, side, side, src, 0, 0, 32, 32, SRCCOPY);
        benchmark::DoNotOptimize(dst.bits());
    }
}
BENCHMARK(BM_StretchEnlargeHalftone)->Arg(96)->Arg(416)->Unit(benchmark::kMicrosecond);

void BM_StretchShrinkHalftone(benchmark::State &state)
{
    const int side = int(state.range(0));
    // Here the large surface is the source and the destination stays 32 x 32, so each call reads
    // side x side pixels.
    const Surface src = picture(side);
    Surface dst(32, 32);
    dst.stretchMode = StretchMode::Halftone;
    for (auto _ : state) {
        stretchBlt(dst, 0, 0, 32, 32, src, 0, 0, side, side, SRCCOPY);
        benchmark::DoNotOptimize(dst.bits());
    }
}
BENCHMARK(BM_StretchShrinkHalftone)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

// A same-size copy with no stretch, the baseline for the stretches.
void BM_BitBltCopy(benchmark::State &state)
{
    const Surface src = picture(32);
    Surface dst(32, 32);
    for (auto _ : state) {
        bitBlt(dst, 0, 0, 32, 32, src, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(dst.bits());
    }
}
BENCHMARK(BM_BitBltCopy);

void BM_FloodFill(benchmark::State &state)
{
    const int side = int(state.range(0));
    Surface s(side, side);
    Colour colours[2] = {rgb(255, 0, 0), rgb(0, 0, 255)};
    int i = 0;
    for (auto _ : state) {
        // The brush switches between red and blue at each iteration, so no fill starts on a
        // surface already in the brush's colour.
        s.brush = Brush::solid(colours[i++ & 1]);
        // The seed is the surface's centre.
        floodFill(s, side / 2, side / 2);
        benchmark::DoNotOptimize(s.bits());
    }
    // Items count every pixel of the surface per fill.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_FloodFill)->Arg(32)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
