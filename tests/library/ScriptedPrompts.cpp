/*
 * Replaces the program's user-prompt hooks with itself from construction until destruction. It
 * logs each message, question, folder-picker title and start folder, and opened URL in order.
 * Questions and pickers are answered by popping the front of the scripted queues.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

CScriptedPrompts::CScriptedPrompts()
{
    SetUserPrompts(this);
}

CScriptedPrompts::~CScriptedPrompts()
{
    SetUserPrompts(nullptr);
}

void CScriptedPrompts::ShowMessage(QWidget*, const QString& strText)
{
    m_messages.push_back(strText);
}

bool CScriptedPrompts::AskYesNo(QWidget*, const QString& strText)
{
    m_questions.push_back(strText);
    if (m_answers.empty())
    {
        ADD_FAILURE() << "unexpected question: " << strText.toStdString();
        return false;
    }
    const bool bYes = m_answers.front();
    m_answers.pop_front();
    return bYes;
}

std::optional<QString> CScriptedPrompts::PickFolder(QWidget*, const QString& strTitle,
                                                    const QString& strStart)
{
    m_pickerTitles.push_back(strTitle);
    m_pickerStarts.push_back(strStart);
    if (m_folders.empty())
    {
        ADD_FAILURE() << "unexpected folder picker";
        return std::nullopt;
    }
    const QString strFolder = m_folders.front();
    m_folders.pop_front();
    // A scripted null string means a cancelled picker and is returned as nullopt; an empty but
    // non-null string is still returned as a folder.
    if (strFolder.isNull())
        return std::nullopt;
    return strFolder;
}

void CScriptedPrompts::OpenUrl(const QUrl& url)
{
    m_urls.push_back(url);
}
