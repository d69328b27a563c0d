#include "VelmoraApp.h"

#include "DeleteStoredData.h"
#include "DigitalSettingDialog.h"
#include "FrameDialog.h"
#include "LoadSettings.h"

#include <cstdio>

CVelmoraApp::CVelmoraApp(SoundDeviceFactory deviceFactory) : m_deviceFactory(std::move(deviceFactory)) {}

bool CVelmoraApp::InitInstance()
{
    LoadSettings();
    // Replaced settings are said on stderr too; the window shows them in its information line.
    if (!g_strSettingsNotice.empty())
        std::fprintf(stderr, "velmora: %s\n", g_strSettingsNotice.c_str());
    {
        CFrameDialog mainWnd(m_deviceFactory);
        m_pMainWnd = &mainWnd;
        mainWnd.SetSettingHandler(
            [this, &mainWnd]
            {
                CDigitalSettingDialog dialog(*this, &mainWnd);
                dialog.exec();
            });
        mainWnd.exec();
        m_pMainWnd = nullptr;
    }
    // The main window's cancel has stopped the engine threads; nothing uses the folder any more.
    if (m_bDeleteSettings != 0)
        DeleteStoredData();
    return false;
}
