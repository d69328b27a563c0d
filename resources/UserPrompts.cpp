/*
 * Supplies the toolkit's message boxes, folder picker and URL opener behind the CUserPrompts
 * interface. The free functions route every call through one global pointer, which SetUserPrompts
 * swaps. The pointer starts at a static CSystemPrompts, so the functions work before any
 * replacement is installed.
 */
#include "UserPrompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace
{

QMessageBox::StandardButton RunMessageBox(QWidget* pParent, QMessageBox::Icon icon, const QString& strText,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QString::fromUtf8(kMessageBoxTitle), strText, buttons, pParent);
    box.setDefaultButton(defaultButton);
    // exec returns the standard button that closed the box, so AskYesNo is true only when that
    // button is Yes.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The toolkit's own dialogs.
class CSystemPrompts : public CUserPrompts
{
public:
    void ShowMessage(QWidget* pParent, const QString& strText) override
    {
        RunMessageBox(pParent, QMessageBox::Warning, strText, QMessageBox::Ok, QMessageBox::Ok);
    }

    bool AskYesNo(QWidget* pParent, const QString& strText) override
    {
        return RunMessageBox(pParent, QMessageBox::Question, strText, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::Yes) == QMessageBox::Yes;
    }

    std::optional<QString> PickFolder(QWidget* pParent, const QString& strTitle,
                                      const QString& strStart) override
    {
        const QString strFolder =
            QFileDialog::getExistingDirectory(pParent, strTitle, strStart, QFileDialog::ShowDirsOnly);
        // The picker returns an empty string when cancelled, which becomes nullopt.
        if (strFolder.isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(strFolder);
    }

    void OpenUrl(const QUrl& url) override { QDesktopServices::openUrl(url); }
};

CSystemPrompts g_systemPrompts;
CUserPrompts* g_pUserPrompts = &g_systemPrompts;

} // namespace

void SetUserPrompts(CUserPrompts* pPrompts)
{
    // Passing nullptr puts the built-in dialogs back rather than leaving the pointer null, so the
    // forwarding functions never dereference null.
    g_pUserPrompts = pPrompts != nullptr ? pPrompts : &g_systemPrompts;
}

void ShowMessage(QWidget* pParent, const QString& strText)
{
    g_pUserPrompts->ShowMessage(pParent, strText);
}

bool AskYesNo(QWidget* pParent, const QString& strText)
{
    return g_pUserPrompts->AskYesNo(pParent, strText);
}

std::optional<QString> PickFolder(QWidget* pParent, const QString& strTitle, const QString& strStart)
{
    return g_pUserPrompts->PickFolder(pParent, strTitle, strStart);
}

void OpenUrl(const QUrl& url)
{
    g_pUserPrompts->OpenUrl(url);
}
