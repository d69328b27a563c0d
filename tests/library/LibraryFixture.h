#pragma once

#include "PageTestDoubles.h"
#include "ScriptedPrompts.h"
#include "Tone.h"
#include "VelmoraDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using CHostWindow = CFakeKeyPlayHost<QWidget>;

// An editor page on a data folder of its own (an empty temporary folder), editing a tone of its own,
// with the user's answers scripted. The page's engine threads run silently (the device fails to open).
class LibraryTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString Folder() const { return m_folder.path(); }
    QString PathOf(const QString& strFile) const { return Folder() + "/" + strFile; }
    // Writes strFile in the data folder with the given bytes.
    void WriteFile(const QString& strFile, const QByteArray& bytes) const;
    QByteArray ReadFile(const QString& strFile) const;
    // Writes tone as a tone file strFile: the 257 bytes of version 3, little-endian, composed here.
    void WriteToneFile(const QString& strFile, const CTone& tone) const;

    // Opens the Load list as the user does and closes it again; returns its entries.
    QStringList OpenList();
    QStringList Entries() const;
    // The selected entry's text, or nothing when none is selected.
    std::optional<QString> Selected() const;
    // Opens the list and clicks the entry strName in it; afterOpening runs in between, while the list
    // is open.
    void Choose(const QString& strName, const std::function<void()>& afterOpening = {});
    // Preview requests posted since the last call, delivered now.
    int TakePreviews();
    // Types strName into the name box (replacing its text) and clicks "Save".
    void SaveAs(const QString& strName);

    QComboBox* LoadList() const { return m_pPage->Controls().Combo(1061); }
    QLineEdit* NameBox() const { return m_pPage->Controls().Edit(1063); }

    QTemporaryDir m_folder;
    CScriptedPrompts m_prompts;
    CTone m_tone;
    CHostWindow m_host;
    std::unique_ptr<CVelmoraDialog> m_pPage;
    CPreviewCounter m_previews;
};

// Readable QString values in failure messages.
void PrintTo(const QString& str, std::ostream* pOut);

// A tone unlike the default in every field, with exact binary fractions so that values survive any
// text shown in the controls.
CTone DistinctTone();
// Every field of a and b equal.
bool SameTone(const CTone& a, const CTone& b);
