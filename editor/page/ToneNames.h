#pragma once

#include <QString>

// What the editor page's Load/Save row showed for one tone slot, kept by the main window while the
// slot is not on show.
struct ToneNames
{
    QString m_strLoadName; // the Load list's selected entry; empty when nothing was selected
    QString m_strSaveName; // the text of the Save name box 1063
};
