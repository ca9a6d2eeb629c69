// The edit menu: cut, copy and paste through the system clipboard, and how
// they meet the selection, the modified flag and the undo copy.

#include "editor/frm_main.h"
#include "../dialogs/modal_helpers.h"
#include "platform/bytes.h"
#include "tests/support/bmp_fixtures.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

using editor::frmMain;
using namespace platform::gdi;
using platform::Colour;
using platform::kWhite;
using platform::rgb;

namespace {

// Every cell of the test picture has its own colour, so a copy from the
// wrong place shows; cell (4, 5) is white, which must stay white.
Colour cellColour(int x, int y)
{
    if (x == 4 && y == 5)
        return kWhite;
    return rgb(std::uint8_t(x * 8), std::uint8_t(y * 8), 77);
}

void paintTestPicture()
{
    Surface &doc = core::state().Document.hDC;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            setPixel(doc, x, y, cellColour(x, y));
}

void setSelection(bool has, QRect cells)
{
    auto &s = core::state();
    s.HasSel = has;
    // Corners as given: x1, y1 from the top-left, x2, y2 from the
    // bottom-right, even when a drag put them in the other order.
    s.SelX1 = cells.left();
    s.SelY1 = cells.top();
    s.SelX2 = cells.right();
    s.SelY2 = cells.bottom();
}

QList<int> selectionNow()
{
    const auto &s = core::state();
    return {s.HasSel, s.SelX1, s.SelY1, s.SelX2, s.SelY2};
}

// A picture from rows of characters: '.' white, 'K' black, 'R' red,
// 'B' blue, 'G' green.
QImage picture(const QStringList &rows, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            switch (rows[y][x].toLatin1()) {
            case 'K': img.setPixel(x, y, qRgb(0, 0, 0)); break;
            case 'R': img.setPixel(x, y, qRgb(255, 0, 0)); break;
            case 'B': img.setPixel(x, y, qRgb(0, 0, 255)); break;
            case 'G': img.setPixel(x, y, qRgb(0, 255, 0)); break;
            default: img.setPixel(x, y, qRgb(255, 255, 255)); break;
            }
        }
    }
    return img.convertToFormat(format);
}

// The headers of a 24-bit BMP of the given size, without its pixels.
QByteArray bmpHeader(std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> b;
    platform::ByteWriter w(b);
    w.u8('B'), w.u8('M');
    w.u32(54), w.u16(0), w.u16(0), w.u32(54);
    w.u32(40), w.i32(width), w.i32(height), w.u16(1), w.u16(24);
    w.zeros(6 * 4);
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

// A picture on the clipboard as the platform offers one from another
// program: its encoded bytes, decoded only when a picture is asked for.
class PlatformPicture : public QMimeData {
public:
    explicit PlatformPicture(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
    }
    QStringList formats() const override { return {"application/x-qt-image", "image/bmp"}; }
    bool hasFormat(const QString &format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        if (format == "application/x-qt-image")
            return QImage::fromData(m_bytes);
        if (format == "image/bmp")
            return m_bytes;
        return {};
    }

private:
    QByteArray m_bytes;
};

// A picture whose every pixel has its own colour.
QImage gradient(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 3) & 0xFF, 200));
    return img;
}

// What the picture's top-left corner should show after a paste of `img`,
// whose opaque pixels land as they are.
QImage opaqueCorner(const QImage &img)
{
    return img.copy(0, 0, std::min(img.width(), 32), std::min(img.height(), 32)).convertToFormat(QImage::Format_RGB32);
}

Colour colourOf(const QImage &img, int x, int y)
{
    return platform::fromQRgb(img.pixel(x, y));
}

} // namespace

class FrmMainEditTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_window = std::make_unique<frmMain>();
        m_window->Form_Load();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() { m_window.reset(); }

    void items_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("undo") << 0 << QString("&Annuler") << QKeySequence() << false;
        QTest::newRow("separator") << 1 << QString() << QKeySequence() << true;
        QTest::newRow("cut") << 2 << QString("Couper") << QKeySequence("Ctrl+X") << true;
        QTest::newRow("copy") << 3 << QString("Copier") << QKeySequence("Ctrl+C") << true;
        QTest::newRow("paste") << 4 << QString("Coller") << QKeySequence("Ctrl+V") << true;
    }
    // In this order in "&Edition", under their design names; cut, copy and
    // paste stay enabled with or without a selection or a clipboard picture,
    // while undo follows the undo copy.
    void items()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        frmMain &w = *m_window;
        QAction *item = w.mnuEditPop->actions().value(index);
        QVERIFY(item);
        QCOMPARE(item, w.mnuEdit[std::size_t(index)]);
        QCOMPARE(item->objectName(), QString("mnuEdit(%1)").arg(index));
        QCOMPARE(item->isSeparator(), index == 1);
        if (index != 1)
            QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), shortcut);
        QCOMPARE(item->isEnabled(), enabled);

        setSelection(true, QRect(QPoint(2, 2), QPoint(6, 6)));
        QGuiApplication::clipboard()->setImage(gradient(4, 4));
        QCOMPARE(item->isEnabled(), enabled);
        w.CreateBackup();
        QCOMPARE(item->isEnabled(), index == 0 ? true : enabled);
        w.RestoreBackup();
        QCOMPARE(item->isEnabled(), enabled);
    }

    void cutAndCopy_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("hasSel");
        QTest::addColumn<QRect>("corners");
        QTest::addColumn<QRect>("area");
        const QRect whole(0, 0, 32, 32);
        const QRect fiveByThree(3, 4, 5, 3);
        for (int command : {2, 3}) {
            const char *name = command == 2 ? "cut" : "copy";
            QTest::addRow("%s, no selection: whole picture", name) << command << false << QRect() << whole;
            QTest::addRow("%s, 5 x 3 selection", name)
                << command << true << QRect(QPoint(3, 4), QPoint(8, 7)) << fiveByThree;
            QTest::addRow("%s, corners of a drag up and left", name)
                << command << true << QRect(QPoint(8, 7), QPoint(3, 4)) << fiveByThree;
            QTest::addRow("%s, marquee reaching past the picture", name)
                << command << true << QRect(QPoint(28, 30), QPoint(40, 36)) << QRect(28, 30, 4, 2);
            QTest::addRow("%s, marquee starting left of the picture", name)
                << command << true << QRect(QPoint(-3, 0), QPoint(2, 1)) << QRect(0, 0, 2, 1);
        }
    }
    // The area goes on the clipboard as an opaque picture of its own size;
    // a cut then whitens exactly that area and marks the picture modified.
    // Neither drops the selection.
    void cutAndCopy()
    {
        QFETCH(int, command);
        QFETCH(bool, hasSel);
        QFETCH(QRect, corners);
        QFETCH(QRect, area);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        setSelection(hasSel, corners);
        const QList<int> selection = selectionNow();

        w.mnuEdit_Click(command);

        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), area.size());
        QVERIFY(!copied.hasAlphaChannel());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                QCOMPARE(colourOf(copied, x, y), cellColour(area.x() + x, area.y() + y));

        const bool cut = command == 2;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cut && area.contains(x, y) ? kWhite : cellColour(x, y));
        // The canvas shows the cut at once.
        if (cut)
            QCOMPARE(getPixel(w.picSmallIcon->surface(), area.x(), area.y()), kWhite);
        QCOMPARE(s.Document.Modified, cut);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!s.CanUndo);
    }

    void emptyArea_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QRect>("corners");
        for (int command : {2, 3}) {
            const char *name = command == 2 ? "cut" : "copy";
            QTest::addRow("%s, no width", name) << command << QRect(QPoint(5, 5), QPoint(5, 9));
            QTest::addRow("%s, right of the picture", name) << command << QRect(QPoint(40, 2), QPoint(50, 9));
            QTest::addRow("%s, above the picture", name) << command << QRect(QPoint(2, -9), QPoint(9, -1));
        }
    }
    // A selection without cells has nothing to put: the clipboard keeps its
    // picture, the document and its modified flag stay as they were.
    void emptyArea()
    {
        QFETCH(int, command);
        QFETCH(QRect, corners);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        const QImage held = picture({"RB", "GK"});
        QGuiApplication::clipboard()->setImage(held);
        setSelection(true, corners);

        w.mnuEdit_Click(command);

        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), held);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x, y));
        QVERIFY(!s.Document.Modified);
    }

    void paste_data()
    {
        QTest::addColumn<QImage>("pasted");
        QTest::addColumn<QImage>("corner");
        QTest::addColumn<bool>("hasSel");
        const QImage small = gradient(10, 10);
        QTest::newRow("10 x 10: only cells (0, 0) to (9, 9)") << small << opaqueCorner(small) << false;
        const QImage large = gradient(100, 80);
        QTest::newRow("100 x 80: its top-left 32 x 32") << large << opaqueCorner(large) << false;
        const QImage wide = gradient(20000, 2);
        QTest::newRow("wider than any surface: its first cells") << wide << opaqueCorner(wide) << false;
        QTest::newRow("one pixel") << picture({"R"}) << picture({"R"}) << false;
        QTest::newRow("selection elsewhere plays no part") << small << opaqueCorner(small) << true;
        const QStringList rows = {"K..K", ".KK.", "KKKK"};
        QTest::newRow("1 bit per pixel") << picture(rows, QImage::Format_Mono) << picture(rows) << false;
        QTest::newRow("8 bits per pixel, indexed")
            << picture({"RGB.", "KBGR"}, QImage::Format_Indexed8) << picture({"RGB.", "KBGR"}) << false;
        QTest::newRow("16 bits per pixel")
            << picture({"RGB.", "KBGR"}, QImage::Format_RGB16) << picture({"RGB.", "KBGR"}) << false;

        // Transparent pixels of another program's picture, whatever colour
        // they hide, land as white; half-covered ones over white.
        QImage alpha(3, 1, QImage::Format_ARGB32);
        alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
        alpha.setPixel(1, 0, qRgba(255, 0, 0, 255));
        alpha.setPixel(2, 0, qRgba(0, 0, 255, 0));
        QTest::newRow("transparency lands as white") << alpha << picture({".R."}) << false;
        QImage half(1, 1, QImage::Format_ARGB32);
        half.setPixel(0, 0, qRgba(0, 0, 0, 128));
        QImage grey(1, 1, QImage::Format_RGB32);
        grey.setPixel(0, 0, qRgb(127, 127, 127));
        QTest::newRow("half covered over white") << half << grey << false;
    }
    // A clipboard picture lands with its top-left corner on cell (0, 0) at
    // its own size; whatever lies beyond the picture is cut off and the rest
    // of the picture is kept.
    void paste()
    {
        QFETCH(QImage, pasted);
        QFETCH(QImage, corner);
        QFETCH(bool, hasSel);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        setSelection(hasSel, QRect(QPoint(12, 14), QPoint(20, 22)));
        const QList<int> selection = selectionNow();
        QGuiApplication::clipboard()->setImage(pasted);

        w.mnuEdit_Click(4);

        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool covered = x < corner.width() && y < corner.height();
                const Colour want = covered ? colourOf(corner, x, y) : cellColour(x, y);
                const Colour got = getPixel(s.Document.hDC, x, y);
                if (got != want)
                    QFAIL(qPrintable(QString("cell (%1, %2): %3, expected %4")
                                         .arg(x).arg(y).arg(got, 6, 16, QChar('0')).arg(want, 6, 16, QChar('0'))));
            }
        }
        QCOMPARE(getPixel(w.picSmallIcon->surface(), 0, 0), colourOf(corner, 0, 0));
        QVERIFY(s.Document.Modified);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!s.CanUndo);
    }

    void pasteWithoutPicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty clipboard") << QString();
        QTest::newRow("text only") << QString("Couper");
    }
    void pasteWithoutPicture()
    {
        QFETCH(QString, text);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);

        w.mnuEdit_Click(4);

        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x, y));
        QVERIFY(!s.Document.Modified);
    }

    void pasteOfAnUnreadablePicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("too large to read") << bmpHeader(12000, 12000)
                                           << QString::fromUtf8("L'image du presse-papiers est trop grande pour être "
                                                                "lue (12000 × 12000 pixels) : rien n'a été collé.");
        QTest::newRow("damaged") << QByteArray("BM\x10\x00garbage")
                                 << QString::fromUtf8("L'image du presse-papiers n'a pas pu être lue : rien n'a "
                                                      "été collé.");
        // Qt's own decoder would paste it with rows of whatever memory held.
        const Surface whole = Surface::fromImage(gradient(32, 32));
        QTest::newRow("bitmap cut short")
            << testbmp::qbytes(testbmp::cut(core::formats::encodeBitmap(whole, 24), 50))
            << QString::fromUtf8("L'image du presse-papiers n'a pas pu être lue : rien n'a été collé.");
    }
    // The clipboard offers a picture that cannot be decoded: "Coller" says
    // so and changes nothing.
    void pasteOfAnUnreadablePicture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        s.Document.Modified = false;
        QGuiApplication::clipboard()->setMimeData(new PlatformPicture(bytes));

        testing_modal::ModalScript script;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        script.messageBox(QMessageBox::Ok, &text, &icon, &title);
        w.mnuEdit[4]->trigger();
        QVERIFY2(script.done(), "no message was shown");
        QCOMPARE(text, message);
        QCOMPARE(title, QString("Velqor Glyphsmith"));
        QCOMPARE(icon, QMessageBox::Critical);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), cellColour(x, y));
        QVERIFY(!s.Document.Modified);
    }

    // Copy then paste with a selection away from the corner puts a copy of
    // the selection in the top-left corner and leaves the original.
    void copyThenPasteMovesACopyToTheCorner()
    {
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        setSelection(true, QRect(QPoint(20, 22), QPoint(25, 26)));
        w.mnuEdit_Click(3);
        w.mnuEdit_Click(4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool corner = x < 5 && y < 4;
                QCOMPARE(getPixel(s.Document.hDC, x, y), corner ? cellColour(20 + x, 22 + y) : cellColour(x, y));
            }
        }
    }

    void undoAfterCut_data()
    {
        QTest::addColumn<bool>("earlierEdit");
        QTest::newRow("no earlier edit: nothing comes back") << false;
        QTest::newRow("earlier edit: back to before it") << true;
    }
    // Cut takes no undo copy of its own: undo goes back to the last earlier
    // backup, undoing that edit together with the cut.
    void undoAfterCut()
    {
        QFETCH(bool, earlierEdit);
        frmMain &w = *m_window;
        auto &s = core::state();
        paintTestPicture();
        if (earlierEdit) {
            w.CreateBackup();
            setPixel(s.Document.hDC, 30, 30, platform::kBlack);
        }
        w.mnuEdit_Click(2);
        QCOMPARE(w.mnuEdit[0]->isEnabled(), earlierEdit);

        w.mnuEdit_Click(0);

        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(getPixel(s.Document.hDC, x, y), earlierEdit ? cellColour(x, y) : kWhite);
        QVERIFY(!w.mnuEdit[0]->isEnabled());
    }

    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<Colour>("cornerAfter");
        QTest::addColumn<bool>("clipboardHoldsPicture");
        QTest::newRow("Ctrl+C copies") << QKeySequence("Ctrl+C") << cellColour(0, 0) << true;
        QTest::newRow("Ctrl+X cuts") << QKeySequence("Ctrl+X") << kWhite << true;
        QTest::newRow("Ctrl+V pastes") << QKeySequence("Ctrl+V") << rgb(255, 0, 0) << false;
    }
    // The keys reach the commands from anywhere in the window.
    void shortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(Colour, cornerAfter);
        QFETCH(bool, clipboardHoldsPicture);
        frmMain &w = *m_window;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        paintTestPicture();
        QGuiApplication::clipboard()->setImage(picture({"R"}));

        QTest::keySequence(&w, keys);

        QCOMPARE(getPixel(core::state().Document.hDC, 0, 0), cornerAfter);
        QCOMPARE(QGuiApplication::clipboard()->image().size() == QSize(32, 32), clipboardHoldsPicture);
    }

private:
    std::unique_ptr<frmMain> m_window;
};

int main(int argc, char **argv)
{
    // The window reads the recent files and the language from the user's
    // settings: keep them away from the real ones.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    FrmMainEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frm_main_edit_test.moc"
