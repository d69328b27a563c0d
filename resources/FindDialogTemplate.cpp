/*
 * Looks up a template by number among the program's three, returning nullptr otherwise.
 */
#include "DialogTemplate.h"

const DialogTemplate* FindDialogTemplate(int nId)
{
    for (const DialogTemplate* pTemplate : {&g_dlgTemplate130, &g_dlgTemplate138, &g_dlgTemplate139})
    {
        if (pTemplate->m_nId == nId)
        {
            return pTemplate;
        }
    }
    return nullptr;
}
