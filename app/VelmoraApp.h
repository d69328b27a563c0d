#pragma once

#include "SoundDevice.h"

class CFrameDialog;

// The application: its InitInstance carries the whole life of the program, from the settings load
// through the modal main window to the clean-up the user may have asked for.
class CVelmoraApp
{
public:
    // deviceFactory makes the sound device of the main window's engine threads.
    explicit CVelmoraApp(SoundDeviceFactory deviceFactory);
    CVelmoraApp(const CVelmoraApp&) = delete;
    CVelmoraApp& operator=(const CVelmoraApp&) = delete;

    // Loads the settings, runs the main window until it closes, then removes the tone files, their
    // folder and the settings store when m_bDeleteSettings was set meanwhile. Always false: there is
    // nothing left to run afterwards. Needs a QApplication.
    bool InitInstance();

    // Set (to 1) by the settings dialog's delete button while the main window runs.
    int m_bDeleteSettings = 0;
    // The main window while it runs, else null.
    CFrameDialog* m_pMainWnd = nullptr;

private:
    SoundDeviceFactory m_deviceFactory;
};
