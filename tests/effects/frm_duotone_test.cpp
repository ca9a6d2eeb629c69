// The colour-filter dialog: which colours the red tint keeps, the area it
// works on, and what OK and Cancel leave in the document.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "effects/frm_duotone.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"
#include "tests/support/fake_editor_host.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using effects::frmDuoTone;
using platform::Colour;
using platform::kBlack;
using platform::kWhite;
using platform::rgb;
using namespace platform::gdi;

namespace {

// The picture is tiled with these colours, each with what the red tint
// makes of it.
struct Tinted {
    // before is the colour painted into the picture.
    Colour before;
    // after is what the red tint must give inside the area. It keeps the red channel, except that
    // pure white stays white; for example, (0,200,255) becomes black.
    Colour after;
};
const Tinted kTints[] = {
    {rgb(153, 102, 51), rgb(153, 0, 0)},
    {rgb(255, 255, 0), rgb(255, 0, 0)},
    {kBlack, kBlack},
    {kWhite, kWhite},
    {rgb(254, 255, 255), rgb(254, 0, 0)},
    {rgb(0, 200, 255), kBlack},
    {rgb(17, 0, 0), rgb(17, 0, 0)},
};
// kTintCount is the modulus in tileAt.
constexpr int kTintCount = int(std::size(kTints));

const Tinted &tileAt(int x, int y)
{
    // (x + 3*y) % 7 spreads the seven colours over the tiles. For example, (1,2) gives 7 % 7 = 0,
    // the first entry. x and y are never negative here, so the index stays in range.
    return kTints[std::size_t((x + 3 * y) % kTintCount)];
}

void paintTestPicture()
{
    // Only the top-left 32 by 32 pixels are painted, and every test checks that same square.
    Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, tileAt(x, y).before);
}

Colour expected(int x, int y, QRect area)
{
    // Outside the area a pixel must keep its painted colour.
    return area.contains(x, y) ? tileAt(x, y).after : tileAt(x, y).before;
}

void select(bool has, QRect area)
{
    auto &s = core::state();
    s.HasSel = has;
    s.SelX1 = area.left();
    s.SelY1 = area.top();
    // SelX2 and SelY2 are set one past the last column and row. For example, QRect(3,5,9,4) gives
    // SelX1=3, SelX2=12, SelY1=5, SelY2=9.
    s.SelX2 = area.left() + area.width();
    s.SelY2 = area.top() + area.height();
}

} // namespace

class FrmDuoToneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both temporary directories must exist before the language and settings code is pointed
        // at them.
        QVERIFY(m_program.isValid() && m_config.isValid());
        lang::MODTrans::SetProgramFolder(m_program.path());
        platform::SettingsStore::useConfigHome(m_config.path());
        // A Lang folder is created under the temporary program folder.
        QDir(m_program.path()).mkpath("Lang");
    }
    // The program folder is cleared before its temporary directory is deleted.
    void cleanupTestCase() { lang::MODTrans::SetProgramFolder({}); }

    void init()
    {
        // Each test starts from reset state, a new document painted with the tiles, and an empty
        // record of host calls.
        core::resetState();
        core::newDocument(core::state());
        paintTestPicture();
        m_host = {};
    }

    std::unique_ptr<frmDuoTone> openDialog()
    {
        // The dialog works through m_host, which records the calls made to it, so tests can check
        // which calls happened and in what order.
        auto dlg = std::make_unique<frmDuoTone>(m_host);
        dlg->Form_Load();
        return dlg;
    }

    void load()
    {
        auto dlg = openDialog();
        QCOMPARE(dlg->windowTitle(), QString("Velqor Glyphsmith 2.4 - Nocturne"));
        // The design size, grown where this machine's fonts need more room.
        QCOMPARE(dlg->size(), controls::scaledRect(QRect(0, 0, 249, 187), controls::designScale(dlg.get())).size());
        QCOMPARE(dlg->picDuoColor->backColor(), Colour(0x0000FF));
        QCOMPARE(dlg->Label3->text(), QString("Nocturne color:"));
        QCOMPARE(dlg->cmdColor->text(), QString("..."));
        QCOMPARE(dlg->focusWidget(), static_cast<QWidget *>(dlg->cmdOK));
        // "?" is the fallback, so a key missing from the reference file fails the comparison.
        QCOMPARE(lang::MODTrans::ReadIniValue(lang::MODTrans::ReferenceFile(), "frmDuoTone", "Label3.Caption", "?"),
                 QString("Nocturne color:"));
    }

    void preview_data()
    {
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<QRect>("area");
        // Without a selection the whole 32 by 32 picture is the area. "one cell" tints only the
        // bottom-right pixel.
        QTest::newRow("whole picture") << false << QRect(0, 0, 32, 32);
        QTest::newRow("selection") << true << QRect(3, 5, 9, 4);
        QTest::newRow("one cell") << true << QRect(31, 31, 1, 1);
    }
    // The red tint keeps the red channel of every pixel that is not pure
    // white, inside the area only; the picture itself is untouched.
    void preview()
    {
        QFETCH(bool, hasSel);
        QFETCH(QRect, area);
        select(hasSel, area);
        auto dlg = openDialog();
        const Surface &doc = core::state().Document.hDC;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                QCOMPARE(getPixel(dlg->preview(), x, y), expected(x, y, area));
                // The preview must change while the document itself stays as painted.
                QCOMPARE(getPixel(doc, x, y), tileAt(x, y).before);
            }
        QCOMPARE(getPixel(dlg->picSample->surface(), 0, 0), expected(0, 0, area));
        // Opening and previewing take no undo copy.
        QCOMPARE(m_host.count("CreateBackup"), 0);
    }

    void allWhiteStaysWhite()
    {
        // A second new document replaces the tiles; the test expects every preview pixel white,
        // which is what white input must give.
        core::newDocument(core::state());
        auto dlg = openDialog();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(dlg->preview(), x, y), kWhite);
    }

    // "..." offers nothing: no dialog, no change of tint or preview.
    void colourButtonDoesNothing()
    {
        auto dlg = openDialog();
        QTest::mouseClick(dlg->cmdColor, Qt::LeftButton);
        QCOMPARE(dlg->picDuoColor->backColor(), Colour(0x0000FF));
        QCOMPARE(getPixel(dlg->preview(), 0, 0), expected(0, 0, QRect(0, 0, 32, 32)));
        QVERIFY(!QApplication::activeModalWidget());
        // Clicking "..." makes no call to the host at all.
        QCOMPARE(m_host.calls, QStringList());
    }

    void okWritesThePreview_data()
    {
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<bool>("modified");
        QTest::newRow("selection, modified") << true << true;
        QTest::newRow("no selection, unmodified") << false << false;
    }
    void okWritesThePreview()
    {
        QFETCH(bool, hasSel);
        QFETCH(bool, modified);
        auto &s = core::state();
        const QRect area = hasSel ? QRect(6, 2, 5, 7) : QRect(0, 0, 32, 32);
        select(hasSel, area);
        // Modified is set before the dialog opens. Both rows expect it true after OK.
        s.Document.Modified = modified;
        auto dlg = openDialog();
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The backup comes first, before the mask is destroyed and the picture repainted.
        QCOMPARE(m_host.calls, (QStringList{"CreateBackup", "DestroyMask", "PictureChanged"}));
        // The backup holds the picture as it was before the tint, so its (0,0) pixel still has the
        // painted colour.
        QCOMPARE(getPixel(m_host.atBackup, 0, 0), tileAt(0, 0).before);
        QVERIFY(!s.HasSel);
        QVERIFY(s.Document.Modified);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), expected(x, y, area));
    }

    void cancelChangesNothing()
    {
        auto &s = core::state();
        select(true, QRect(1, 1, 8, 8));
        auto dlg = openDialog();
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_host.calls, QStringList());
        // Cancel keeps the selection that OK would drop.
        QVERIFY(s.HasSel);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), tileAt(x, y).before);
    }

private:
    // m_program is the temporary folder that language files are read from and written to.
    QTemporaryDir m_program;
    QTemporaryDir m_config;
    // m_host is reset in init, so each test sees only its own calls.
    testsupport::FakeEditorHost m_host;
};

int main(int argc, char **argv)
{
    // This is the same setup as in the colour field test: a fresh XDG_CONFIG_HOME that lasts for
    // the whole run.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmDuoToneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_duotone_test.moc"
