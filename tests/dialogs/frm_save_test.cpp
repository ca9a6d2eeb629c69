// The save-options dialog: defaults of the first save, the palette list's
// state, the hotspot boxes, OK, Cancel and the close box, the preview.

#include "dialogs/frm_save.h"

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "platform/ini/settings_store.h"
#include "tests/dialogs/modal_helpers.h"
#include "tests/support/fake_editor_host.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <string>

using dialogs::frmSave;
using dialogs::SaveKind;
using testing_modal::ModalScript;

// Lets SaveKind travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(dialogs::SaveKind)

namespace {

// Compared as whole strings in hotspotBoxes. The X text appears for a bad X value, including when
// both are bad; the Y text appears only for a bad Y value.
const QString kXMessage = QString::fromUtf8("X Hotspot doit avoir une valeur entre 0 et 31 !");
const QString kYMessage = QString::fromUtf8("Y Hotspot doit avoir une valeur entre 0 et 31 !");

// frmSave keeps a single instance. Deleting it, which is a no-op when none is loaded, then
// flushing deferred deletes leaves no instance for the next test, including one already queued for
// deletion.
void destroyDialog()
{
    delete frmSave::loaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// French numbers for Qt and for the C library, as a French desktop has
// them; whatever happens, the locales in force before come back.
class FrenchLocale {
public:
    // Copies the C locale name at once, because the string setlocale returns may be overwritten by
    // the next setlocale call.
    FrenchLocale()
        : m_qt(QLocale())
        , m_c(std::setlocale(LC_ALL, nullptr))
    {
    }
    ~FrenchLocale() { leave(); }
    // Not copyable, so two objects never restore the same saved locales.
    FrenchLocale(const FrenchLocale &) = delete;
    FrenchLocale &operator=(const FrenchLocale &) = delete;

    // m_entered is set before switching, so leave() restores the Qt locale even when the French C
    // locale is missing and enter() returns false.
    bool enter()
    {
        m_entered = true;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        return std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    }
    // Runs once at most: the explicit call in hotspotBoxes and the destructor restore the locales
    // only one time.
    void leave()
    {
        if (!m_entered)
            return;
        m_entered = false;
        QLocale::setDefault(m_qt);
        std::setlocale(LC_ALL, m_c.c_str());
    }

private:
    QLocale m_qt;
    std::string m_c;
    bool m_entered = false;
};

} // namespace

class FrmSaveTest : public QObject {
    Q_OBJECT
private slots:
    // Settings and language files go into the temporary directory for the whole run.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        platform::SettingsStore::useConfigHome(m_home.filePath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("prog/Lang"));
        lang::MODTrans::SetProgramFolder(m_home.filePath("prog"));
    }
    // A dialog left from a previous test goes first, before the state it may read is reset; m_host
    // returns to its defaults.
    void init()
    {
        destroyDialog();
        core::resetState();
        core::newDocument(core::state());
        m_host = {};
    }
    // Runs after every test function, failed ones included.
    void cleanup() { destroyDialog(); }

    void firstSaveShowsDefaults()
    {
        // SaveOption 0 marks a first save here. Creating the instance turns it into 2, which the
        // palette list shows as "Extreme!".
        core::state().SaveOption = 0;
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        QCOMPARE(core::state().SaveOption, std::uint8_t(2));
        // Icon defaults are 16 colours, BitCnt 4 and hotspot 0, 0. The palette list stays disabled
        // because 4 bits is not the 8-bit depth it needs.
        dlg.prepare(SaveKind::Icon);
        QCOMPARE(dlg.cmbSaveAs->currentText(), QString("16 colors (4bit)"));
        QCOMPARE(dlg.BitCnt, 4);
        QCOMPARE(dlg.ArrUBnd, 511);
        QCOMPARE(dlg.cmbOptimize->currentText(), QString("Extreme!"));
        QVERIFY(!dlg.cmbOptimize->isEnabled());
        QCOMPARE(dlg.txtHotX->text(), QString("0"));
        QCOMPARE(dlg.txtHotY->text(), QString("0"));
        QCOMPARE(dlg.windowTitle(), QString("Save Icon"));
        // The texts went into the reference language file.
        QVERIFY(QFileInfo::exists(lang::MODTrans::ReferenceFile()));
    }

