#pragma once

#include <functional>
#include <string>

// The one line that says why there is no sound (no device, a refused rate, a lost server, a setting
// that was replaced), shared by the device layer, which reports, and the window or the renderer,
// which show it. Empty while all is well. Never touched by the audio callback.

// Replaces the line; an empty line says all is well again. The listener, if any, hears every change.
void ReportDeviceProblem(const std::string& strLine);
// The line in force.
std::string DeviceProblem();

// Called with each new line, on the thread that reports it, while the line's lock is held: keep it
// short (post the line on to where it is shown) and never report from inside it. An empty function
// removes the listener; once that call has returned, the old listener is no longer called.
using DeviceProblemListener = std::function<void(const std::string& strLine)>;
void SetDeviceProblemListener(DeviceProblemListener listener);
