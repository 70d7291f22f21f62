// How a refused write is reported: only a device out of room is "no space".
#include "platform/write-failure.h"

#include <cerrno>
#include <cstdint>

#include <gtest/gtest.h>

namespace niz::platform {
namespace {

struct FailureCase {
  int error;            // errno of the write
  WriteFailure failure; // how it is reported
};

constexpr WriteFailure noRoom{WriteFailure::NoRoom};
constexpr WriteFailure refused{WriteFailure::Refused};

// errno | reported as
const FailureCase failureCases[] = {
    {ENOSPC, noRoom},  {EDQUOT, noRoom},      {EFBIG, noRoom},      {EACCES, refused},
    {EPERM, refused},  {EROFS, refused},      {EBADF, refused},     {EPIPE, refused},
    {EIO, refused},    {ECONNRESET, refused}, {ENXIO, refused},     {EMSGSIZE, refused},
    {EINVAL, refused}, {ENOTCONN, refused},   {ETIMEDOUT, refused}, // not in the table
};

TEST(WriteFailure, OnlyADeviceOutOfRoomIsNoRoom) {
  for (const FailureCase& row : failureCases) {
    EXPECT_EQ(writeFailureOf(static_cast<std::uint32_t>(row.error)), row.failure)
        << "errno " << row.error;
  }
}

} // namespace
} // namespace niz::platform
