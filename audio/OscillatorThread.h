#pragma once

struct EngineThreadParams;

// The second oscillator thread, run beside the streaming thread in two-thread mode. While the run
// event is set it polls the shared render context, and renders each pending chunk from its last frame
// down until it meets the streaming thread coming up. Ends when params->m_bStop is found set or the
// quit event is set; then marks the context so that no render call waits for it any more, and
// releases params->m_hExitSemaphore once. Returns 0.
unsigned OscillatorThreadProc(EngineThreadParams* params);
