/*
 * Fills the dialog's three sound output lists and reads the choice back as text to store. Each
 * entry's data is its stored text (system name, device name, frame count), empty for the default
 * device and period. Systems and devices come from a replaceable lister, with the device layer
 * used for any function left empty. Show fills all three lists; after it, each change of system
 * refills the device list with its default selected.
 */
#include "AudioOutputGroup.h"

#include "AudioDeviceList.h"

#include <QComboBox>

#include <algorithm>

namespace
{
// The names the list gives each sound system.
struct ApiLabel
{
    AudioApi m_api;
    const char* m_pszLabel;
};
constexpr ApiLabel kApiLabels[] = {
    {AudioApi::Default, "Automatic"}, {AudioApi::Jack, "JACK"},     {AudioApi::Pulse, "PulseAudio"},
    {AudioApi::Alsa, "ALSA"},         {AudioApi::Wasapi, "WASAPI"}, {AudioApi::DirectSound, "DirectSound"},
};

QString ApiLabelOf(AudioApi api)
{
    for (const ApiLabel& label : kApiLabels)
        if (label.m_api == api)
            return QString::fromLatin1(label.m_pszLabel);
    return QString::fromLatin1(AudioApiName(api));
}

AudioDeviceLister& Lister()
{
    // Constructed on first use with empty functions, so the device layer is used until
    // SetAudioDeviceLister sets one.
    static AudioDeviceLister lister;
    return lister;
}

std::vector<AudioApi> ListApis()
{
    // Each function is checked on its own, so a lister may replace only the system list or only
    // the device list.
    return Lister().m_apis ? Lister().m_apis() : SelectableAudioApis();
}

std::vector<std::string> ListDevices(AudioApi api)
{
    return Lister().m_devices ? Lister().m_devices(api) : ListOutputDevices(api);
}

// Selects the entry whose data is value; the first entry (the default) when none has it.
void SelectData(QComboBox* pCombo, const QString& strValue)
{
    const int nIndex = pCombo->findData(strValue);
    pCombo->setCurrentIndex(nIndex >= 0 ? nIndex : 0);
}
} // namespace

void SetAudioDeviceLister(AudioDeviceLister lister)
{
    Lister() = std::move(lister);
}

CAudioOutputGroup::CAudioOutputGroup(QComboBox* pApi, QComboBox* pDevice, QComboBox* pBuffer,
                                     QObject* pParent)
    : QObject(pParent), m_pApi(pApi), m_pDevice(pDevice), m_pBuffer(pBuffer)
{
    connect(m_pApi, &QComboBox::currentIndexChanged, this, [this] { FillDevices(QString()); });
}

void CAudioOutputGroup::Show(const StoredAudioOutput& stored)
{
    {
        // Without the blocker, clearing and refilling would fire the slot connected in the
        // constructor and refill the devices with no stored selection; FillDevices runs once
        // afterwards, with the stored device.
        const QSignalBlocker block(m_pApi);
        m_pApi->clear();
        for (AudioApi api : ListApis())
            m_pApi->addItem(ApiLabelOf(api), QString::fromLatin1(AudioApiName(api)));
        // A name AudioApiFromName does not accept selects Default's entry, or the first entry when
        // that is not listed.
        const std::optional<AudioApi> api = AudioApiFromName(stored.m_strApi.trimmed().toStdString());
        SelectData(m_pApi, QString::fromLatin1(AudioApiName(api.value_or(AudioApi::Default))));
    }
    FillDevices(stored.m_strDevice);

    m_pBuffer->clear();
    m_pBuffer->addItem(QStringLiteral("Default"), QString());
    for (int nFrames : SelectableBufferFrames())
        m_pBuffer->addItem(QStringLiteral("%1 frames").arg(nFrames), QString::number(nFrames));
    bool bOk = false;
    // Empty or non-numeric text selects the empty-data Default entry; a number
    // SelectableBufferFrames does not offer finds no entry and lands on Default, the first, too.
    const int nStored = stored.m_strBufferFrames.trimmed().toInt(&bOk);
    SelectData(m_pBuffer, bOk ? QString::number(nStored) : QString());
}

void CAudioOutputGroup::FillDevices(const QString& strSelect)
{
    const std::optional<AudioApi> api = AudioApiFromName(m_pApi->currentData().toString().toStdString());
    m_pDevice->clear();
    m_pDevice->addItem(QStringLiteral("Default device"), QString());
    for (const std::string& strName : ListDevices(api.value_or(AudioApi::Default)))
        m_pDevice->addItem(QString::fromStdString(strName), QString::fromStdString(strName));
    SelectData(m_pDevice, strSelect);
}

StoredAudioOutput CAudioOutputGroup::Chosen() const
{
    return {m_pApi->currentData().toString(), m_pDevice->currentData().toString(),
            m_pBuffer->currentData().toString()};
}
