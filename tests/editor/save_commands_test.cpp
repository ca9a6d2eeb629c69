// The save commands and the save-changes prompt, driven through the real
// dialogs: what each command writes, what outside readers make of it, and
// what a cancelled or failed save leaves behind.

#include "editor/save_commands.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "core/formats/bmp_writer.h"
#include "core/formats/ico_reader.h"
#include "core/formats/ico_writer.h"
#include "core/formats/pcx_writer.h"
#include "editor/frm_main.h"
#include "platform/file_io.h"
#include "platform/system_error.h"
#include "platform/ini/settings_store.h"
#include "tests/core/test_pictures.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/outside_tools.h"

#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <unistd.h>

using editor::frmMain;
using editor::SaveResult;
using testing_modal::ModalScript;

namespace {

// The four save commands the data-driven tests choose between; the Q_DECLARE_METATYPE further down
// lets QTest carry a Command in a data column.
enum class Command { Icon, Cursor, Bitmap, PCX };

// The save-changes question as the prompt test expects it, compared word for word with the text
// the message box receives.
const QString kQuestion = QString::fromUtf8("Voulez vous enregistrer les modifications apportées à ce fichier ?");

// White (transparent), black, near-white (opaque) and colours.
platform::gdi::Surface testPicture()
{
    using platform::rgb;
    // The letters name colours through the table that follows. Both pure white and
    // rgb(254,255,255) appear, so the icon tests can check that only the exact white becomes
    // transparent.
    return testpics::fromArt({"WWKKNNrrggbbyyccmm..WWKK", "KWNKrgbycm.oKWNK", "rrrrggggbbbbKKKKNNNN", "ooooo.....WWWWW"},
                             {{'W', platform::kWhite}, {'K', platform::kBlack}, {'N', rgb(254, 255, 255)},
                              {'r', rgb(255, 0, 0)}, {'g', rgb(0, 200, 0)}, {'b', rgb(0, 0, 180)},
                              {'y', rgb(250, 240, 10)}, {'c', rgb(20, 230, 230)}, {'m', rgb(170, 0, 170)},
                              {'.', rgb(120, 90, 60)}, {'o', rgb(255, 140, 0)}});
}

// Gives the whole file, or an empty array when it cannot be opened, so a missing output compares
// unequal to any non-empty expected bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies an encoder's byte vector into a QByteArray, so it compares directly with what readAll
// returns.
QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

using testing_tools::haveTool;
using testing_tools::runTool;
using testing_tools::ToolRun;

} // namespace

// Registers Command with Qt's meta-type system; QTest::addColumn<Command> and QFETCH need this.
Q_DECLARE_METATYPE(Command)

class SaveCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Settings go to a private config folder, and the program folder is a temporary one with a
    // Lang subfolder. Each run therefore reads and writes only inside m_home, which lasts for the
    // whole test case.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    void init()
    {
        // Deletes any options dialog left loaded by the previous test and flushes pending deferred
        // deletions. firstSaveOfTheRun relies on this, since it requires that no frmSave is
        // loaded.
        delete dialogs::frmSave::loaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each test gets a fresh, shown main window. The picture is set after Form_Load, so the
        // known test picture is what every save encodes, whatever Form_Load left there.
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        core::state().Document.hDC = testPicture();
        QVERIFY(m_files.isValid());
    }
    void cleanup()
    {
        // core::state() is shared across tests and outlives the window, so the flag is cleared
        // here rather than left for the next test.
        core::state().Document.Modified = false;
        m_window.reset();
    }

    // Each row sets the flag and whether a current file exists, scripts the answers, and states
    // what QuerySaveChanges returns (0 or 255) and whether the flag stays set. For example, in
    // "Yes, options cancelled" there is a current file, so no file dialog appears; the options are
    // cancelled, and the result is 255 with the flag still set.
    void prompt_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<int>("answer");     // the question's button, 0 for none shown
        QTest::addColumn<QString>("saveAs"); // "-" no file dialog, "" cancelled
        QTest::addColumn<int>("options");    // -1 not shown, 0 cancelled, 1 OK
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("stillModified");
        QTest::newRow("not modified: no box") << false << false << 0 << "-" << -1 << 0 << false;
        QTest::newRow("No") << true << false << int(QMessageBox::No) << "-" << -1 << 0 << true;
        QTest::newRow("Cancel") << true << false << int(QMessageBox::Cancel) << "-" << -1 << 255 << true;
        QTest::newRow("Yes, dialog cancelled") << true << false << int(QMessageBox::Yes) << "" << -1 << 255 << true;
        QTest::newRow("Yes, options cancelled") << true << true << int(QMessageBox::Yes) << "-" << 0 << 255 << true;
        QTest::newRow("Yes, current file saved") << true << true << int(QMessageBox::Yes) << "-" << 1 << 0 << false;
        QTest::newRow("Yes, new file saved") << true << false << int(QMessageBox::Yes) << "new.ico" << 1 << 0 << false;
    }
    void prompt()
    {
        QFETCH(bool, modified);
        QFETCH(bool, hasFile);
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(int, options);
        QFETCH(int, result);
        QFETCH(bool, stillModified);
        auto &s = core::state();
        const QString current = m_files.filePath("current.ico");
        // Keeps the "-" and "" markers as they are and turns a real name into a path inside
        // m_files. Both files are removed first, so their existence afterwards shows this call
        // wrote them.
        const QString chosen = saveAs.isEmpty() || saveAs == "-" ? saveAs : m_files.filePath(saveAs);
        QFile::remove(current);
        if (!chosen.isEmpty() && chosen != "-")
            QFile::remove(chosen);
        s.Document.Modified = modified;
        s.Document.FileName = hasFile ? current : QString();

        ModalScript script;
        QString question;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString dialogTitle;
        QStringList dialogFilters;
        QString boxTitle;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        // A box is scripted even for rows with no answer, using Cancel. When no box is shown, that
        // entry stays unused and pending() reports 1.
        script.messageBox(QMessageBox::StandardButton(answer ? answer : QMessageBox::Cancel), &question, &icon,
                          &boxTitle, &defaultButton);
        if (saveAs != "-")
            script.fileDialog(chosen, &dialogTitle, nullptr, &dialogFilters);
        if (options >= 0)
            script.saveOptions(-1, -1, options == 1);
        QCOMPARE(int(m_window->QuerySaveChanges()), result);
        // Rows without a question script nothing else, so the single unused message-box entry is
        // all that may remain.
        if (!answer) {
            QCOMPARE(script.pending(), 1); // no question asked
            return;
        }
        // done() is checked before the captured values are, because those values are filled in
        // only by dialogs that were actually shown.
        QVERIFY2(script.done(), "a dialog was not shown");
        QCOMPARE(question, kQuestion);
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(boxTitle, QString("Velqor Glyphsmith"));
        QCOMPARE(defaultButton, QMessageBox::Yes);
        // Only a completed save clears the flag; every cancel path in the rows leaves it set.
        QCOMPARE(s.Document.Modified, stillModified);
        if (saveAs != "-") {
            QCOMPARE(dialogTitle, QString("Save Icon ..."));
            QCOMPARE(dialogFilters.size(), 1);
            QVERIFY2(dialogFilters[0].startsWith("Ico File (*.ico) ("), qPrintable(dialogFilters[0]));
        }
        // Only rows whose options were confirmed write. The file goes to the current name when
        // there is one, otherwise to the chosen name. That name also becomes the first
        // recent-files entry and starts the window title.
        if (result == 0 && options == 1) {
            const QString written = hasFile ? current : chosen;
            QCOMPARE(s.Document.FileName, written);
            QVERIFY(QFileInfo::exists(written));
            QVERIFY(m_window->windowTitle().startsWith(written + " - "));
            if (!hasFile)
                QCOMPARE(s.RecentFiles[1], chosen);
        } else {
            // On every other path the current file must stay absent, since it was removed before
            // the call.
            QVERIFY(!QFileInfo::exists(current));
        }
    }

    // Builds one row per command and depth. Only for icons and cursors at 8 bits is the row
    // tripled, once per palette method. That gives 16 rows plus 4 extra, 20 in all, with names
    // like "ico 8 High"; rows without a method end in an empty name.
    void writes_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("depthIndex");
        QTest::addColumn<int>("method");
        const char *depths[] = {"1", "4", "8", "24"};
        const char *methods[] = {"None", "High", "Extreme"};
        for (Command c : {Command::Icon, Command::Cursor, Command::Bitmap, Command::PCX}) {
            const char *name = c == Command::Icon ? "ico" : c == Command::Cursor ? "cur" : c == Command::Bitmap ? "bmp" : "pcx";
            for (int d = 0; d < 4; ++d) {
                const bool paletted = (c == Command::Icon || c == Command::Cursor) && d == 2;
                for (int m = 0; m < (paletted ? 3 : 1); ++m)
                    QTest::addRow("%s %s %s", name, depths[d], paletted ? methods[m] : "") << c << d << m;
            }
        }
    }
    // Runs one command with the row's depth and method. The written file must equal, byte for
    // byte, what the core encoders make of the same picture; the file is then handed to outside
    // readers.
    void writes()
    {
        QFETCH(Command, command);
        QFETCH(int, depthIndex);
        QFETCH(int, method);
        static const int kDepth[] = {1, 4, 8, 24};
        const int depth = kDepth[depthIndex];
        auto &s = core::state();
        // Sets a name and flag that the exports must not touch; only the icon save, which goes
        // through the file menu, is expected to replace them.
        s.Document.FileName = "/somewhere/else.ico";
        s.Document.Modified = true;
        const char *ext = command == Command::Icon ? "ico" : command == Command::Cursor ? "cur"
                        : command == Command::Bitmap ? "bmp" : "pcx";
        // The name carries depth, method index and extension, e.g. "out 8 2.ico" for an Extreme
        // 8-bit icon, so every row writes its own file.
        const QString path = m_files.filePath(QString("out %1 %2.%3").arg(depth).arg(method).arg(ext));

        ModalScript script;
        // The icon goes the user's way, through "Enregistrer sous..".
        if (command == Command::Icon)
            script.fileDialog(path);
        // Depth and method are given as list indices, and the hotspot boxes get "5" and "7", the
        // same values the expected cursor bytes are built with.
        script.saveOptions(depthIndex, method, true, "5", "7");
        SaveResult r = SaveResult::Failed;
        QByteArray expected;
        switch (command) {
        case Command::Icon:
            m_window->mnuFile[3]->trigger();
            // Triggering the menu item returns nothing, so success is judged by the file appearing
            // at the scripted path.
            r = QFileInfo::exists(path) ? SaveResult::Written : SaveResult::Failed;
            expected = bytes(core::formats::encodeIcon(s.Document.hDC, depth, std::uint8_t(method)));
            break;
        case Command::Cursor:
            r = editor::SaveCursor(m_window.get(), path);
            // A cursor is expected to be the icon encoding converted with the hotspot given to the
            // options dialog.
            expected = bytes(core::formats::iconToCursor(
                core::formats::encodeIcon(s.Document.hDC, depth, std::uint8_t(method)), 5, 7));
            break;
        case Command::Bitmap:
            r = editor::SaveBitmap(m_window.get(), path);
            expected = bytes(core::formats::encodeBitmap(s.Document.hDC, depth));
            break;
        case Command::PCX:
            r = editor::SavePCX(m_window.get(), path);
            expected = bytes(core::formats::encodePCX(s.Document.hDC, depth));
            break;
        }
        QVERIFY(script.done());
        QCOMPARE(r, SaveResult::Written);
        QVERIFY(!expected.isEmpty());
        const QByteArray written = readAll(path);
        QCOMPARE(written, expected);
        // Only the icon becomes the current file.
        QCOMPARE(s.Document.FileName, command == Command::Icon ? path : QString("/somewhere/else.ico"));
        // Only the icon save marks the document as saved; the other commands leave the flag set.
        QCOMPARE(s.Document.Modified, command != Command::Icon);

        // Following the ICO/CUR layout, the cursor may differ from the icon encoding only in bytes
        // 2–3 (the directory's type field) and bytes 10–13 (the first entry's two fields that a
        // cursor uses for its hotspot). Every other byte, pixels included, must match.
        if (command == Command::Cursor) {
            const QByteArray icon = bytes(core::formats::encodeIcon(s.Document.hDC, depth, std::uint8_t(method)));
            QCOMPARE(written.size(), icon.size());
            for (int i = 0; i < icon.size(); ++i) {
                if (written[i] != icon[i])
                    QVERIFY2(i == 2 || i == 3 || (i >= 10 && i <= 13), qPrintable(QString("byte %1").arg(i)));
            }
        }
        checkWithOutsideReaders(command, depth, method, path);
    }

    // The first save of a run, whatever the command: 4 bits, the palette
    // list showing "Extreme!" but disabled, both hotspot boxes "0", and OK
    // writes just that.
    void firstSaveOfTheRun_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("icon") << Command::Icon << "Save Icon";
        QTest::newRow("cursor") << Command::Cursor << "Save Cursor";
        QTest::newRow("bitmap") << Command::Bitmap << "Save Bitmap";
        QTest::newRow("pcx") << Command::PCX << "Save PCX";
    }
    // This test relies on init having deleted the options dialog. The callback records what the
    // dialog shows before OK; depth and method are passed as -1, so the dialog's own selections
    // are the ones saved.
    void firstSaveOfTheRun()
    {
        QFETCH(Command, command);
        QFETCH(QString, caption);
        QVERIFY(!dialogs::frmSave::loaded());
        const auto &pic = core::state().Document.hDC;
        const QString path = m_files.filePath("first");
        ModalScript script;
        QString shownCaption, depth, method, hotX, hotY;
        bool methodEnabled = true, hotspotShown = false;
        script.saveOptions(-1, -1, true, {}, {}, [&](dialogs::frmSave &dlg) {
            shownCaption = dlg.windowTitle();
            depth = dlg.cmbSaveAs->currentText();
            method = dlg.cmbOptimize->currentText();
            methodEnabled = dlg.cmbOptimize->isEnabled();
            hotspotShown = !dlg.Frame2->isHidden();
            hotX = dlg.txtHotX->text();
            hotY = dlg.txtHotY->text();
        });
        QByteArray expected;
        SaveResult r = SaveResult::Failed;
        switch (command) {
        case Command::Icon:
            r = editor::SaveIcon(m_window.get(), path);
            // The expected bytes use method 0: at 4 bits, the "Extreme!" shown in the disabled
            // list has no effect on the output.
            expected = bytes(core::formats::encodeIcon(pic, 4, 0));
            break;
        case Command::Cursor:
            r = editor::SaveCursor(m_window.get(), path);
            expected = bytes(core::formats::iconToCursor(core::formats::encodeIcon(pic, 4, 0), 0, 0));
            break;
        case Command::Bitmap:
            r = editor::SaveBitmap(m_window.get(), path);
            expected = bytes(core::formats::encodeBitmap(pic, 4));
            break;
        case Command::PCX:
            r = editor::SavePCX(m_window.get(), path);
            expected = bytes(core::formats::encodePCX(pic, 4));
            break;
        }
        QVERIFY(script.done());
        QCOMPARE(r, SaveResult::Written);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(depth, QString("16 colors (4bit)"));
        QCOMPARE(method, QString("Extreme!"));
        QVERIFY(!methodEnabled);
        // The hotspot frame may be visible only for the cursor command.
        QCOMPARE(hotspotShown, command == Command::Cursor);
        QCOMPARE(hotX, QString("0"));
        QCOMPARE(hotY, QString("0"));
        QCOMPARE(readAll(path), expected);
    }

    void exportsLeaveTheDocumentAlone()
    {
        // Cancelling the options writes nothing, whatever the command.
        auto &s = core::state();
        // The flag is set beforehand, so the check at the end shows that cancelling does not clear
        // it.
        s.Document.Modified = true;
        const QString path = m_files.filePath("cancelled.bmp");
        ModalScript script;
        script.saveOptions(-1, -1, false);
        QCOMPARE(editor::SaveBitmap(m_window.get(), path), SaveResult::Cancelled);
        // After a cancelled options dialog, the shared SaveOption holds 255.
        QCOMPARE(s.SaveOption, std::uint8_t(255));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(s.Document.Modified);
    }

    // Each row names a way to make the write fail and the errno whose system text the message must
    // carry: a missing folder gives ENOENT, a path through a plain file gives ENOTDIR, and a
    // folder without write permission gives EACCES.
    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("reason"); // the errno value the message gives
        QTest::newRow("missing folder") << "missing" << ENOENT;
        QTest::newRow("folder is a file") << "file" << ENOTDIR;
        QTest::newRow("read-only folder") << "readonly" << EACCES;
    }
    void failedSaveKeepsEverything()
    {
        QFETCH(QString, how);
        QFETCH(int, reason);
        QTemporaryDir dir;
        QString target;
        QByteArray oldBytes;
        if (how == "missing") {
            target = dir.filePath("no such folder/a.ico");
        } else if (how == "file") {
            QFile plain(dir.filePath("plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            target = dir.filePath("plain/a.ico");
        } else {
            // Root ignores permission bits, so the read-only case would not fail and is skipped.
            if (::geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(QDir(dir.path()).mkdir("ro"));
            target = dir.filePath("ro/a.ico");
            // A file is written before the folder loses its write permission, so the test can
            // check that a failed save leaves the old bytes in place.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            oldBytes = "old icon bytes";
            old.write(oldBytes);
            old.close();
            // Leaves the owner only read and search rights on the folder, so nothing in it can be
            // created.
            QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        auto &s = core::state();
        s.Document.FileName = target;
        s.Document.Modified = true;
        s.RecentFiles[1] = "first";
        // The caption is recorded beforehand, so the test can show that a failed save does not
        // retitle the window.
        const QString caption = m_window->windowTitle();

        ModalScript script;
        QString error;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The script answers in order: Yes to the question, OK on the options, then OK on the
        // error message, whose text and icon are captured.
        script.messageBox(QMessageBox::Yes);
        script.saveOptions(-1, -1, true);
        script.messageBox(QMessageBox::Ok, &error, &icon);
        // A failed write returns 255, as a cancelled save does in the prompt rows.
        QCOMPARE(int(m_window->QuerySaveChanges()), 255);
        QVERIFY(script.done());
        QCOMPARE(icon, QMessageBox::Critical);
        // The message names the file and the system's reason.
        QCOMPARE(error, QString::fromUtf8("Impossible d'enregistrer le fichier « %1 » :\n%2")
                            .arg(target, platform::systemErrorText(reason)));
        QCOMPARE(s.Document.FileName, target);
        QVERIFY(s.Document.Modified);
        QCOMPARE(s.RecentFiles[1], QString("first"));
        QCOMPARE(m_window->windowTitle(), caption);
        if (how == "readonly") {
            QCOMPARE(readAll(target), oldBytes);
            // Write permission is given back, so QTemporaryDir can remove the folder and its file
            // when dir goes out of scope.
            QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

private:
    // What a reader that understands the file must see: the picture reduced
    // to the depth (8-bit "High" and "Extreme!" keep this picture's few
    // colours exactly); in an icon or cursor pure white is transparent,
    // while near-white stays an opaque colour.
    static QImage expectedPicture(Command command, int depth, int method)
    {
        // Icons and cursors turn pure white transparent; bitmaps and PCX keep every pixel opaque.
        const bool icon = command == Command::Icon || command == Command::Cursor;
        // Exact means no reduction is needed: 24 bits, or an 8-bit icon or cursor with method 1 or
        // 2. Every other case, such as a 4-bit bitmap or an 8-bit icon with method 0, maps each
        // colour to the nearest entry of the system palette for that depth.
        const bool exact = depth == 24 || (icon && depth == 8 && method != 0);
        const auto &pic = core::state().Document.hDC;
        // Fixed at 32×32, the size that differs also demands of every reader.
        QImage out(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const platform::Colour c = platform::gdi::getPixel(pic, x, y);
                if (icon && c == platform::kWhite) {
                    out.setPixel(x, y, qRgba(0, 0, 0, 0));
                    continue;
                }
                platform::Colour shown = c;
                if (!exact) {
                    const auto e = platform::gdi::systemPalette(depth)[platform::gdi::nearestSystemIndex(c, depth)];
                    shown = platform::rgb(e.red, e.green, e.blue);
                }
                // The alpha byte is forced to 0xFF, so the expected pixel is opaque whatever
                // toQRgb puts there.
                out.setPixel(x, y, platform::toQRgb(shown) | 0xFF000000u);
            }
        }
        return out;
    }

    // "" when `got` shows exactly the expected pixels (colour of transparent
    // pixels aside), else where it first differs. A reader that ignores the
    // mask shows a transparent pixel as the colour image has it: black.
    enum class Mask { Read, Ignored };
    static QString differs(const QImage &got, const QImage &expected, const char *who, Mask mask = Mask::Read)
    {
        // A wrong size is reported before any pixel is compared; a null image from a reader that
        // failed ends up here as 0x0.
        if (got.size() != QSize(32, 32))
            return QString("%1: size %2x%3").arg(who).arg(got.width()).arg(got.height());
        // Converting first lets indexed, RGB and RGBA results from different readers be compared
        // as ARGB32 values.
        const QImage argb = got.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb g = argb.pixel(x, y);
                const QRgb e = expected.pixel(x, y);
                // A transparent expected pixel accepts any pixel with alpha 0, and, with
                // Mask::Ignored, also opaque black. An opaque expected pixel must match exactly,
                // alpha included.
                const bool same = qAlpha(e) == 0 ? qAlpha(g) == 0 || (mask == Mask::Ignored && g == 0xFF000000u)
                                                 : g == e;
                if (!same)
                    return QString("%1: pixel %2,%3 is %4, expected %5")
                        .arg(who).arg(x).arg(y).arg(g, 8, 16, QChar('0')).arg(e, 8, 16, QChar('0'));
            }
        }
        return {};
    }

    // Pillow's RGBA of any picture file it reads.
    static QImage readWithPillow(const QString &path)
    {
        // The script writes width and height as one byte each, then the raw RGBA rows. For a 32×32
        // picture the output is 2 + 4·32·32 = 4098 bytes.
        const ToolRun pil = runTool("/usr/bin/python3", {"-c",
            "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGBA')\n"
            "sys.stdout.buffer.write(bytes(im.size[0:1]) + bytes(im.size[1:2]) + im.tobytes())", path});
        // If Python or Pillow fails, the exit code is non-zero and the result is a null image,
        // which differs reports as size 0x0.
        if (pil.exitCode != 0 || pil.out.size() < 2)
            return {};
        const int w = std::uint8_t(pil.out[0]), h = std::uint8_t(pil.out[1]);
        // Any other length means the output was not one whole RGBA picture, so the result is null.
        if (pil.out.size() != 2 + 4 * w * h)
            return {};
        // copy() detaches the pixels from pil.out, which is destroyed when this function returns.
        return QImage(reinterpret_cast<const uchar *>(pil.out.constData() + 2), w, h, 4 * w,
                      QImage::Format_RGBA8888).copy();
    }

    // netpbm's PAM as winicontopam writes it: RGB_ALPHA tuples.
    static QImage readPam(const QByteArray &pam)
    {
        // The header must start with "P7" and contain an ENDHDR line; anything else gives a null
        // image.
        const qsizetype end = pam.indexOf("ENDHDR\n");
        if (!pam.startsWith("P7\n") || end < 0)
            return {};
        int w = 0, h = 0, depth = 0;
        // Reads WIDTH, HEIGHT and DEPTH only from lines of exactly two fields and ignores every
        // other header line.
        for (const QByteArray &line : pam.left(end).split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() == 2 && f[0] == "WIDTH")
                w = f[1].toInt();
            else if (f.size() == 2 && f[0] == "HEIGHT")
                h = f[1].toInt();
            else if (f.size() == 2 && f[0] == "DEPTH")
                depth = f[1].toInt();
        }
        // Pixel data starts after "ENDHDR\n", whose seven characters are skipped.
        const qsizetype at = end + 7;
        // There must be four samples per pixel and exactly w·h pixels, e.g. 4096 bytes for 32×32;
        // anything else gives a null image.
        if (depth != 4 || w <= 0 || h <= 0 || pam.size() - at != qsizetype(4) * w * h)
            return {};
        // copy() detaches the pixels from pam, which belongs to the caller.
        return QImage(reinterpret_cast<const uchar *>(pam.constData() + at), w, h, 4 * w, QImage::Format_RGBA8888)
            .copy();
    }

    // The picture our own reader makes of the file: white where the mask
    // is set, as the editor shows it.
    static QImage readWithOurReader(const QString &path)
    {
        const QByteArray data = readAll(path);
        const auto d = core::formats::decodeIconFile(
            std::span(reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size())));
        // A file the decoder rejects gives a null image, which is then reported as a size
        // mismatch.
        if (!d.ok)
            return {};
        QImage out(32, 32, QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Every pixel is made opaque, because the decoded picture carries no transparency:
                // masked pixels come back in their shown colour.
                out.setPixel(x, y, platform::toQRgb(platform::gdi::getPixel(d.picture, x, y)) | 0xFF000000u);
            }
        return out;
    }

    // Passes the written file to each installed reader of its format and counts the readers that
    // ran. Each check stops the test at the first reader whose picture differs, and why names that
    // reader and the pixel.
    void checkWithOutsideReaders(Command command, int depth, int method, const QString &path)
    {
        const QImage expected = expectedPicture(command, depth, method);
        // Pillow is looked for at this fixed interpreter path, the same one readWithPillow runs.
        const bool pillow = QFileInfo::exists("/usr/bin/python3");
        int readers = 0;
        QString why;
        // Counts the reader and keeps the message from differs for the QVERIFY2 that follows.
        auto check = [&](const QImage &got, const char *who, Mask mask = Mask::Read) {
            ++readers;
            why = differs(got, expected, who, mask);
            return why.isEmpty();
        };
        // The editor's own picture: transparent pixels are white.
        auto checkOurs = [&](const QImage &got) {
            // Builds the editor's view of the expected picture by turning each transparent pixel
            // opaque white.
            QImage shown = expected;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (qAlpha(shown.pixel(x, y)) == 0)
                        shown.setPixel(x, y, 0xFFFFFFFFu);
            why = differs(got, shown, "our reader");
            return why.isEmpty();
        };
        switch (command) {
        case Command::Icon:
        case Command::Cursor: {
            if (haveTool("icotool")) {
                const ToolRun list = runTool("icotool", {"-l", path});
                QCOMPARE(list.exitCode, 0);
                // The listing must report a 32×32 image at the written depth, and for a cursor it
                // must also report the hotspot 5,7 set in the options.
                QVERIFY2(list.out.contains(QString("--width=32 --height=32 --bit-depth=%1").arg(depth).toLatin1()), list.out);
                if (command == Command::Cursor)
                    QVERIFY2(list.out.contains("--hotspot-x=5 --hotspot-y=7"), list.out);
                if (pillow) {
                    QTemporaryDir out;
                    // icotool extracts the image to PNG, which Pillow then reads; exactly one PNG
                    // must come out.
                    QCOMPARE(runTool("icotool", {"-x", "-o", out.path(), path}).exitCode, 0);
                    const QStringList pngs = QDir(out.path()).entryList({"*.png"});
                    QCOMPARE(pngs.size(), 1);
                    QVERIFY2(check(readWithPillow(out.filePath(pngs[0])), "icotool -x, then Pillow"), qPrintable(why));
                }
            }
            if (haveTool("convert")) {
                // "info:" with the "%wx%h" format prints only the dimensions.
                QCOMPARE(runTool("convert", {path, "-format", "%wx%h", "info:"}).out, QByteArray("32x32"));
                const QString typed = (command == Command::Cursor ? "cur:" : "ico:") + path;
                // The "cur:" or "ico:" prefix names the format to ImageMagick outright; the result
                // is an 8-bit PNG on standard output.
                const ToolRun magick = runTool("convert", {typed, "-depth", "8", "png:-"});
                QCOMPARE(magick.exitCode, 0);
                QVERIFY2(check(QImage::fromData(magick.out, "PNG"), "ImageMagick"), qPrintable(why));
            }
            // Qt's own icon plugin leaves out the mask of a 24-bit image.
            if (QImageReader::supportedImageFormats().contains("ico")) {
                QImageReader qt(path);
                const QImage read = qt.read();
                QVERIFY2(!read.isNull(), qPrintable(qt.errorString()));
                QVERIFY2(check(read, "Qt", depth == 24 ? Mask::Ignored : Mask::Read), qPrintable(why));
            }
            // Pillow leaves out a cursor's mask; netpbm refuses cursors.
            if (pillow) {
                // Pillow ignores a cursor's mask, so transparent pixels may come back as opaque
                // black.
                const Mask mask = command == Command::Cursor ? Mask::Ignored : Mask::Read;
                QVERIFY2(check(readWithPillow(path), "Pillow", mask), qPrintable(why));
            }
            // This runs only for icons, since netpbm refuses cursors.
            if (haveTool("winicontopam") && command == Command::Icon) {
                const ToolRun pam = runTool("winicontopam", {path});
                QCOMPARE(pam.exitCode, 0);
                QVERIFY2(check(readPam(pam.out), "winicontopam"), qPrintable(why));
            }
            // Our own reader is checked on every run but is not counted in readers, so without
            // outside tools the test still ends in a skip.
            QVERIFY2(checkOurs(readWithOurReader(path)), qPrintable(why));
            break;
        }
        case Command::Bitmap: {
            if (haveTool("bmptopnm")) {
                const ToolRun pnm = runTool("bmptopnm", {path});
                QCOMPARE(pnm.exitCode, 0);
                QVERIFY2(check(QImage::fromData(pnm.out), "bmptopnm"), qPrintable(why));
            }
            if (pillow)
                QVERIFY2(check(readWithPillow(path), "Pillow"), qPrintable(why));
            break;
        }
        case Command::PCX: {
            if (haveTool("pcxtoppm")) {
                const ToolRun ppm = runTool("pcxtoppm", {path});
                QCOMPARE(ppm.exitCode, 0);
                // The output must be a binary PPM of 32 by 32 before its pixels are compared.
                QVERIFY(ppm.out.startsWith("P6\n32 32\n"));
                QVERIFY2(check(QImage::fromData(ppm.out), "pcxtoppm"), qPrintable(why));
            }
            if (pillow)
                QVERIFY2(check(readWithPillow(path), "Pillow"), qPrintable(why));
            if (haveTool("convert")) {
                auto magick = [](const QString &file) {
                    const ToolRun r = runTool("convert", {"pcx:" + file, "-depth", "8", "png:-"});
                    return r.exitCode == 0 ? QImage::fromData(r.out, "PNG") : QImage();
                };
                // Only the 1-bit PCX takes the indirect comparison below.
                if (depth != 1) {
                    QVERIFY2(check(magick(path), "ImageMagick"), qPrintable(why));
                } else if (haveTool("ppmtopcx") && haveTool("pcxtoppm")) {
                    // ImageMagick 6 swaps black and white in every 1-bit PCX,
                    // whoever wrote it: ours must show there as netpbm's own
                    // file of the same picture, which netpbm reads right.
                    const QString picture = m_files.filePath("expected.ppm");
                    QVERIFY(expected.save(picture, "PPM"));
                    const ToolRun theirs = runTool("ppmtopcx", {picture});
                    QCOMPARE(theirs.exitCode, 0);
                    QVERIFY(theirs.out.startsWith(QByteArray("\x0A\x05\x01\x01", 4))); // 1 bit, 1 plane
                    // Byte 65 of the PCX header holds the plane count.
                    QCOMPARE(theirs.out[65], char(1));
                    const QString theirsPath = m_files.filePath("netpbm.pcx");
                    QFile theirsFile(theirsPath);
                    QVERIFY(theirsFile.open(QIODevice::WriteOnly) && theirsFile.write(theirs.out) == theirs.out.size());
                    theirsFile.close();
                    QVERIFY2(check(QImage::fromData(runTool("pcxtoppm", {theirsPath}).out), "netpbm's own file"),
                             qPrintable(why));
                    // ImageMagick's view of netpbm's file becomes the expected picture, and ours
                    // must equal it pixel for pixel. This comparison is counted by hand, because
                    // check() always compares against expected.
                    const QImage shownTheirs = magick(theirsPath).convertToFormat(QImage::Format_ARGB32);
                    ++readers;
                    why = differs(magick(path), shownTheirs, "ImageMagick");
                    QVERIFY2(why.isEmpty(), qPrintable(why));
                }
            }
            break;
        }
        }
        // This line is reached only if every check passed. When no outside reader exists, the row
        // is marked skipped rather than passed.
        if (readers == 0)
            QSKIP("no outside reader of this format is installed");
    }

    // m_home holds the config and program folders for the whole run, and m_files holds every file
    // the tests write; both are removed when the test object is destroyed.
    QTemporaryDir m_home;
    QTemporaryDir m_files;
    std::unique_ptr<frmMain> m_window;
};

QTEST_MAIN(SaveCommandsTest)
#include "save_commands_test.moc"
