// What a write that stored less than it was given is reported as, one table
// for every system the program runs on.
#pragma once

#include <cstdint>

namespace niz::platform {

enum class WriteFailure : std::uint8_t {
  NoRoom,  // the device has no room for the bytes: the disk is full
  Refused, // the system will not take them: access, the device or the reader
};

struct WriteFailureRow {
  std::uint32_t code;   // the system's error number: errno, or a Win32 error
  WriteFailure failure; // how the write's failure is reported
};

// The failure that the system's error `code` of a write stands for. Only
// the codes that mean the device is out of room are NoRoom; every other
// refusal, listed in the table or not, is Refused, for telling a user that
// the disk is full when it is not sends them looking in the wrong place.
WriteFailure writeFailureOf(std::uint32_t code);

} // namespace niz::platform
