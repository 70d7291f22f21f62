// Record offsets past 4 GiB on the real system, as a large record number
// gives: on a 32-bit target they need the 64-bit file interface.
#include "platform/posix-platform.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/program-runner.h"

namespace niz::platform {
namespace {

TEST(PosixOffsets, ARecordPastFourGibibytesLandsThere) {
  const testing::WorkDirectory directory;
  const std::string name{(directory / "nizovi").string()};
  const CreateOutcome made{operatingSystem().createNew(name, AccessMode::ReadWrite)};
  ASSERT_EQ(made.refusal, CreateRefusal::None);
  // Cut to 32 bits, this offset would be 82: the second record's place.
  constexpr std::int64_t far{(std::int64_t{1} << 32) + 82};
  const std::string_view record{"far record\r\n"};
  const WriteOutcome put{operatingSystem().writeAt(made.handle, far, record)};
  if (put.written == 0 && put.refused) {
    operatingSystem().close(made.handle);
    GTEST_SKIP() << "the file system of " << directory.path() << " takes no file past 4 GiB";
  }
  ASSERT_EQ(put.written, record.size());
  std::array<char, 12> back{};
  EXPECT_EQ(operatingSystem().readAt(made.handle, far, back).count, record.size());
  EXPECT_EQ(std::string_view(back.data(), back.size()), record);
  EXPECT_EQ(operatingSystem().readAt(made.handle, 82, back).count, back.size());
  EXPECT_EQ(std::string_view(back.data(), back.size()), std::string(back.size(), '\0'))
      << "the record landed at its offset cut to 32 bits";
  EXPECT_EQ(operatingSystem().close(made.handle), CloseOutcome::Closed);
  EXPECT_EQ(std::filesystem::file_size(directory / "nizovi"),
            static_cast<std::uintmax_t>(far) + record.size());
}

} // namespace
} // namespace niz::platform
