// The language step of a window the size of the main window (about sixty
// texts): its texts saved into the reference file, then the chosen file
// applied, as at every start.
#include "platform/lang/modtrans.h"
#include "platform/ini/settings_store.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using lang::FormTexts;
using lang::TextKind;
namespace MODTrans = lang::MODTrans;

namespace {

// Gives the window the object name and caption that FormTexts reads for the window's section and
// its Form.Caption.
QWidget *named(QWidget *w)
{
    w->setObjectName(u"frmMain"_s);
    w->setWindowTitle(u"Velqor Glyphsmith 2.4 - Création professionnelle d'icones"_s);
    return w;
}

// 1 caption, 5 submenus, 30 menu items, 12 buttons with tool tips,
// 9 labels and 4 tool-tip carriers: 60 declared controls.
class MainLike : public QMainWindow {
public:
    MainLike()
    {
        auto *central = new QWidget(this);
        setCentralWidget(central);
        int item = 0;
        for (int m = 0; m < 5; ++m) {
            QMenu *menu = menuBar()->addMenu(u"&Menu %1"_s.arg(m));
            texts.add(menu, u"mnuPop%1"_s.arg(m));
            // Six entries per menu, the fifth a separator, all under one key with the running item
            // number as index, so 30 entries share the name mnuFile.
            for (int i = 0; i < 6; ++i, ++item) {
                QAction *a = i == 4 ? menu->addSeparator() : menu->addAction(u"&Élément %1"_s.arg(item));
                texts.add(a, u"mnuFile"_s, item);
            }
        }
        for (int i = 0; i < 12; ++i) {
            auto *b = new QPushButton(u"Bouton %1"_s.arg(i), central);
            b->setToolTip(u"Info-bulle du bouton %1"_s.arg(i));
            // Each button has both a caption and a tool tip, so both texts are saved and
            // translated.
            texts.add(b, u"cmdTool"_s, i);
        }
        for (int i = 0; i < 9; ++i)
            texts.add(new QLabel(u"Étiquette %1 :"_s.arg(i), central), u"Label%1"_s.arg(i), -1,
                      TextKind::Label);
        for (int i = 0; i < 4; ++i) {
            auto *w = new QWidget(central);
            w->setToolTip(u"Zone %1"_s.arg(i));
            texts.add(w, u"picBox%1"_s.arg(i), -1, TextKind::ToolTip);
        }
    }

    // Initialised after the QMainWindow base and before the constructor body, so named() runs on a
    // built window and every add() in the body goes to this list.
    FormTexts texts{named(this)};
};

// A reference file as it grows: the sections of eleven other windows.
void writeOtherWindows(const QString &path)
{
    // Raw bytes with CRLF line ends, eleven sections of one caption and 60 keys each, so the step
    // must find and write its own section in a file of about 670 lines.
    QByteArray bytes;
    for (int w = 0; w < 11; ++w) {
        bytes += "[frmOther" + QByteArray::number(w) + "]\r\nForm.Caption=Fen\xEAtre\r\n";
        for (int k = 0; k < 60; ++k)
            bytes += "cmd" + QByteArray::number(k) + ".Caption=Texte " + QByteArray::number(k) + "\r\n";
    }
    QFile f(path);
    // If the file cannot be opened, nothing is written and the run goes on with an empty reference
    // file.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The English file: the main window's keys, translated.
void writeTranslation(const QString &path, const MainLike &w)
{
    std::optional<platform::IniFile> ini = platform::IniFile::open(path);
    ini->setValue(u"frmMain"_s, u"Form.Caption"_s, u"Icon Editor"_s);
    // Every non-empty caption and tool tip gets its key with an "EN " prefix, so applying this
    // file changes each text; empty ones get no key.
    for (const lang::TranslatableItem &item : w.texts.items()) {
        if (!item.designCaption.isEmpty())
            ini->setValue(u"frmMain"_s, item.key("Caption"), u"EN "_s + item.designCaption);
        if (!item.designToolTip.isEmpty())
            ini->setValue(u"frmMain"_s, item.key("ToolTipText"), u"EN "_s + item.designToolTip);
    }
    ini->saveTo(path);
}

void languageStep(benchmark::State &state, bool translated)
{
    // Both folders are temporary, so the step reads and writes nothing outside them and they are
    // removed at the end of the function.
    QTemporaryDir program;
    QTemporaryDir config;
    QDir(program.path()).mkdir(u"Lang"_s);
    MODTrans::SetProgramFolder(program.path());
    platform::SettingsStore::useConfigHome(config.path());
    writeOtherWindows(MODTrans::ReferenceFile());

    MainLike w;
    // Only the English case writes a language file and records it as the chosen one under
    // FILES/LNG; the French case keeps the design texts.
    if (translated) {
        const QString english = program.filePath(u"Lang/English.lng"_s);
        writeTranslation(english, w);
        platform::SettingsStore().setString(u"FILES"_s, u"LNG"_s, english);
    }
    // The timed calls then measure a start at which the section already exists.
    MODTrans::LanguageStep(w.texts); // the first start writes the section
    for (auto _ : state)
        MODTrans::LanguageStep(w.texts);
    // Reports the number of registered items alongside the time.
    state.counters["controls"] = double(w.texts.items().size());
}

void BM_LanguageStepFrench(benchmark::State &state)
{
    languageStep(state, false);
}
BENCHMARK(BM_LanguageStepFrench)->Unit(benchmark::kMicrosecond);

void BM_LanguageStepEnglish(benchmark::State &state)
{
    languageStep(state, true);
}
BENCHMARK(BM_LanguageStepEnglish)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the environment already chose a platform, so the benchmarks run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before any benchmark builds a widget.
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
