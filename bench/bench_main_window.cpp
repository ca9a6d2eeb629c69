// The main window's hot paths: RePaint at several canvas sides (the preview
// copy, the stretch onto the canvas and the marquee) and the language step
// (its texts saved into the reference file, then the chosen file applied).

#include "platform/lang/modtrans.h"
#include "editor/frm_main.h"
#include "platform/ini/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_RePaint(benchmark::State &state)
{
    const int side = int(state.range(0));
    editor::frmMain w;
    w.Form_Load();
    w.picIcon->setGeometry(64, 25, side, side);
    auto &s = core::state();
    s.HasSel = true;
    s.SelX1 = 3;
    s.SelY1 = 4;
    s.SelX2 = 20;
    s.SelY2 = 30;
    for (auto _ : state) {
        w.RePaint();
        benchmark::DoNotOptimize(w.picIcon->surface().bits());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_RePaint)->Arg(416)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_LanguageStep(benchmark::State &state)
{
    QTemporaryDir program, config;
    QDir(program.path()).mkdir("Lang");
    lang::MODTrans::SetProgramFolder(program.path());
    platform::SettingsStore::useConfigHome(config.path());
    editor::frmMain w;
    w.Form_Load();
    for (auto _ : state)
        lang::MODTrans::LanguageStep(*w.formTexts());
    lang::MODTrans::SetProgramFolder({});
}
BENCHMARK(BM_LanguageStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
