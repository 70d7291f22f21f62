// The least any program can do for one run of niz, as compare.sh measures it:
// a static x86-64 Linux program with no C library that reads the answers
// once and writes the same byte counts to the same places, in 256 KiB
// writev calls from one resident 64 KiB buffer (a write's cost does not
// depend on its bytes). With a file, it creates "nizovi" as niz does (never
// one that exists), and the read floor also reads its records back.
//
// Usage: true-limit OUTPUT_BYTES [FILE_BYTES [READ_BACK_BYTES]]
// Built by compare.sh with -nostdlib -static; the answers come on standard
// input.
#include <cstddef>
#include <cstdint>

namespace {

// System call numbers and flags of x86-64 Linux.
constexpr long sysRead{0};
constexpr long sysClose{3};
constexpr long sysReadv{19};
constexpr long sysWritev{20};
constexpr long sysOpenat{257};
constexpr long sysExitGroup{231};
constexpr long atCurrentFolder{-100};
constexpr long openReadWriteCreateNew{02 | 0100 | 0200}; // O_RDWR | O_CREAT | O_EXCL

long call(long number, long a = 0, long b = 0, long c = 0, long d = 0) {
  long result{};
  register long r10 asm("r10") = d;
  asm volatile("syscall"
               : "=a"(result)
               : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
               : "rcx", "r11", "memory");
  return result;
}

[[noreturn]] void leave(long status) {
  call(sysExitGroup, status);
  __builtin_unreachable();
}

struct Piece {
  void* base;        // where the bytes are
  std::size_t count; // how many
};

constexpr std::size_t bufferSize{65536};
constexpr std::size_t piecesPerCall{4}; // 256 KiB a call
alignas(4096) char buffer[bufferSize];

// Moves `total` bytes between `handle` and the buffer, 256 KiB a call.
void transfer(long number, long handle, std::int64_t total) {
  Piece pieces[piecesPerCall];
  while (total > 0) {
    long parts{0};
    std::int64_t asked{0};
    for (; parts < static_cast<long>(piecesPerCall) && asked < total; ++parts) {
      const std::int64_t left{total - asked};
      const auto count{static_cast<std::size_t>(left < static_cast<std::int64_t>(bufferSize)
                                                    ? left
                                                    : static_cast<std::int64_t>(bufferSize))};
      pieces[parts] = {buffer, count};
      asked += static_cast<std::int64_t>(count);
    }
    const long moved{call(number, handle, reinterpret_cast<long>(pieces), parts)};
    if (moved <= 0) {
      leave(1);
    }
    total -= moved;
  }
}

std::int64_t numberOf(const char* text) {
  std::int64_t value{0};
  for (; text != nullptr && *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
  }
  return value;
}

} // namespace

extern "C" [[noreturn, gnu::used]] void limitMain(long* stack) {
  const long argc{stack[0]};
  char** const argv{reinterpret_cast<char**>(stack + 1)};
  const std::int64_t outputBytes{argc > 1 ? numberOf(argv[1]) : 0};
  const std::int64_t fileBytes{argc > 2 ? numberOf(argv[2]) : 0};
  const std::int64_t readBackBytes{argc > 3 ? numberOf(argv[3]) : 0};
  // Resident: every page touched before the first write.
  for (std::size_t at{0}; at < bufferSize; at += 4096) {
    static_cast<volatile char*>(buffer)[at] = ' ';
  }
  (void)call(sysRead, 0, reinterpret_cast<long>(buffer), bufferSize);
  if (argc > 2) {
    const long file{call(sysOpenat, atCurrentFolder, reinterpret_cast<long>("nizovi"),
                         openReadWriteCreateNew, 0644)};
    if (file < 0) {
      leave(1);
    }
    transfer(sysWritev, file, fileBytes);
    if (readBackBytes > 0) {
      // A file opened for reading and writing reads from its start again
      // only after a seek; a fresh open of the same file is as cheap.
      (void)call(sysClose, file);
      const long again{call(sysOpenat, atCurrentFolder, reinterpret_cast<long>("nizovi"), 0)};
      transfer(sysReadv, again, readBackBytes);
      (void)call(sysClose, again);
    } else {
      (void)call(sysClose, file);
    }
  }
  transfer(sysWritev, 1, outputBytes);
  leave(0);
}

// The entry point: the stack holds argc and argv; realigned for the call.
asm(".globl _start\n"
    "_start:\n"
    "  mov %rsp, %rdi\n"
    "  and $-16, %rsp\n"
    "  call limitMain\n");
