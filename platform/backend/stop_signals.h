// A request from outside to end the program: SIGINT (Ctrl-C) or SIGTERM (a service manager,
// `kill`). Once caught, the loops finish the frame they are in, let the game keep what it has
// not kept yet, and end in good order. A second signal of the same kind ends the program at
// once, as if none had been caught, for a program that does not get out by itself.
#pragma once

namespace backend {

// Catches SIGINT and SIGTERM from now on (a process-wide matter: main calls it once).
void CatchStopSignals();
// The signal that asked the program to end (SIGINT or SIGTERM), 0 while none has.
int StopSignal();
// "SIGINT", "SIGTERM", or "a signal" for any other.
const char* StopSignalName(int signal);

}  // namespace backend
