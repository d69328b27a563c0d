#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;

// Where the settings dialog learns the MIDI sources to offer: the MIDI systems by default; a test puts
// a fixed list here so that no MIDI system is needed. An empty function brings back the default.
using MidiSourceLister = std::function<std::vector<std::string>()>;
void SetMidiSourceLister(MidiSourceLister lister);

// The stored MIDI settings as the dialog shows them: "MidiConnect" as text exactly as stored (empty
// when missing), "MidiSplitPoint" and "MidiVelocity" as numbers (their defaults when missing).
struct StoredMidiInput
{
    QString m_strConnect;
    int m_nSplitPoint;
    int m_bVelocity;
};

// The settings dialog's MIDI group: the connection list ("All hardware ports", "None", then the
// sources there are; a stored port that is not there now is kept as an entry of its own), the split
// point list (MIDI notes 0..127 by name) and the velocity check box. Stored values out of range are
// shown, and written back at OK, as their defaults.
class CMidiInputGroup : public QObject
{
public:
    CMidiInputGroup(QComboBox* pConnect, QComboBox* pSplitPoint, QAbstractButton* pVelocity,
                    QObject* pParent);

    // Fills the lists and shows what is stored.
    void Show(const StoredMidiInput& stored);
    // What the controls show, as it is to be stored: "all", "none" or a port name; the split point;
    // 1 or 0.
    StoredMidiInput Chosen() const;

private:
    QComboBox* m_pConnect;
    QComboBox* m_pSplitPoint;
    QAbstractButton* m_pVelocity;
};

// The name of MIDI note nNote (0..127) as the split point list shows it: "C4 (60)"; note 60 is
// middle C.
QString MidiNoteName(int nNote);
