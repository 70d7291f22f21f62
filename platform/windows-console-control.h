// The console's control events that end the process, through Win32 calls:
// caught, so that the records kept for them go out whole before they end it.
#pragma once

#include <cstdint>

namespace niz::platform {

// The status a console program ends with when a control event ends it, as
// the system's own handler ends it (STATUS_CONTROL_C_EXIT).
inline constexpr std::uint32_t controlExitStatus{0xC000013AU};

// Whether a control event ends the process by default, and so is caught:
// Ctrl-C, Ctrl-Break, the closing of the console window, logoff and
// shutdown.
bool endsTheProcess(std::uint32_t event);

// Has every control event that ends the process write the records kept for
// it (kept-records.h) at their place, then end the process with
// controlExitStatus. Ctrl-C that the process was started ignoring stays
// ignored: the system does not hand it to any handler. To be called on the
// thread that runs the program; called again, it changes nothing.
void catchConsoleControl();

// What the system runs on a thread of its own for each control event
// (exposed for the tests, which run it as the system does). For an event
// that ends the process: waits for a write of a file or of a report under
// way (WholeWrite), holds the program's thread still, writes the kept
// records and ends the process; a second event meanwhile waits for good,
// so nothing is written twice. Returns 0 for any other event, which the
// system then handles.
int __stdcall onConsoleControl(unsigned long event);

// Held by the program's thread while it writes a file or a report: a
// control event ends the process only once the write is done, so that no
// record the write holds and no report is torn.
class WholeWrite {
public:
  WholeWrite();
  ~WholeWrite();
  WholeWrite(const WholeWrite&) = delete;
  WholeWrite& operator=(const WholeWrite&) = delete;
};

} // namespace niz::platform
