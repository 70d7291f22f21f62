// Closing a file on the real system: a close that the system refuses is
// told apart from one that went through.
#include "platform/posix-platform.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/program-runner.h"

namespace niz::platform {
namespace {

TEST(PosixClose, AClosedFileIsClosedAndAHandleNotOpenIsRefused) {
  const testing::WorkDirectory directory;
  const std::string name{(directory / "nizovi").string()};
  const CreateOutcome made{operatingSystem().createNew(name, AccessMode::ReadWrite)};
  ASSERT_EQ(made.refusal, CreateRefusal::None);
  ASSERT_EQ(operatingSystem().writeAt(made.handle, 0, std::string_view{"x\r\n"}).written, 3U);
  EXPECT_EQ(operatingSystem().close(made.handle), CloseOutcome::Closed);
  // The same handle again is no longer open: the system refuses it.
  EXPECT_EQ(operatingSystem().close(made.handle), CloseOutcome::Refused);
  EXPECT_EQ(testing::readFileBytes(directory / "nizovi"), "x\r\n");
}

} // namespace
} // namespace niz::platform
