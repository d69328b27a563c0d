/*
 * Keeps one process-wide problem line and an optional listener, both behind the same mutex. The
 * function-local static creates them on first use.
 */
#include "DeviceStatus.h"

#include <mutex>

namespace
{
struct DeviceStatus
{
    std::mutex m_mutex;
    std::string m_strLine;
    DeviceProblemListener m_listener;
};

DeviceStatus& Status()
{
    static DeviceStatus status;
    return status;
}
} // namespace

void ReportDeviceProblem(const std::string& strLine)
{
    DeviceStatus& status = Status();
    std::lock_guard<std::mutex> lock(status.m_mutex);
    // A repeated line is neither stored again nor passed to the listener.
    if (status.m_strLine == strLine)
        return;
    status.m_strLine = strLine;
    if (status.m_listener)
        status.m_listener(strLine);
}

std::string DeviceProblem()
{
    DeviceStatus& status = Status();
    std::lock_guard<std::mutex> lock(status.m_mutex);
    return status.m_strLine;
}

void SetDeviceProblemListener(DeviceProblemListener listener)
{
    DeviceStatus& status = Status();
    std::lock_guard<std::mutex> lock(status.m_mutex);
    // Because the swap happens under the lock, a report already in progress finishes with the old
    // listener before this call returns.
    status.m_listener = std::move(listener);
}
