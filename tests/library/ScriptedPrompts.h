#pragma once

#include "UserPrompts.h"

#include <QString>
#include <QUrl>

#include <deque>
#include <optional>
#include <vector>

// Stands in for the user at every message box, question, folder picker and opened page while it
// lives: records what the program showed and gives the scripted answers. A question or a picker
// without a scripted answer fails the test and is answered No / cancelled.
class CScriptedPrompts : public CUserPrompts
{
public:
    CScriptedPrompts();
    ~CScriptedPrompts() override;
    CScriptedPrompts(const CScriptedPrompts&) = delete;
    CScriptedPrompts& operator=(const CScriptedPrompts&) = delete;

    void ShowMessage(QWidget* pParent, const QString& strText) override;
    bool AskYesNo(QWidget* pParent, const QString& strText) override;
    std::optional<QString> PickFolder(QWidget* pParent, const QString& strTitle,
                                      const QString& strStart) override;
    void OpenUrl(const QUrl& url) override;

    // What was shown, in order.
    std::vector<QString> m_messages;
    std::vector<QString> m_questions;
    std::vector<QString> m_pickerTitles;
    std::vector<QString> m_pickerStarts;
    std::vector<QUrl> m_urls;

    // The answers still to give, first first. A null folder is a cancelled picker.
    std::deque<bool> m_answers;
    std::deque<QString> m_folders;
};