    // The preview takes the editor's actual-size preview size from the host,
    // whatever the owner holds: a widget named like the editor's preview
    // box does not count.
    void previewTakesTheHostsPreviewSize()
    {
        // The owner carries a 50 x 50 child with the preview box's object name. The preview must
        // still take 40 x 38 from the host.
        QWidget owner;
        auto *lookalike = new QWidget(&owner);
        lookalike->setObjectName("picSmallIcon");
        lookalike->resize(50, 50);
        m_host.preview = QSize(40, 38);
        frmSave &dlg = frmSave::instance(m_host, &owner);
        QCOMPARE(dlg.picPrev->size(), QSize(40, 38));
    }

    void paletteListEnabledOnlyAt8BitsForIconsAndCursors_data()
    {
        // Depth indexes 0 to 3 are 1, 4, 8 and 24 bits, as the row names show. Only icons and
        // cursors at index 2 enable the list.
        QTest::addColumn<SaveKind>("kind");
        QTest::addColumn<int>("depthIndex");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("icon 8") << SaveKind::Icon << 2 << true;
        QTest::newRow("cursor 8") << SaveKind::Cursor << 2 << true;
        QTest::newRow("bitmap 8") << SaveKind::Bitmap << 2 << false;
        QTest::newRow("pcx 8") << SaveKind::PCX << 2 << false;
        QTest::newRow("icon 1") << SaveKind::Icon << 0 << false;
        QTest::newRow("icon 4") << SaveKind::Icon << 1 << false;
        QTest::newRow("cursor 24") << SaveKind::Cursor << 3 << false;
    }
    void paletteListEnabledOnlyAt8BitsForIconsAndCursors()
    {
        QFETCH(SaveKind, kind);
        QFETCH(int, depthIndex);
        QFETCH(bool, enabled);
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        dlg.prepare(kind);
        dlg.cmbSaveAs->setCurrentIndex(depthIndex);
        QCOMPARE(dlg.cmbOptimize->isEnabled(), enabled);
        // The depth choice leaves the palette method alone.
        QCOMPARE(core::state().SaveOption, std::uint8_t(2));
    }

    void paletteListStateWorkedOutAtEveryShow()
    {
        // The enabled state is recomputed on each prepare. With the depth left at 8 bits, Bitmap
        // turns the list off and Cursor turns it back on.
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        dlg.prepare(SaveKind::Icon);
        dlg.cmbSaveAs->setCurrentIndex(2);
        QVERIFY(dlg.cmbOptimize->isEnabled());
        dlg.prepare(SaveKind::Bitmap);
        QVERIFY(!dlg.cmbOptimize->isEnabled());
        dlg.prepare(SaveKind::Cursor);
        QVERIFY(dlg.cmbOptimize->isEnabled());
    }

    void okWritesTheMethodTheListShows()
    {
        auto &s = core::state();
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        ModalScript script;
        // First save: the list shows "Extreme!" though the command reset the
        // shared value.
        s.SaveOption = 0;
        // saveOptions takes a depth index, a palette index and optionally false for Cancel; the
        // results show that -1 leaves a list as it is.
        script.saveOptions(-1, -1);
        dlg.showFor(SaveKind::Icon);
        QCOMPARE(s.SaveOption, std::uint8_t(2));
        // A later save keeps showing the last choice, and writes it.
        s.SaveOption = 0;
        // Depth index 2 and palette index 1, so OK writes 1.
        script.saveOptions(2, 1);
        dlg.showFor(SaveKind::Icon);
        QCOMPARE(s.SaveOption, std::uint8_t(1));
        s.SaveOption = 0;
        script.saveOptions(-1, -1);
        // The cursor save starts from the last choices, 8 bits and method 1, and OK writes them
        // again.
        dlg.showFor(SaveKind::Cursor);
        QCOMPARE(s.SaveOption, std::uint8_t(1));
        QCOMPARE(dlg.BitCnt, 8);
        QVERIFY(script.done());
    }

