// The main window's hot paths: RePaint at several canvas sides (the preview
// copy, the stretch onto the canvas and the marquee) and the language step
// (its texts saved into the reference file, then the chosen file applied);
// and the layout rule every window runs once its texts are set.

#include "platform/lang/modtrans.h"
#include "editor/frm_main.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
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

// A dialog of 20 rows, each a label and two buttons after it, fitted anew
// with the texts of a language: 0 as designed, 1 each label a few words
// longer (room of its own), 2 each label longer than any screen holds (the
// window stops at the screen and the labels are cut).
void BM_FitToTexts(benchmark::State &state)
{
    const int kind = int(state.range(0));
    QWidget window;
    std::vector<QLabel *> labels;
    for (int row = 0; row < 20; ++row) {
        const int y = 8 + row * 24;
        labels.push_back(controls::plainLabel(&window, "Label", QStringLiteral("Texte %1 :").arg(row), {8, y, 90, 13}));
        controls::designButton(&window, "cmdA", QStringLiteral("&Oui"), {104, y - 4, 60, 21});
        controls::designButton(&window, "cmdB", QStringLiteral("&Non"), {170, y - 4, 60, 21});
    }
    window.resize(240, 8 + 20 * 24);
    const QString longer = kind == 1 ? QStringLiteral(" un peu plus long") : QString(300, u'x');
    bool translated = false;
    for (auto _ : state) {
        // Each fit starts from other texts than the last one's.
        translated = !translated;
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->setText(QStringLiteral("Texte %1 :").arg(i) + (translated && kind > 0 ? longer : QString()));
        benchmark::DoNotOptimize(controls::fitToTexts(&window));
    }
}
BENCHMARK(BM_FitToTexts)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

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
