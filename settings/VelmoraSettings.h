#pragma once

#include <QString>

#include <memory>

class QSettings;

// The store's names: organisation and application (the registry key Software\Tessaline\Velmora on
// Windows, ~/.config/Tessaline/Velmora.conf on Linux) and the one section every value lives in.
inline constexpr char kSettingsOrganization[] = "Tessaline";
inline constexpr char kSettingsApplication[] = "Velmora";
inline constexpr char kSettingsSection[] = "Settings";

// The five persisted values.
inline constexpr char kSettingPolyphony[] = "Polyphony";   // voices; default 4
inline constexpr char kSettingSampleFreq[] = "SampleFreq"; // 1 = 44100 Hz, anything else 22050 Hz
inline constexpr char kSettingThreads[] = "Threads";       // oscillator threads; default 1
inline constexpr char kSettingDatFolder[] = "DatFolder";   // tone file folder; default documents + Velmora
inline constexpr char kSettingSplit[] = "Split";           // nonzero: keyboard split at start; default 0

// The sound output, beyond the five values above.
inline constexpr char kSettingAudioApi[] = "AudioApi";       // "auto", "jack", "pulse", "alsa"; default auto
inline constexpr char kSettingAudioDevice[] = "AudioDevice"; // output device name; empty: the default device
inline constexpr char kSettingBufferFrames[] = "BufferFrames"; // period, 16 to 4096 frames; default by rate

// The MIDI input's values.
inline constexpr char kSettingMidiConnect[] = "MidiConnect";       // "all" (default), "none" or a port name
inline constexpr char kSettingMidiSplitPoint[] = "MidiSplitPoint"; // split: first note of the Upper tone; 60
inline constexpr char kSettingMidiVelocity[] = "MidiVelocity";     // 0: full velocity always; default 1

// The section "Settings" of the per-user store, open for as long as the object lives. Writes reach the
// store at once. Which store is used is decided by SettingsEnvironment() when the object is built.
class CVelmoraSettings
{
public:
    CVelmoraSettings();
    ~CVelmoraSettings();
    CVelmoraSettings(const CVelmoraSettings&) = delete;
    CVelmoraSettings& operator=(const CVelmoraSettings&) = delete;

    // The stored value, or nDefault when it is missing or not a number.
    int GetProfileInt(const char* pszKey, int nDefault) const;
    // The stored text, or strDefault when it is missing.
    QString GetProfileString(const char* pszKey, const QString& strDefault) const;
    void WriteProfileInt(const char* pszKey, int nValue);
    void WriteProfileString(const char* pszKey, const QString& strValue);

    // Removes every value of the program and the store itself, then the organisation's folder (or
    // registry key) when nothing else is left in it. No CVelmoraSettings may be open meanwhile.
    static void Unregister();

private:
    std::unique_ptr<QSettings> m_pStore;
};
