// Runs the built program through pipes or on a pseudo-terminal, capturing all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace niz::testing {

struct RunResult {
  std::string standardOutput; // standard output; on a terminal with the echo
  std::string standardError;  // standard error
  int exitStatus;             // 1000 + the signal after one; -1 after a timeout
};

// Limits on the program's process. The address space is limited from the
// start; the descriptors only once the program first waits for standard
// input (its input is held back until then), since the dynamic loader needs
// a descriptor of its own before the program runs.
struct ResourceLimits {
  std::optional<std::uint64_t> openFiles;    // RLIMIT_NOFILE: one above the highest descriptor
  std::optional<std::uint64_t> addressSpace; // RLIMIT_AS, in bytes
  bool unprivileged{false};                  // run as user nobody when the tests run as root
  std::optional<std::uint64_t> fileSize{};   // RLIMIT_FSIZE, in bytes (ulimit -f)
  bool withoutDevices{false}; // /dev is an empty file system of a private mount namespace
  bool hangUpIgnored{false};  // started ignoring SIGHUP, as under nohup
  // Writes of more bytes to standard output are refused with EINVAL, as by
  // a device with a limit per write.
  std::optional<std::uint32_t> outputWriteLimit{};
  // An alarm this many microseconds after the exec: the timer of a timeout
  // started before the program, which survives the exec.
  std::optional<std::uint32_t> alarmAfter{};
  // Traced by the test from the exec on, stopped there: see HeldChild.
  bool heldAtEachCall{false};
};

// Whether a run withoutDevices can be had here (it needs root and mount
// namespaces); when not, `why` says what failed.
bool devicesCanBeHidden(std::string& why);
// Whether a run with an outputWriteLimit can be had here (it needs a seccomp
// filter); when not, `why` says what failed.
bool writeLimitsCanBeSet(std::string& why);
// Whether an unprivileged run can be had here: as root it needs user nobody
// and a program and temporary directory nobody can reach; when not, `why`
// says what failed.
bool unprivilegedRunsCanBeHad(std::string& why);
// Whether runOnTerminal and runWithTypedAhead can be had here: a
// pseudo-terminal whose slave opens by its name; when not, `why` says why.
bool terminalsCanBeHad(std::string& why);

// Which standard streams are the terminal in runOnTerminal.
enum class TerminalSides : std::uint8_t {
  InputAndOutput, // both: the program has one console unit
  InputOnly,      // standard output goes to a pipe
  OutputOnly,     // standard input is a pipe holding every typed line
};

// Typed as a line of its own: Ctrl-D at the start of a line, end of input.
inline constexpr std::string_view endOfInputKey{"\x04"};

// Longest a run may take before the child is killed and the test fails.
inline constexpr int runTimeoutSeconds{20};

// Runs the program in `workDirectory` with `input` as the whole of standard
// input (a pipe, closed after the last byte) and standard output and
// standard error captured from pipes.
RunResult runWithPipes(std::string_view input, const std::filesystem::path& workDirectory,
                       const ResourceLimits& limits = {});

// Runs the program in `workDirectory` with standard input opened on
// `inputFile` (a device such as /dev/zero, or a file), standard output and
// standard error captured from pipes.
RunResult runWithInputFrom(const std::filesystem::path& inputFile,
                           const std::filesystem::path& workDirectory);

// Runs the program in `workDirectory` on a fresh pseudo-terminal: canonical
// input and echo on, output post-processing off (the program's CR LF arrive
// unchanged; the echo of Enter is a bare LF). Standard error is a separate
// pipe. Each entry of `typedLines` is typed followed by Enter, except
// endOfInputKey, which is typed alone.
//
// subtle: a line is typed only once the program sits blocked in a read of
// standard input, and the next only after that read has taken it, so the
// echo of every line lands right after the output that preceded the read,
// as it would for a person at the keyboard. Lines left when the program ends
// are never typed; a program that asks for a line after the last one is
// killed and the test fails. With OutputOnly all lines are in the pipe from
// the start, and the end-of-input key ends what is typed there.
RunResult runOnTerminal(const std::vector<std::string>& typedLines,
                        const std::filesystem::path& workDirectory,
                        TerminalSides sides = TerminalSides::InputAndOutput,
                        const ResourceLimits& limits = {});

// A fresh empty directory under the system's temporary directory, removed
// with all it holds when the object goes.
class WorkDirectory {
public:
  WorkDirectory();
  ~WorkDirectory();
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the directory.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
  std::filesystem::path path_; // the directory made
};

// The bytes of a regular file, or nothing when `file` is not one.
std::optional<std::string> readFileBytes(const std::filesystem::path& file);

// True when this build runs under AddressSanitizer, which reserves more
// address space than a memory limit allows and needs descriptors at exit.
constexpr bool builtWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

} // namespace niz::testing
