// SIGTERM and SIGINT (Ctrl-C) as a request to stop: the handler only sets a flag, which the loops that
// play (the game loop, the report's runs) read at each frame, so the program ends through its own
// clean-up (saves written, temporary folders removed). A second signal of the kind ends it at once.
// Any thread reads (the report plays its runs on several); the handler may run anywhere.
#pragma once

namespace app {

// Installs the handlers for SIGTERM and SIGINT.
void CatchStopSignals();
// The signal that asked to stop, 0 while none did.
int StopSignal();

}  // namespace app
