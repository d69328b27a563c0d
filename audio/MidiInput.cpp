#include "MidiInput.h"

#include "MidiNoteMapper.h"
#include "MidiParser.h"

#include <RtMidi.h>

#include <algorithm>
#include <string_view>
#include <utility>

// One RtMidi input port with its own byte parser and note mapper, so that ports whose callbacks run on
// different threads share no state.
struct CMidiInput::Port
{
    explicit Port(const MidiPlaySettings& settings) : m_mapper(settings) {}

    // Runs on the MIDI system's thread for every message that arrives.
    static void OnMessage(double, std::vector<unsigned char>* pBytes, void* pSelf)
    {
        auto* self = static_cast<Port*>(pSelf);
        MidiMessage message;
        for (unsigned char nByte : *pBytes)
            if (self->m_parser.Feed(nByte, message))
                self->m_mapper.Handle(message);
    }
    // Keeps RtMidi from throwing; the text of the last error is kept for the caller of Open.
    static void OnError(RtMidiError::Type, const std::string& strText, void* pSelf)
    {
        static_cast<Port*>(pSelf)->m_strError = strText;
    }

    std::unique_ptr<RtMidiIn> m_pIn;
    int m_nApi = RtMidi::UNSPECIFIED;
    std::string m_strSource; // the source a connection port reads; empty for the port others connect to
    CMidiParser m_parser;
    CMidiNoteMapper m_mapper;
    std::string m_strError;
};

namespace
{
// A source that "all" connects to: a hardware port, not our own and not the sequencer's through port.
// JACK names hardware ports "system:...".
bool IsHardwareSource(RtMidi::Api api, std::string_view strName)
{
    if (strName.find(CMidiInput::kClientName) != std::string_view::npos)
        return false;
    if (api == RtMidi::UNIX_JACK)
        return strName.starts_with("system:");
    return strName.find("Midi Through") == std::string_view::npos;
}

bool WantsSource(RtMidi::Api api, const std::string& strConnect, std::string_view strName)
{
    if (strConnect == kMidiConnectNone)
        return false;
    if (strConnect == kMidiConnectAll)
        return IsHardwareSource(api, strName);
    return strName.find(CMidiInput::kClientName) == std::string_view::npos &&
           strName.find(strConnect) != std::string_view::npos;
}

// A port of the given system with its callbacks set, or null with the reason in strError.
std::unique_ptr<CMidiInput::Port> NewPort(RtMidi::Api api, const MidiPlaySettings& settings,
                                          std::string& strError)
{
    auto pPort = std::make_unique<CMidiInput::Port>(settings);
    try
    {
        pPort->m_pIn = std::make_unique<RtMidiIn>(api, CMidiInput::kClientName);
    }
    catch (const RtMidiError& error)
    {
        strError = error.getMessage();
        return nullptr;
    }
    pPort->m_nApi = api;
    pPort->m_pIn->setErrorCallback(&CMidiInput::Port::OnError, pPort.get());
    // System exclusive, timing and active sensing never reach the callback.
    pPort->m_pIn->ignoreTypes(true, true, true);
    pPort->m_pIn->setCallback(&CMidiInput::Port::OnMessage, pPort.get());
    return pPort;
}
} // namespace

std::optional<MidiInputOptions> g_midiInputOptions;

std::vector<std::string> ListMidiSources(const MidiInputOptions& options)
{
    std::vector<std::string> sources;
    const auto list = [&](RtMidi::Api api)
    {
        std::string strError;
        const MidiPlaySettings settings;
        const std::unique_ptr<CMidiInput::Port> pPort = NewPort(api, settings, strError);
        if (!pPort)
            return;
        const unsigned int nCount = pPort->m_pIn->getPortCount();
        for (unsigned int i = 0; i < nCount; ++i)
        {
            const std::string strName = pPort->m_pIn->getPortName(i);
            if (strName.find(CMidiInput::kClientName) == std::string::npos)
                sources.push_back(strName);
        }
    };
    if (options.m_bAlsa)
        list(RtMidi::LINUX_ALSA);
    if (options.m_bJack)
        list(RtMidi::UNIX_JACK);
    return sources;
}

CMidiInput::CMidiInput(const MidiPlaySettings& settings) : m_settings(settings) {}

CMidiInput::~CMidiInput()
{
    Close();
}

std::string CMidiInput::Open(const MidiInputOptions& options)
{
    Close();
    std::string strProblem;
    if (options.m_bAlsa)
        OpenSystem(RtMidi::LINUX_ALSA, "ALSA sequencer", options, strProblem);
    if (options.m_bJack)
        OpenSystem(RtMidi::UNIX_JACK, "JACK server", options, strProblem);
    if (IsOpen())
    {
        StartWatcher(options);
        return "";
    }
    return strProblem.empty() ? "no MIDI system asked for" : strProblem;
}

