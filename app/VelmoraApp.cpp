#include "VelmoraApp.h"

#include "DeleteStoredData.h"
#include "DigitalSettingDialog.h"
#include "FrameDialog.h"
#include "LoadSettings.h"

CVelmoraApp::CVelmoraApp(SoundDeviceFactory deviceFactory) : m_deviceFactory(std::move(deviceFactory)) {}

bool CVelmoraApp::InitInstance()
{
    LoadSettings();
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
