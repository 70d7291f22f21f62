// The table of write failures of the system built for.
#include "platform/write-failure.h"

#include <algorithm>
#include <iterator>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <cerrno>
#endif

namespace niz::platform {
namespace {

constexpr WriteFailureRow row(auto code, WriteFailure failure) {
  return {static_cast<std::uint32_t>(code), failure};
}

#if defined(_WIN32)
// ERROR_DISK_QUOTA_EXCEEDED; not every set of headers names it.
constexpr std::uint32_t diskQuotaExceeded{1295};
#endif

constexpr WriteFailure noRoom{WriteFailure::NoRoom};
constexpr WriteFailure refused{WriteFailure::Refused};

// error | reported as; the refusals are listed to say why they are not
// "no room", any code missing here is a refusal too.
// clang-format off
constexpr WriteFailureRow writeFailures[]{
#if defined(_WIN32)
    row(ERROR_DISK_FULL, noRoom),           // the volume is full
    row(ERROR_HANDLE_DISK_FULL, noRoom),    // the same, told of a handle
    row(diskQuotaExceeded, noRoom),         // the user's quota is used up
    row(ERROR_FILE_TOO_LARGE, noRoom),      // the file would outgrow what the volume allows
    row(ERROR_ACCESS_DENIED, refused),      // no right to write there
    row(ERROR_WRITE_PROTECT, refused),      // a write-protected medium
    row(ERROR_LOCK_VIOLATION, refused),     // another process locked the range
    row(ERROR_INVALID_HANDLE, refused),     // the handle is closed or never was
    row(ERROR_BROKEN_PIPE, refused),        // the reader has gone
    row(ERROR_NO_DATA, refused),            // the pipe is being closed by its reader
    row(ERROR_NETNAME_DELETED, refused),    // the network connection went away
    row(ERROR_CRC, refused),                // the device failed the transfer
#else
    row(ENOSPC, noRoom),      // the file system is full
    row(EDQUOT, noRoom),      // the user's quota of blocks is used up
    row(EFBIG, noRoom),       // the file would pass the size limit or the largest file
    row(EACCES, refused),     // no right to write there
    row(EPERM, refused),      // the file may not be changed (sealed, append-only)
    row(EROFS, refused),      // a read-only file system
    row(EBADF, refused),      // not open for writing, or not open at all
    row(EPIPE, refused),      // the reader has gone
    row(ECONNRESET, refused), // the peer reset the connection: the reader has gone
    row(ENOTCONN, refused),   // a socket with nobody at the other end
    row(EIO, refused),        // the device failed the transfer
    row(ENXIO, refused),      // the device is gone
    row(EINVAL, refused),     // the object cannot be written as asked
    row(EMSGSIZE, refused),   // a message too large for the socket, even a record long
    row(ENOBUFS, refused),    // the system lacks buffers: not the device's room
#endif
};
// clang-format on

} // namespace

WriteFailure writeFailureOf(std::uint32_t code) {
  const auto* const found{
      std::find_if(std::begin(writeFailures), std::end(writeFailures),
                   [code](const WriteFailureRow& r) { return r.code == code; })};
  return found != std::end(writeFailures) ? found->failure : WriteFailure::Refused;
}

} // namespace niz::platform
