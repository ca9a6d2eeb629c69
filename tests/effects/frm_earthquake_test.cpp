// The row-shear dialog: its preview for every intensity and wrap choice,
// with and without a selection, the typed intensity, and what OK and
// Cancel leave in the document.

#include "platform/lang/modtrans.h"
#include "core/editor_state.h"
#include "effects/frm_earthquake.h"
#include "platform/controls/placed.h"
#include "platform/ini/settings_store.h"
#include "tests/support/fake_editor_host.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using effects::frmEarthQuake;
using platform::Colour;
using platform::kWhite;
using platform::rgb;
using namespace platform::gdi;

namespace {

// Every column and row its own colour, none of them white.
Colour cellColour(int x, int y)
{
    return rgb(std::uint8_t(x * 8), std::uint8_t(y * 8), 100);
}

void paintTestPicture()
{
    Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, cellColour(x, y));
}

// What the shear should give at (x, y): inside the area, rows counted from
// its top; even rows take the pixel `shift` columns to their left, odd rows
// the one to their right, wrapping within the area or else white.
Colour expectedShear(int x, int y, QRect area, int shift, bool wrap)
{
    if (!area.contains(x, y))
        return cellColour(x, y);
    const int row = y - area.top();
    const int col = x - area.left();
    int from = row % 2 == 0 ? col - shift : col + shift;
    if (from < 0 || from >= area.width()) {
        if (!wrap)
            return kWhite;
        from = ((from % area.width()) + area.width()) % area.width();
    }
    return cellColour(area.left() + from, y);
}

} // namespace

class FrmEarthQuakeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid() && m_config.isValid());
        lang::MODTrans::SetProgramFolder(m_program.path());
        platform::SettingsStore::useConfigHome(m_config.path());
        QDir(m_program.path()).mkpath("Lang");
    }
    void cleanupTestCase() { lang::MODTrans::SetProgramFolder({}); }

    void init()
    {
        core::resetState();
        core::newDocument(core::state());
        paintTestPicture();
        m_host = {};
        m_host.preview = QSize(40, 38);
    }

    std::unique_ptr<frmEarthQuake> openDialog()
    {
        auto dlg = std::make_unique<frmEarthQuake>(m_host);
        dlg->Form_Load();
        return dlg;
    }

    // The window and its controls at design, texts written for translators.
    void load()
    {
        auto dlg = openDialog();
        QCOMPARE(dlg->windowTitle(), QString("Velqor Glyphsmith 2.4 - Tirage"));
        // The design size, grown where this machine's fonts need more room.
        QCOMPARE(dlg->size(), controls::scaledRect(QRect(0, 0, 247, 162), controls::designScale(dlg.get())).size());
        QCOMPARE(dlg->txtIntense->text(), QString("3"));
        QVERIFY(dlg->chkEnds->isChecked());
        QCOMPARE(dlg->chkEnds->text(), QString::fromUtf8("Aperçu"));
        QCOMPARE(dlg->Label5->text(), QString::fromUtf8("Intensité:"));
        QCOMPARE(dlg->cmdOK->text(), QString("&OK"));
        QCOMPARE(dlg->cmdCancel->text(), QString("&Annuler"));
        QCOMPARE(dlg->picOrg->size(), QSize(40, 38));
        QCOMPARE(dlg->picSample->size(), QSize(40, 38));
        const QString reference = lang::MODTrans::ReferenceFile();
        QCOMPARE(lang::MODTrans::ReadIniValue(reference, "frmEarthQuake", "Form.Caption", "?"),
                 QString("Velqor Glyphsmith 2.4 - Tirage"));
        QCOMPARE(lang::MODTrans::ReadIniValue(reference, "frmEarthQuake", "chkEnds.Caption", "?"),
                 QString::fromUtf8("Aperçu"));
        QCOMPARE(lang::MODTrans::ReadIniValue(reference, "frmEarthQuake", "Label5.Caption", "?"),
                 QString::fromUtf8("Intensité:"));
    }

    void preview_data()
    {
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("wrap");
        const QRect whole(0, 0, 32, 32);
        const QRect sel(5, 9, 10, 7); // odd top row: its first row still moves right
        QTest::newRow("whole, 3, wrap") << false << whole << "3" << 3 << true;
        QTest::newRow("whole, 3, no wrap") << false << whole << "3" << 3 << false;
        QTest::newRow("whole, 0") << false << whole << "0" << 0 << true;
        QTest::newRow("whole, 2.5 rounds to 2") << false << whole << "2.5" << 2 << false;
        QTest::newRow("whole, 3.5 rounds to 4") << false << whole << "3.5" << 4 << true;
        QTest::newRow("whole, ' 7px'") << false << whole << " 7px" << 7 << false;
        QTest::newRow("whole, no digits") << false << whole << "abc" << 0 << false;
        QTest::newRow("whole, lone minus") << false << whole << "-" << 0 << true;
        QTest::newRow("whole, empty") << false << whole << "" << 0 << false;
        QTest::newRow("whole, shift of the width") << false << whole << "32" << 32 << false;
        QTest::newRow("selection, 3, wrap") << true << sel << "3" << 3 << true;
        QTest::newRow("selection, 3, no wrap") << true << sel << "3" << 3 << false;
        QTest::newRow("selection, 12, wrap past its width") << true << sel << "12" << 12 << true;
    }
    // Every edit of the intensity and every click of the check box redraws
    // the preview from the picture at once; the picture stays as it was.
    void preview()
    {
        QFETCH(bool, hasSel);
        QFETCH(QRect, area);
        QFETCH(QString, text);
        QFETCH(int, shift);
        QFETCH(bool, wrap);
        auto &s = core::state();
        s.HasSel = hasSel;
        s.SelX1 = area.left();
        s.SelY1 = area.top();
        s.SelX2 = area.left() + area.width();
        s.SelY2 = area.top() + area.height();
        auto dlg = openDialog();
        dlg->txtIntense->setText(text);
        if (!wrap)
            QTest::mouseClick(dlg->chkEnds, Qt::LeftButton, {}, QPoint(5, dlg->chkEnds->height() / 2));
        QCOMPARE(dlg->chkEnds->isChecked(), wrap);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                QCOMPARE(getPixel(dlg->preview(), x, y), expectedShear(x, y, area, shift, wrap));
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x, y));
            }
        QCOMPARE(m_host.count("CreateBackup"), 0);
    }

    // Row 0 and row 1 as the shear is described for a whole picture.
    void firstRowsSpelledOut()
    {
        auto dlg = openDialog();
        const Surface &p = dlg->preview();
        const int row0[] = {29, 30, 31, 0, 1, 2};
        for (int x = 0; x < 6; ++x)
            QCOMPARE(getPixel(p, x, 0), cellColour(row0[x], 0));
        QCOMPARE(getPixel(p, 31, 0), cellColour(28, 0));
        // The box shows the same image.
        QCOMPARE(getPixel(dlg->picSample->surface(), 0, 0), cellColour(29, 0));
        QCOMPARE(getPixel(p, 0, 1), cellColour(3, 1));
        const int row1End[] = {31, 0, 1, 2};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(getPixel(p, 28 + i, 1), cellColour(row1End[i], 1));
    }

    void intensity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("ties to even down") << "2.5" << 2;
        QTest::newRow("ties to even up") << "3.5" << 4;
        QTest::newRow("negative") << "-4" << -4;
        QTest::newRow("beyond 16 bits saturates") << "99999" << 32767;
        QTest::newRow("far below saturates") << "-99999" << -32768;
        QTest::newRow("no exponent") << "-1e9" << -1;
        QTest::newRow("huge digits saturate") << QString(400, '9') << 32767;
    }
    void intensity()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(int(effects::intensityFromText(text)), value);
    }

    // Out-of-range and negative intensities redraw without harm.
    void extremeIntensitiesDoNotCrash()
    {
        auto dlg = openDialog();
        for (const char *text : {"99999", "-99999", "-3", "1e308", "-32768"})
            dlg->txtIntense->setText(text);
        dlg->txtIntense->setText("-3");
        // A negative shift moves even rows left.
        QCOMPARE(getPixel(dlg->preview(), 0, 0), cellColour(3, 0));
    }

    void okWritesThePreview_data()
    {
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<bool>("modified");
        QTest::newRow("selection, modified") << true << true;
        QTest::newRow("no selection, unmodified") << false << false;
    }
    // OK: the undo copy of the picture as it was, the preview with the last
    // inputs written, the selection dropped, one repaint; the picture is
    // marked modified, whichever state it was in.
    void okWritesThePreview()
    {
        QFETCH(bool, hasSel);
        QFETCH(bool, modified);
        auto &s = core::state();
        const QRect area = hasSel ? QRect(2, 3, 6, 4) : QRect(0, 0, 32, 32);
        s.HasSel = hasSel;
        s.SelX1 = area.left();
        s.SelY1 = area.top();
        s.SelX2 = area.right() + 1;
        s.SelY2 = area.bottom() + 1;
        s.Document.Modified = modified;
        auto dlg = openDialog();
        dlg->txtIntense->setText("1");
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(m_host.calls, (QStringList{"CreateBackup", "DestroyMask", "PictureChanged"}));
        QCOMPARE(getPixel(m_host.atBackup, 0, 0), cellColour(0, 0));
        QVERIFY(!s.HasSel);
        QVERIFY(s.Document.Modified);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), expectedShear(x, y, area, 1, true));
    }

    // Cancel after edits: nothing changes and nothing of the main window
    // is called.
    void cancelChangesNothing()
    {
        auto &s = core::state();
        s.HasSel = true;
        s.SelX1 = 1, s.SelY1 = 1, s.SelX2 = 9, s.SelY2 = 9;
        auto dlg = openDialog();
        dlg->txtIntense->setText("5");
        dlg->chkEnds->click();
        QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(m_host.calls, QStringList());
        QVERIFY(s.HasSel);
        QCOMPARE(s.SelX2, 9);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x, y));
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_config;
    testsupport::FakeEditorHost m_host;
};

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmEarthQuakeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_earthquake_test.moc"
