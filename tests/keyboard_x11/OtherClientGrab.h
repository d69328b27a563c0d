#pragma once

// Another X client on the test's display (DISPLAY), which can take the whole keyboard for a while as
// desktop daemons do for media keys. Xlib stays inside OtherClientGrab.cpp: its macros collide with
// Qt names.
class COtherClientGrab
{
public:
    COtherClientGrab();
    ~COtherClientGrab();
    COtherClientGrab(const COtherClientGrab&) = delete;
    COtherClientGrab& operator=(const COtherClientGrab&) = delete;

    bool IsConnected() const { return m_pDisplay != nullptr; }
    // Grabs the keyboard on the root window and waits until the server has done it.
    bool Grab();
    // Lets it go and waits until the server has done it.
    void Ungrab();

private:
    void* m_pDisplay; // Xlib's Display
};
