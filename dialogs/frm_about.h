#pragma once
// The about box: what the program is, the machine's physical memory and the
// share of it that is free, and a link to the program's web site. Shown
// modally over the main window; it is made when shown and gone when closed,
// so every opening measures the memory again.
//
// Also here: how the program hands an address or a document to the desktop.
// The help menu uses the same functions.

#include "platform/controls/button_plus.h"
#include "platform/controls/frame_plus.h"
#include "platform/memory_status.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QUrl;

namespace lang {
class FormTexts;
}

namespace dialogs {

// ---- Opening addresses and documents ----

// The desktop's opener (QDesktopServices::openUrl) unless a test puts
// another one; an empty function restores the desktop's.
using UrlOpener = std::function<bool(const QUrl &)>;
void SetUrlOpener(UrlOpener opener);

// The program's web site: the settings value WEB/Address when it holds a web
// address, else kDefaultWebAddress.
inline constexpr char kDefaultWebAddress[] = "https://www.velqor.example/glyphsmith/";
QString WebAddress();

// True for an absolute http or https address with a host. Anything else —
// a local path, a program, another scheme — is not handed to the desktop.
bool IsWebAddress(const QString &text);
// Hands text to the desktop when it is a web address; false otherwise.
bool OpenWebAddress(const QString &text);
// Hands an existing regular file to the desktop; false when it is missing.
bool OpenDocument(const QString &path);

// ---- The about box ----

class frmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr char kDesignCaption[] = " A propos de Velqor Glyphsmith 2.4";

    explicit frmAbout(QWidget *owner = nullptr);
    ~frmAbout() override;

    // Loads the box, shows it modally over owner and unloads it when it
    // closes.
    static void ShowModal(QWidget *owner);

    // Where the memory figures come from: GlobalMemoryStatus() unless a test
    // puts another source; an empty function restores it.
    using MemorySource = std::function<std::optional<platform::MemoryStatus>()>;
    static void SetMemorySource(MemorySource source);

    // "512 Mb": whole megabytes, rounded down.
    static QString TotalMemoryText(std::uint64_t totalBytes);
    // "63%": the share not in use.
    static QString AvailableText(std::uint32_t memoryLoad);

    // The load handler: language step, then the memory figures.
    void Form_Load();
    void Label6_Click();
    void cmdOK_Click();

    controls::FramePlus *FramePlus1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblTotMem = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblAvail = nullptr;
    QLabel *Label6 = nullptr;
    controls::ButtonPlus *cmdOK = nullptr;
    // Decoration: the year, the author and rights lines.
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label7 = nullptr;

    lang::FormTexts *formTexts() const { return m_texts.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();

    std::unique_ptr<lang::FormTexts> m_texts;
};

} // namespace dialogs
