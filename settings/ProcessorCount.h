#pragma once

// Processors configured on the machine (all of them, not only those this process may run on), or 0
// when the system does not tell.
int CountMachineProcessors();

// CountMachineProcessors unless the settings environment names a count.
int ProcessorsInForce();
