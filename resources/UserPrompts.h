#pragma once

// Every message box and folder picker the program shows, and the one web page it opens, go through
// these functions, so that a test can answer in the user's place. By default they show the toolkit's
// dialogs and hand the page to the desktop's default handler.

#include <QString>

#include <optional>

class QUrl;
class QWidget;

// The title of every message box: the application's name.
inline constexpr char kMessageBoxTitle[] = "Velmora";
// The folder picker's title ("please choose a folder").
inline constexpr char kPickFolderTitle[] = "フォルダを選択してください。";

// What stands between the program and the user for these questions. A test installs its own with
// SetUserPrompts and scripts the answers.
class CUserPrompts
{
public:
    virtual ~CUserPrompts() = default;

    virtual void ShowMessage(QWidget* pParent, const QString& strText) = 0;
    virtual bool AskYesNo(QWidget* pParent, const QString& strText) = 0;
    virtual std::optional<QString> PickFolder(QWidget* pParent, const QString& strTitle,
                                              const QString& strStart) = 0;
    virtual void OpenUrl(const QUrl& url) = 0;
};

// Puts pPrompts in place of the toolkit's dialogs until it is called again; nullptr restores them.
// The object is not owned and must outlive its use.
void SetUserPrompts(CUserPrompts* pPrompts);

// A message box with strText and an OK button, modal to pParent; returns when it is closed.
void ShowMessage(QWidget* pParent, const QString& strText);
// A message box with strText, a question icon and the buttons Yes and No (Yes is the default). True
// only for Yes.
bool AskYesNo(QWidget* pParent, const QString& strText);
// The folder picker: file-system folders only, opened at strStart.
// The chosen folder with the platform's separators, or nothing when the user cancelled.
std::optional<QString> PickFolder(QWidget* pParent, const QString& strTitle, const QString& strStart);
// Opens url with the desktop's default handler; whether that worked is not reported.
void OpenUrl(const QUrl& url);