void CMidiInput::OpenSystem(int nApi, const char* szSystem, const MidiInputOptions& options,
                            std::string& strProblem)
{
    const auto api = static_cast<RtMidi::Api>(nApi);
    // RtMidi's own texts name its internals; the user is told which system is missing.
    const auto fail = [&]
    {
        if (!strProblem.empty())
            strProblem += "; ";
        strProblem += std::string("no ") + szSystem;
    };

    std::string strError;
    std::unique_ptr<Port> pMain = NewPort(api, m_settings, strError);
    if (!pMain)
        return fail();
    pMain->m_pIn->openVirtualPort(kPortName);
    if (!pMain->m_strError.empty())
        return fail();

    // One more port per source: RtMidi connects a port to one source only.
    const unsigned int nSources = pMain->m_pIn->getPortCount();
    std::vector<std::string> sources;
    for (unsigned int i = 0; i < nSources; ++i)
        sources.push_back(pMain->m_pIn->getPortName(i));
    m_ports.push_back(std::move(pMain));
    for (unsigned int i = 0; i < sources.size(); ++i)
    {
        if (!WantsSource(api, options.m_strConnect, sources[i]))
            continue;
        std::unique_ptr<Port> pPort = NewPort(api, m_settings, strError);
        if (!pPort)
            continue;
        pPort->m_pIn->openPort(i, kPortName);
        pPort->m_strSource = sources[i];
        if (pPort->m_strError.empty())
            m_ports.push_back(std::move(pPort));
    }
}

void CMidiInput::Close()
{
    if (m_watcher.joinable())
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bStopWatch = true;
        }
        m_wake.notify_all();
        m_watcher.join();
    }
    const std::lock_guard lock(m_mutex);
    m_bStopWatch = false;
    for (const std::unique_ptr<Port>& pPort : m_ports)
        ClosePort(*pPort);
    m_ports.clear();
}

bool CMidiInput::IsOpen() const
{
    const std::lock_guard lock(m_mutex);
    return !m_ports.empty();
}

int CMidiInput::Dropped() const
{
    const std::lock_guard lock(m_mutex);
    int nDropped = m_nDroppedClosed;
    for (const std::unique_ptr<Port>& pPort : m_ports)
        nDropped += pPort->m_mapper.Dropped();
    return nDropped;
}

void CMidiInput::ClosePort(Port& port)
{
    // Destroying the port closes its client and joins the MIDI system's threads that ran its callback;
    // only then is its mapper ours alone.
    port.m_pIn.reset();
    port.m_mapper.ReleaseAll();
    m_nDroppedClosed += port.m_mapper.Dropped();
}

void CMidiInput::StartWatcher(const MidiInputOptions& options)
{
    // The watcher lists sources through clients of its own: the ports' clients belong to their
    // callbacks' threads. Made here, so that a system whose client cannot be made is not watched.
    std::vector<std::unique_ptr<Port>> listers;
    std::string strError;
    const auto add = [&](RtMidi::Api api)
    {
        const std::lock_guard lock(m_mutex);
        const bool bConnected =
            std::ranges::any_of(m_ports, [&](const std::unique_ptr<Port>& pPort)
                                { return pPort->m_nApi == api && !pPort->m_strSource.empty(); });
        if (!bConnected)
            return;
        if (std::unique_ptr<Port> pLister = NewPort(api, m_settings, strError))
            listers.push_back(std::move(pLister));
    };
    if (options.m_bAlsa)
        add(RtMidi::LINUX_ALSA);
    if (options.m_bJack)
        add(RtMidi::UNIX_JACK);
    if (!listers.empty())
        m_watcher = std::thread(&CMidiInput::Watch, this, std::move(listers));
}

void CMidiInput::Watch(std::vector<std::unique_ptr<Port>> listers)
{
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kWatchPeriod, [this] { return m_bStopWatch; }))
    {
        // Listing asks the MIDI system's server: done without the lock, which Close and Dropped take.
        lock.unlock();
        std::vector<std::pair<int, std::vector<std::string>>> listed;
        for (const std::unique_ptr<Port>& pLister : listers)
        {
            std::vector<std::string> names;
            const unsigned int nCount = pLister->m_pIn->getPortCount();
            for (unsigned int i = 0; i < nCount; ++i)
                names.push_back(pLister->m_pIn->getPortName(i));
            listed.emplace_back(pLister->m_nApi, std::move(names));
        }
        lock.lock();
        for (const auto& [nApi, names] : listed)
            DropVanished(nApi, names);
    }
}

void CMidiInput::DropVanished(int nApi, const std::vector<std::string>& listed)
{
    // Runs with m_mutex held; the callbacks never take it, so closing a port here blocks only a Close
    // or Dropped that comes meanwhile, for as long as the client takes to close.
    std::erase_if(m_ports,
                  [&](const std::unique_ptr<Port>& pPort)
                  {
                      if (pPort->m_nApi != nApi || pPort->m_strSource.empty() ||
                          std::ranges::find(listed, pPort->m_strSource) != listed.end())
                          return false;
                      ClosePort(*pPort);
                      return true;
                  });
}
