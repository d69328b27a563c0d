/*
 * Function-local static: built on the first call and shared by every later caller.
 */
#include "SettingsEnvironment.h"

CSettingsEnvironment& SettingsEnvironment()
{
    static CSettingsEnvironment s_environment;
    return s_environment;
}
