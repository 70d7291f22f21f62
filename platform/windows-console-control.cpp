// The handler of the console's ending control events, through Win32 calls.
#include "platform/windows-console-control.h"

#include <cstddef>
#include <span>

#include "platform/kept-records.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace niz::platform {
namespace {

// The thread that runs the program, held still while the kept records go
// out: the system runs a handler on a thread of its own, beside it.
HANDLE programThread{nullptr};

// Taken by a write that must not be torn and by a handler for good.
SRWLOCK wholeWrites = SRWLOCK_INIT;

// subtle: SuspendThread only asks for the stop; reading the thread's
// context waits until it has stopped, so the kept records read after it
// are the last the thread published.
void holdProgramThreadStill() {
  if (programThread == nullptr || ::GetThreadId(programThread) == ::GetCurrentThreadId()) {
    return;
  }
  if (::SuspendThread(programThread) == static_cast<DWORD>(-1)) {
    return;
  }
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  (void)::GetThreadContext(programThread, &context);
}

std::size_t writeAtOffset(Handle file, std::int64_t offset, std::span<const char> bytes) {
  OVERLAPPED position{};
  const auto bits{static_cast<std::uint64_t>(offset)};
  position.Offset = static_cast<DWORD>(bits & 0xFFFFFFFFU);
  position.OffsetHigh = static_cast<DWORD>(bits >> 32U);
  DWORD put{0};
  const DWORD size{static_cast<DWORD>(bytes.size())}; // kept records are at most 256 KiB
  if (::WriteFile(::LongToHandle(file), bytes.data(), size, &put, &position) == FALSE) {
    return 0;
  }
  return put;
}

} // namespace

bool endsTheProcess(std::uint32_t event) {
  switch (event) {
  case CTRL_C_EVENT:
  case CTRL_BREAK_EVENT:
  case CTRL_CLOSE_EVENT:
  case CTRL_LOGOFF_EVENT:
  case CTRL_SHUTDOWN_EVENT:
    return true;
  default:
    return false;
  }
}

int __stdcall onConsoleControl(unsigned long event) {
  if (!endsTheProcess(event)) {
    return FALSE;
  }
  // Never given back: the process ends in this handler.
  ::AcquireSRWLockExclusive(&wholeWrites);
  holdProgramThreadStill();
  writeOutKept(writeAtOffset);
  // subtle: ending here and at once, as an ending signal does, runs no
  // library clean-up on the stopped thread's behalf, which could wait for a
  // lock that thread holds.
  ::TerminateProcess(::GetCurrentProcess(), controlExitStatus);
  return TRUE;
}

void catchConsoleControl() {
  static const bool caught{[] {
    (void)::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                            &programThread, THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, 0);
    return ::SetConsoleCtrlHandler(onConsoleControl, TRUE) != FALSE;
  }()};
  (void)caught;
}

WholeWrite::WholeWrite() { ::AcquireSRWLockExclusive(&wholeWrites); }

WholeWrite::~WholeWrite() { ::ReleaseSRWLockExclusive(&wholeWrites); }

} // namespace niz::platform
