#pragma once

#include "AudioOptions.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;

// Where the settings dialog learns the sound systems and their devices: the device layer by default;
// a test puts a fixed list here so that no real device is needed.
struct AudioDeviceLister
{
    std::function<std::vector<AudioApi>()> m_apis;                   // "auto" first
    std::function<std::vector<std::string>(AudioApi api)> m_devices; // the default device first
};
// Replaces the lister; one with empty functions brings back the device layer's.
void SetAudioDeviceLister(AudioDeviceLister lister);

// The stored sound output as the dialog shows it: "AudioApi", "AudioDevice" and "BufferFrames" as
// text, exactly as stored (empty when missing).
struct StoredAudioOutput
{
    QString m_strApi;
    QString m_strDevice;
    QString m_strBufferFrames;
};

// The settings dialog's sound output group: the sound system list, that system's device list (read
// again whenever the system changes) and the period list. Stored values that are unknown, not built
// in, not listed or out of range are shown, and written back at OK, as their defaults.
class CAudioOutputGroup : public QObject
{
public:
    CAudioOutputGroup(QComboBox* pApi, QComboBox* pDevice, QComboBox* pBuffer, QObject* pParent);

    // Fills the three lists and selects what is stored.
    void Show(const StoredAudioOutput& stored);
    // What the lists show, as it is to be stored: the system's name ("auto", "jack" ...), the device's
    // name (empty for the default device) and the period (empty for the default period).
    StoredAudioOutput Chosen() const;

private:
    void FillDevices(const QString& strSelect);

    QComboBox* m_pApi;
    QComboBox* m_pDevice;
    QComboBox* m_pBuffer;
};
