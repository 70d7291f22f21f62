// The signals that end the process by default and come from outside it:
// caught, so that the records kept for them go out whole before they end it.
#pragma once

namespace niz::platform {

// Catches each ending signal (hang-up, interrupt, quit, terminate, the two
// user signals, the three timers, I/O, power, stack fault, processor limit
// and the real-time ones) that the process was not started ignoring: one
// ignored (nohup, a background job of a shell without job control) stays
// ignored, and every other signal keeps what it had. A caught one writes
// the records kept for it (kept-records.h) at their place, with every
// ending signal held off, then ends the process by itself. Called again,
// it changes nothing.
void catchEndingSignals();

} // namespace niz::platform
