// Encoding the picture in every format and depth, decoding our icons, the
// "Extreme!" palette method and listing the icons of PE files.
#include "core/formats/bmp_writer.h"
#include "core/formats/ico_reader.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pcx_writer.h"
#include "core/palette.h"
#include "dialogs/frm_extract.h"
#include "platform/pe/pe_icons.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <random>

namespace {

platform::gdi::Surface picture(int colours)
{
    std::mt19937 gen(7);
    std::vector<std::uint32_t> pool;
    for (int i = 0; i < colours; ++i)
        pool.push_back(0xFF000000u | (gen() & 0xFFFFFF));
    platform::gdi::Surface s(32, 32);
    for (int p = 0; p < 1024; ++p)
        s.bits()[p] = colours ? pool[gen() % pool.size()] : 0xFF000000u | (gen() & 0xFFFFFF);
    return s;
}

void EncodeIcon(benchmark::State &state)
{
    const auto pic = picture(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formats::encodeIcon(pic, int(state.range(0)), std::uint8_t(state.range(1))));
}
BENCHMARK(EncodeIcon)->Args({1, 0})->Args({4, 0})->Args({8, 0})->Args({8, 1})->Args({8, 2})->Args({24, 0});

void EncodeBitmap(benchmark::State &state)
{
    const auto pic = picture(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formats::encodeBitmap(pic, int(state.range(0))));
}
BENCHMARK(EncodeBitmap)->Arg(1)->Arg(4)->Arg(8)->Arg(24);

void EncodePCX(benchmark::State &state)
{
    const auto pic = picture(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formats::encodePCX(pic, int(state.range(0))));
}
BENCHMARK(EncodePCX)->Arg(1)->Arg(4)->Arg(8)->Arg(24);

void DecodeIcon(benchmark::State &state)
{
    const auto file = core::formats::encodeIcon(picture(0), int(state.range(0)), 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(core::formats::decodeIconFile(file));
}
BENCHMARK(DecodeIcon)->Arg(8)->Arg(24);

void QuantizeExtreme(benchmark::State &state)
{
    const auto pic = picture(int(state.range(0)));
    for (auto _ : state) {
        std::array<std::uint8_t, 1024> bits{};
        std::array<platform::gdi::RgbQuad, 256> palette{};
        core::QuantizeExtreme(bits, pic, palette);
        benchmark::DoNotOptimize(bits);
    }
}
BENCHMARK(QuantizeExtreme)->Arg(16)->Arg(256)->Arg(0);

// A PE file padded to the given size: listing reads only the headers and
// the resource directory, so the size must not matter.
void ListPeIcons(benchmark::State &state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString("lib%1.dll").arg(state.range(0)));
    if (!QFile::exists(path)) {
        QFile in(QStringLiteral(VG_BENCH_SOURCE_DIR "/tests/fixtures/pe/icons-x86_64.dll"));
        in.open(QIODevice::ReadOnly);
        QByteArray data = in.readAll();
        data.append(QByteArray(qsizetype(state.range(0)) - data.size(), '\0'));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(data);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::pe::countIconGroups(path));
}
BENCHMARK(ListPeIcons)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMicrosecond);

// Every cell of the extraction grid for the crafted libraries of the
// fixture script: 0, 1,536 groups naming one PNG of 5,600 x 5,600; 1, 40
// distinct PNGs of 1,024 x 1,024; 2, 1,536 groups sharing one group of 4,680
// entries over 3 images; 3, the same with 4,096 languages under each image;
// 4, the same group over 4,096 images; 5, 512 images of 4 MiB in a sparse
// 2 GiB file, all holes but the last. Each must stay well under a second.
// And two plain ones: 6, 40 distinct PNGs of 32 x 32 (the page cache warm,
// as at a later click); 7, one PNG of 1,024 x 1,024, which costs its decode.
void DrawCraftedLibraryGrid(benchmark::State &state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString("crafted%1.dll").arg(state.range(0)));
    if (!QFile::exists(path)) {
        const QStringList shared{"--side", "32", "--entries", "4680", "--shared-group"};
        const QStringList options[] = {
            {},
            {"--groups", "40", "--side", "1024", "--distinct"},
            shared + QStringList{"--images", "3"},
            shared + QStringList{"--images", "3", "--languages", "4096"},
            shared + QStringList{"--images", "4096"},
            {"--groups", "512", "--side", "16", "--distinct", "--sparse", "4194304", "--holes"},
            {"--groups", "40", "--side", "32", "--distinct"},
            {"--groups", "1", "--side", "1024", "--distinct"},
        };
        const QString script = QStringLiteral(VG_BENCH_SOURCE_DIR "/tests/fixtures/pe/make_png_library.py");
        QProcess::execute(QStringLiteral("python3"), QStringList{script, path} + options[state.range(0)]);
    }
    for (auto _ : state) {
        platform::pe::IconSet icons(path, dialogs::frmExtract::kGridPixelBudget);
        const int n = std::min(icons.count(), dialogs::frmExtract::kMaxGridIcons);
        for (int i = 0; i < n; ++i) {
            platform::gdi::Surface cell(32, 32);
            benchmark::DoNotOptimize(icons.draw(i, cell));
        }
    }
}
BENCHMARK(DrawCraftedLibraryGrid)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
