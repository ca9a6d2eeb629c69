/*
 * Maps a window name used by the tests to a routine that builds, prepares and shows that window
 * over a given main window. It returns the window, or null when the name is unknown or a setup
 * step fails. Most dialogs are created with new, passed to the caller's unique_ptr through show()
 * and shown; the save dialog is a shared instance and is not passed. Some windows are given files
 * to read in the home folder first (notes.txt, red.bmp), and the print dialog writes a PDF there.
 */
#pragma once
// The program's windows opened as the program opens them, over its main
// window, for the window tests.

#include "../dialogs/modal_helpers.h"
#include "../support/list_click.h"
#include "app/frm_splash.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_ani.h"
#include "dialogs/frm_extract.h"
#include "dialogs/frm_import.h"
#include "dialogs/frm_print.h"
#include "dialogs/frm_save.h"
#include "editor/frm_main.h"
#include "effects/frm_duotone.h"
#include "effects/frm_earthquake.h"
#include "effects/frm_resample.h"
#include "effects/frm_text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <memory>

namespace testsupport {

// Opens, by name, the windows of the program, given the files they read in
// the folder `home`.
class ProgramWindows {
public:
    explicit ProgramWindows(const QDir &home)
        : m_home(home)
    {
    }

    // Runs on the import dialog before it is activated.
    std::function<void(QWidget *)> beforeActivation;

    // Opens a window the way the program does, over the main window `main`:
    // the dialogs are owned by `owned`, and last no longer than this.
    QWidget *open(editor::frmMain &main, const QString &name, std::unique_ptr<QWidget> &owned)
    {
        if (name == "main window")
            return &main;
        if (name.startsWith("save ")) {
            // Any other name beginning "save " falls to PCX: "save cursor" gives Cursor, "save
            // png" gives PCX.
            const dialogs::SaveKind kind = name == "save icon"     ? dialogs::SaveKind::Icon
                                           : name == "save cursor" ? dialogs::SaveKind::Cursor
                                           : name == "save bitmap" ? dialogs::SaveKind::Bitmap
                                                                   : dialogs::SaveKind::PCX;
            // The shared instance is never put in `owned`, so resetting `owned` leaves it alive.
            dialogs::frmSave &dlg = dialogs::frmSave::instance(main, &main);
            dlg.prepare(kind);
            // The fourth entry is chosen whatever the kind.
            dlg.cmbSaveAs->setCurrentIndex(3);
            dlg.show();
            return &dlg;
        }
        if (name == "extraction")
            return show(owned, new dialogs::frmExtract(main, &main));
        if (name == "extraction, second page") {
            // A file chosen with a press on its row, then "&Suivant".
            QFile chosen(m_home.filePath("notes.txt"));
            // An empty file is enough to give the list a row; if it cannot be made, the page is
            // never reached.
            if (!chosen.open(QIODevice::WriteOnly))
                return nullptr;
            chosen.close();
            auto *dlg = new dialogs::frmExtract(main, &main);
            show(owned, dlg);
            // A non-empty answer from setPath counts as failure, as do a window never exposed and
            // a missing row.
            if (!QTest::qWaitForWindowExposed(dlg) || !dlg->fleFile->setPath(m_home.path()).isEmpty()
                || !testsupport::clickRow(*dlg->fleFile, "notes.txt"))
                return nullptr;
            QTest::mouseClick(dlg->ButtonPlus1, Qt::LeftButton);
            // The second page counts as reached only when FramePlus3 shows after the click.
            return dlg->FramePlus3->isVisible() ? dlg : nullptr;
        }
        if (name == "import") {
            QImage red(40, 40, QImage::Format_RGB32);
            red.fill(qRgb(255, 0, 0));
            const QString file = m_home.filePath("red.bmp");
            red.save(file);
            auto *dlg = new dialogs::frmImport(main, &main);
            // Handed over before the file dialog, so every early return below still frees the
            // dialog.
            owned.reset(dlg);
            dlg->Form_Load();
            // The script is armed before cmdSelect_Click so that the file dialog it opens is
            // answered with the bitmap; if that dialog never came, done() is false.
            testing_modal::ModalScript script;
            script.fileDialog(file);
            dlg->cmdSelect_Click();
            if (!script.done())
                return nullptr;
            // The hook sees the dialog with its file chosen but not yet shown or activated.
            if (beforeActivation)
                beforeActivation(dlg);
            dlg->show();
            dlg->Form_Activate();
            dlg->txtWidth->setText("32");
            dlg->txtHeight->setText("32");
            return dlg;
        }
        if (name == "animated cursor") {
            return show(owned, new dialogs::frmAni(main, &main));
        }
        if (name == "print") {
            // A new printer per print window replaces any earlier one; it is kept here because the
            // dialog receives only a raw pointer to it.
            m_printer = std::make_unique<QPrinter>();
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_home.filePath("out.pdf"));
            auto *dlg = new dialogs::frmPrint(&main, m_printer.get());
            dlg->Form_Load();
            return show(owned, dlg);
        }
        if (name == "text") {
            auto *dlg = new effects::frmText(main, &main);
            dlg->Form_Load();
            return show(owned, dlg);
        }
        if (name == "row shear" || name == "colour filter") {
            // Both effects share EffectDialog, so one path loads and shows either.
            effects::EffectDialog *dlg = nullptr;
            if (name == "row shear")
                dlg = new effects::frmEarthQuake(main, &main);
            else
                dlg = new effects::frmDuoTone(main, &main);
            dlg->Form_Load();
            return show(owned, dlg);
        }
        if (name == "resample and move") {
            auto *dlg = new effects::frmResample(main, &main);
            dlg->Form_Load();
            return show(owned, dlg);
        }
        if (name == "about") {
            auto *dlg = new dialogs::frmAbout(&main);
            dlg->Form_Load();
            return show(owned, dlg);
        }
        if (name == "splash") {
            auto *splash = new app::FrmSplash(main);
            splash->Form_Load();
            return show(owned, splash);
        }
        // An unknown name gives null and leaves `owned` untouched.
        return nullptr;
    }
    static QWidget *show(std::unique_ptr<QWidget> &owned, QWidget *w)
    {
        // Resetting destroys any window `owned` held before, so one holder keeps one window at a
        // time.
        owned.reset(w);
        w->show();
        return w;
    }


private:
    QDir m_home;
    // Outlives the print dialog that points at it, unless a later "print" replaces it first.
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace testsupport
