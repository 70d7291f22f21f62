// What a test sees of the program's process while it runs: the call it
// sleeps in, whether the fork has become the program yet, what it wrote.
// subtle: under an emulator (qemu-user) the process is the host's emulator,
// so /proc shows the host's call numbers, which CMake passes in, and the
// emulator's image with the program as its first argument.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/types.h>

namespace niz::testing {

// Call numbers as /proc/<pid>/syscall shows them.
struct WatchedCalls {
  long read;  // read(2)
  long write; // write(2)
  long poll;  // poll(2); -1 where only ppoll exists (arm64)
  long ppoll; // ppoll(2)
};

#if defined(NIZ_EMULATOR)
inline constexpr WatchedCalls watchedCalls{NIZ_HOST_CALLS};
#elif defined(SYS_poll)
inline constexpr WatchedCalls watchedCalls{SYS_read, SYS_write, SYS_poll, SYS_ppoll};
#else
inline constexpr WatchedCalls watchedCalls{SYS_read, SYS_write, -1, SYS_ppoll};
#endif

// The text of /proc/<child>/<entry>, or "" once the child has gone.
inline std::string procText(pid_t child, const char* entry) {
  std::ifstream file{"/proc/" + std::to_string(child) + "/" + entry};
  return {std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{}};
}

// The child sleeps in the call `number` with `firstArgument` (as "0x1").
inline bool sleepsIn(pid_t child, long number, const std::string& firstArgument) {
  return procText(child, "syscall").starts_with(std::to_string(number) + " " + firstArgument + " ");
}

// The fork has become the program: before the exec it is still the test.
inline bool runsTheProgram(pid_t child) {
#if defined(NIZ_EMULATOR)
  using namespace std::string_literals;
  return procText(child, "cmdline") == NIZ_EMULATOR "\0"s NIZ_PROGRAM "\0"s;
#else
  std::error_code failed;
  const std::filesystem::path image{
      std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", failed)};
  return !failed && image == std::filesystem::path{NIZ_PROGRAM};
#endif
}

// Standard error less the emulator's own note of a signal that dumps core
// ("qemu: uncaught target signal 3 (Quit) - core dumped"), which the
// program never writes.
inline std::string withoutEmulatorNotes(std::string error) {
#if defined(NIZ_EMULATOR)
  constexpr std::string_view note{"qemu: uncaught target signal "};
  if (const auto at{error.find(note)}; at != std::string::npos) {
    const auto end{error.find('\n', at)};
    error.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
  }
#endif
  return error;
}

} // namespace niz::testing
