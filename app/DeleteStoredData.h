#pragma once

// The clean-up after the user asked to remove everything the program stored: the tone files of the
// folder in force, that folder when it is then empty, and the whole settings store. Every failure is
// ignored and the next step still runs. Runs after the main window has closed, when no engine thread
// is left.
void DeleteStoredData();
