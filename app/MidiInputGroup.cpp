/*
 * Fills the dialog's MIDI input controls from stored values and reads the choice back for storing.
 * The connection list starts with the all-ports and none entries, then the sources from a
 * replaceable lister, with a JACK-mode query used when its function is empty. The split point
 * entries are the 128 MIDI notes by name, and each entry's index equals its note number.
 */
#include "MidiInputGroup.h"

#include "MidiInput.h"
#include "MidiPlaySettings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace
{
constexpr int kNotes = 128;
constexpr int kSemitonesPerOctave = 12;
// MIDI note 0 is C of octave -1, so middle C (60) is C4.
constexpr int kOctaveOfNote0 = -1;
constexpr const char* kPitchNames[kSemitonesPerOctave] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};

MidiSourceLister& Lister()
{
    static MidiSourceLister lister;
    return lister;
}

std::vector<std::string> ListSources()
{
    // A lister set by SetMidiSourceLister is used when set; otherwise sources are listed with JACK
    // assumed.
    if (Lister())
        return Lister()();
    MidiInputOptions options;
    options.m_bJack = true;
    return ListMidiSources(options);
}

// Selects the entry whose data is value; false when none has it.
bool SelectData(QComboBox* pCombo, const QVariant& value)
{
    const int nIndex = pCombo->findData(value);
    if (nIndex < 0)
        return false;
    pCombo->setCurrentIndex(nIndex);
    return true;
}
} // namespace

void SetMidiSourceLister(MidiSourceLister lister)
{
    Lister() = std::move(lister);
}

QString MidiNoteName(int nNote)
{
    // For example, note 61 gives pitch index 61 % 12 = 1, C#, and octave 61 / 12 - 1 = 4, so "C#4
    // (61)".
    return QStringLiteral("%1%2 (%3)")
        .arg(QLatin1String(kPitchNames[nNote % kSemitonesPerOctave]))
        .arg(nNote / kSemitonesPerOctave + kOctaveOfNote0)
        .arg(nNote);
}

CMidiInputGroup::CMidiInputGroup(QComboBox* pConnect, QComboBox* pSplitPoint, QAbstractButton* pVelocity,
                                 QObject* pParent)
    : QObject(pParent), m_pConnect(pConnect), m_pSplitPoint(pSplitPoint), m_pVelocity(pVelocity)
{
}

void CMidiInputGroup::Show(const StoredMidiInput& stored)
{
    {
        const QSignalBlocker block(m_pConnect);
        m_pConnect->clear();
        m_pConnect->addItem(QStringLiteral("All hardware ports"), QString::fromLatin1(kMidiConnectAll));
        m_pConnect->addItem(QStringLiteral("None"), QString::fromLatin1(kMidiConnectNone));
        for (const std::string& strSource : ListSources())
            m_pConnect->addItem(QString::fromStdString(strSource), QString::fromStdString(strSource));
        const QString strStored = stored.m_strConnect.trimmed();
        // An empty stored connection means all hardware ports.
        if (strStored.isEmpty())
            SelectData(m_pConnect, QString::fromLatin1(kMidiConnectAll));
        else if (!SelectData(m_pConnect, strStored))
        {
            // A port that is not there now (a keyboard switched off) stays chosen.
            m_pConnect->addItem(strStored, strStored);
            m_pConnect->setCurrentIndex(m_pConnect->count() - 1);
        }
    }
    m_pSplitPoint->clear();
    for (int nNote = 0; nNote < kNotes; ++nNote)
        m_pSplitPoint->addItem(MidiNoteName(nNote), nNote);
    const bool bInRange = stored.m_nSplitPoint >= 0 && stored.m_nSplitPoint < kNotes;
    // The index works as the note because entries were added for notes 0 to 127 in order; a stored
    // 200 or -1 shows the default split point.
    m_pSplitPoint->setCurrentIndex(bInRange ? stored.m_nSplitPoint : MidiPlaySettings::kDefaultSplitPoint);
    m_pVelocity->setChecked(stored.m_bVelocity != 0);
}

StoredMidiInput CMidiInputGroup::Chosen() const
{
    // The connection's data is the text to store: kMidiConnectAll or kMidiConnectNone for the
    // first two entries, the source's own name otherwise.
    return {m_pConnect->currentData().toString(), m_pSplitPoint->currentData().toInt(),
            m_pVelocity->isChecked() ? 1 : 0};
}
