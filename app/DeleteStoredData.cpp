/*
 * Deletes the tone files of the current data folder, then unregisters the settings.
 */
#include "DeleteStoredData.h"

#include "DataFolder.h"
#include "DeleteToneFiles.h"
#include "VelmoraSettings.h"

void DeleteStoredData()
{
    DeleteToneFiles(DatFolderPath());
    CVelmoraSettings::Unregister();
}