    void hotspotBoxes_data()
    {
        // Every row runs twice, once in the current locale and once under French rules with names
        // prefixed "fr ". A -7 hotspot means the value stays as the test set it.
        QTest::addColumn<bool>("french");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("hotX");
        QTest::addColumn<int>("hotY");
        for (bool french : {false, true}) {
            const char *tag = french ? "fr " : "";
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow(QByteArray(tag).append(name).constData()); };
            row("31 and 0") << french << "31" << "0" << QString() << 31 << 0;
            // The leading blank is skipped and the junk after the digits ignored.
            row("blank, digits, junk") << french << " 7x" << "7" << QString() << 7 << 7;
            // Halves go to even: 30.5 gives 30 and 29.5 gives 30.
            row("halves to even") << french << "30.5" << "29.5" << QString() << 30 << 30;
            row("no digits is 0") << french << "abc" << "" << QString() << 0 << 0;
            row("32 refused") << french << "32" << "0" << kXMessage << -7 << -7;
            row("-1 refused") << french << "0" << "-1" << kYMessage << -7 << -7;
            // 31.5 rounds to the even 32, which is out of range.
            row("31.5 refused") << french << "31.5" << "3" << kXMessage << -7 << -7;
            row("both bad: X first") << french << "32" << "-1" << kXMessage << -7 << -7;
        }
    }
    void hotspotBoxes()
    {
        QFETCH(bool, french);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, message);
        QFETCH(int, hotX);
        QFETCH(int, hotY);
        // Restores the locales on every exit, QSKIP and failed checks included. Under French rules
        // strtod reads "29.5" as 29 and "31.5" as 31, so the expected 30 and the refusal show the
        // boxes read the period whatever the C locale.
        FrenchLocale locale;
        if (french) {
            if (!locale.enter())
                QSKIP("the fr_FR.UTF-8 locale is not generated on this system");
            // The C library now reads "30.5" as 30: the boxes must not.
            QCOMPARE(std::strtod("30.5", nullptr), 30.0);
        }
        auto &s = core::state();
        // -7 is outside 0 to 31, so any write to the hotspots shows up.
        s.HotSpotX = s.HotSpotY = -7;
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        dlg.prepare(SaveKind::Cursor);
        // Shown modelessly, so the OK click is handled at once and visibility tells whether OK
        // closed the dialog.
        dlg.show();
        dlg.txtHotX->setText(x);
        dlg.txtHotY->setText(y);
        ModalScript script;
        QString shown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A message box is scripted only when a refusal is expected.
        if (!message.isEmpty())
            script.messageBox(QMessageBox::Ok, &shown, &icon);
        dlg.cmdOK->click();
        // Back to the earlier locales before the checks, which need no French rules.
        locale.leave();
        QVERIFY(script.done());
        QCOMPARE(shown, message);
        QCOMPARE(int(s.HotSpotX), hotX);
        QCOMPARE(int(s.HotSpotY), hotY);
        // A refusal keeps the dialog open with a warning and the typed text in place; acceptance
        // hides it.
        QCOMPARE(dlg.isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(icon, QMessageBox::Warning);
            QCOMPARE(dlg.txtHotX->text(), x);
        }
        dlg.hide();
    }

    void okOutsideACursorSaveIgnoresTheHotspot()
    {
        auto &s = core::state();
        // An icon save closes on OK despite 99 in the X box, and HotSpotX keeps its 3.
        s.HotSpotX = 3;
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        dlg.prepare(SaveKind::Icon);
        dlg.show();
        dlg.txtHotX->setText("99");
        dlg.cmdOK->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(s.HotSpotX, std::int16_t(3));
    }

    void cancelHidesAndKeepsTheChoices()
    {
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        ModalScript script;
        // Chooses depth index 3, "24 bit!", then cancels. SaveOption becomes 255, and the instance
        // survives a flush of deferred deletes with that choice still shown.
        script.saveOptions(3, -1, false);
        core::state().SaveOption = 0;
        dlg.showFor(SaveKind::Icon);
        QCOMPARE(core::state().SaveOption, std::uint8_t(255));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmSave::loaded(), &dlg);
        QCOMPARE(dlg.cmbSaveAs->currentText(), QString("24 bit!"));
    }

    void closeBoxCancelsAndForgetsTheChoices()
    {
        frmSave *dlg = &frmSave::instance(m_host, nullptr);
        dlg->cmbSaveAs->setCurrentIndex(3);
        dlg->txtHotX->setText("12");
        ModalScript script;
        script.then([](QWidget *w) {
            if (!qobject_cast<frmSave *>(w))
                return false;
            // The window system's close, as the close box sends it.
            QMetaObject::invokeMethod(w, [w] { w->windowHandle()->close(); }, Qt::QueuedConnection);
            return true;
        });
        core::state().SaveOption = 0;
        dlg->showFor(SaveKind::Cursor);
        // The close box cancels with 255 like Cancel, but the instance is gone once deferred
        // deletes run.
        QCOMPARE(core::state().SaveOption, std::uint8_t(255));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frmSave::loaded() == nullptr);

        // The new instance starts from the defaults, so the 24-bit choice and the 12 typed before
        // are forgotten.
        dlg = &frmSave::instance(m_host, nullptr);
        QCOMPARE(dlg->cmbSaveAs->currentText(), QString("16 colors (4bit)"));
        QCOMPARE(dlg->txtHotX->text(), QString("0"));
    }

    void previewShowsTheReductionAndSetsTheHotspot()
    {
        auto &s = core::state();
        // A strong red and an almost-white pixel show how each depth reduces colours.
        platform::gdi::setPixel(s.Document.hDC, 0, 0, platform::rgb(200, 30, 30));
        platform::gdi::setPixel(s.Document.hDC, 1, 0, platform::rgb(254, 255, 255));
        frmSave &dlg = frmSave::instance(m_host, nullptr);
        dlg.prepare(SaveKind::Cursor);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        struct Case {
            int depthIndex;
            platform::Colour first, second;
        };
        // 1 bit makes them black and white; 4 bits gives pure red (255, 0, 0) and white; 24 bits
        // keeps both exactly.
        const Case cases[] = {
            {0, platform::kBlack, platform::kWhite},
            {1, platform::rgb(255, 0, 0), platform::kWhite},
            {3, platform::rgb(200, 30, 30), platform::rgb(254, 255, 255)},
        };
        for (const Case &c : cases) {
            dlg.cmbSaveAs->setCurrentIndex(c.depthIndex);
            QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 0, 0), c.first);
            QCOMPARE(platform::gdi::getPixel(dlg.picPrev->surface(), 1, 0), c.second);
        }
        // The click point is in widget coordinates, so the border width is added to reach cell
        // (10, 20).
        const int b = dlg.picPrev->borderWidth();
        QTest::mouseClick(dlg.picPrev, Qt::RightButton, {}, QPoint(10 + b, 20 + b));
        QCOMPARE(dlg.txtHotX->text(), QString("10"));
        QCOMPARE(dlg.txtHotY->text(), QString("20"));
        dlg.hide();
    }

private:
    QTemporaryDir m_home;
    // Reset in init(); its preview size sets the dialog's preview box.
    testsupport::FakeEditorHost m_host;
};

QTEST_MAIN(FrmSaveTest)
#include "frm_save_test.moc"
