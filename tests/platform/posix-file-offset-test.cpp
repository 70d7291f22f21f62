// Where standard output's next byte lands, on real descriptors: a regular
// file's offset (its end when it appends), none for anything else.
#include "platform/posix-platform.h"

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/program-runner.h"

namespace niz::platform {
namespace {

TEST(PosixFileOffset, ARegularFileHasItsOffsetAndNothingElseHasOne) {
  const testing::WorkDirectory directory;
  const std::string name{(directory / "out").string()};
  const int file{::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600)};
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, std::string(1500, 'x').data(), 1500), 1500);
  ASSERT_EQ(::lseek(file, 1000, SEEK_SET), 1000);
  const int appending{::open(name.c_str(), O_WRONLY | O_APPEND)};
  ASSERT_GE(appending, 0);
  int pipeEnds[2]{};
  ASSERT_EQ(::pipe(pipeEnds), 0);
  int socketEnds[2]{};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds), 0);
  const int null{::open("/dev/null", O_WRONLY)};
  struct Case {
    const char* what;                   // the descriptor
    int handle;                         // it
    std::optional<std::int64_t> offset; // where its next write lands
  };
  // descriptor | handle | offset
  const Case cases[]{
      {"a regular file moved to 1000", file, 1000},
      {"the same file appending", appending, 1500},
      {"a pipe", pipeEnds[1], std::nullopt},
      {"a socket", socketEnds[0], std::nullopt},
      {"/dev/null", null, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operatingSystem().regularFileOffset(c.handle), c.offset) << c.what;
  }
  for (const int handle :
       {file, appending, pipeEnds[0], pipeEnds[1], socketEnds[0], socketEnds[1], null}) {
    ::close(handle);
  }
}

} // namespace
} // namespace niz::platform
