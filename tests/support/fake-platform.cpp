// The scripted platform of the tests.
#include "support/fake-platform.h"

#include <algorithm>
#include <cstdlib>

namespace niz::testing {
namespace {

// Stores what fits under `room` (when set) and reports a short write.
platform::WriteOutcome storeWithin(std::string& sink, std::span<const char> bytes,
                                   std::optional<std::size_t>& room, std::size_t at) {
  std::size_t count{bytes.size()};
  // `room` is the caller's own counter, so it shrinks from call to call: with room for 10 bytes,
  // two writes of 6 store 6 and then 4, and later ones store 0.
  if (room.has_value()) {
    count = std::min(count, *room);
    *room -= count;
  }
  // A write that starts past the end fills the gap with zero bytes; one inside the contents
  // overwrites in place and keeps the tail.
  if (sink.size() < at + count) {
    sink.resize(at + count, '\0');
  }
  std::copy_n(bytes.data(), count, sink.begin() + static_cast<std::ptrdiff_t>(at));
  return {count, false};
}

} // namespace

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

const FakeFile* FakePlatform::file(const std::string& name) const {
  // The map is keyed by handle, so a name needs a walk. Closed files are found too, which keeps
  // their names taken until removeFile.
  for (const auto& [handle, entry] : files) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

void FakePlatform::prepareProcess() { ++preparations; }

platform::ReadOutcome FakePlatform::readStandardInput(std::span<char> into) {
  // Runs before the failure flag and the chunks are looked at, so the hook can still change what
  // this very read delivers.
  if (beforeInputRead) {
    beforeInputRead(*this);
  }
  if (failInputRead) {
    failInputRead = false;
    return {0, true};
  }
  if (input.empty()) {
    // Zero bytes without the failure flag, unlike the failed read above.
    return {0, false};
  }
  std::string& chunk{input.front()};
  // One read never joins two chunks: with "ab" and "cd" queued, a request for 3 bytes gets "ab".
  // An empty chunk gives one read of zero bytes and is then dropped.
  const std::size_t count{std::min(into.size(), chunk.size())};
  std::copy_n(chunk.data(), count, into.data());
  chunk.erase(0, count);
  if (chunk.empty()) {
    input.pop_front();
  }
  return {count, false};
}

platform::WriteOutcome FakePlatform::write(platform::Handle handle, std::span<const char> bytes) {
  if (handle == platform::standardError) {
    standardError.append(bytes.data(), bytes.size());
    transcript.append(bytes.data(), bytes.size());
    return {bytes.size(), false};
  }
  if (handle == platform::standardInput) {
    writtenToInput.append(bytes.data(), bytes.size());
    return {bytes.size(), false};
  }
  outputWriteSizes.push_back(bytes.size());
  if (refuseOutput) {
    return {0, true};
  }
  const platform::WriteOutcome outcome{
      storeWithin(standardOutput, bytes, outputRoom, standardOutput.size())};
  transcript.append(bytes.data(), outcome.written);
  return outcome;
}

bool FakePlatform::isTerminal(platform::Handle handle) {
  if (handle == platform::standardInput) {
    return inputTerminal;
  }
  if (handle == platform::standardOutput) {
    return outputTerminal;
  }
  return false;
}

std::optional<std::int64_t> FakePlatform::regularFileOffset(platform::Handle handle) {
  if (handle != platform::standardOutput || !outputFileStart.has_value()) {
    return {};
  }
  return *outputFileStart + static_cast<std::int64_t>(standardOutput.size());
}

platform::CreateOutcome FakePlatform::createNew(std::string_view name, platform::AccessMode mode) {
  if (!createRefusals.empty()) {
    const platform::CreateRefusal refusal{createRefusals.front()};
    createRefusals.pop_front();
    if (refusal != platform::CreateRefusal::None) {
      return {-1, refusal};
    }
  }
  if (file(std::string{name}) != nullptr) {
    return {-1, platform::CreateRefusal::Exists};
  }
  const platform::Handle handle{nextHandle++};
  files[handle] = FakeFile{std::string{name}, {}, true, mode, 0};
  return {handle, platform::CreateRefusal::None};
}

platform::ReadOutcome FakePlatform::readAt(platform::Handle handle, std::int64_t offset,
                                           std::span<char> into) {
  ++fileReads;
  lastReadOffset = offset;
  lastReadSize = into.size();
  fileReadRanges.emplace_back(offset, into.size());
  const bool reachesUnreadable{unreadableByte.has_value() && offset <= *unreadableByte &&
                               *unreadableByte < offset + static_cast<std::int64_t>(into.size())};
  if (failFileReads || reachesUnreadable || !files.contains(handle)) {
    ++refusedFileReads;
    return {0, true};
  }
  const std::string& bytes{files[handle].bytes};
  if (offset < 0 || static_cast<std::size_t>(offset) >= bytes.size()) {
    return {0, false};
  }
  const auto at{static_cast<std::size_t>(offset)};
  const std::size_t count{std::min(into.size(), bytes.size() - at)};
  std::copy_n(bytes.data() + at, count, into.data());
  return {count, false};
}

platform::WriteOutcome FakePlatform::writeAt(platform::Handle handle, std::int64_t offset,
                                             std::span<const char> bytes) {
  ++fileWrites;
  if (duringFileWrite) {
    duringFileWrite(*this);
  }
  fileWriteSizes.push_back(bytes.size());
  fileWriteOffsets.push_back(offset);
  if (refuseFileWrites || !files.contains(handle)) {
    return {0, true};
  }
  return storeWithin(files[handle].bytes, bytes, fileRoom, static_cast<std::size_t>(offset));
}

platform::CloseOutcome FakePlatform::close(platform::Handle handle) {
  ++closes;
  if (files.contains(handle)) {
    ++files[handle].closes;
  }
  if (!files.contains(handle) || !files[handle].open) {
    return platform::CloseOutcome::Refused; // as the system does for a handle not open
  }
  files[handle].open = false;
  return fileCloseOutcome;
}

void FakePlatform::removeFile(std::string_view name) {
  for (auto entry{files.begin()}; entry != files.end(); ++entry) {
    if (entry->second.name == name) {
      // Erasing invalidates the iterator, so the loop must end here; createNew admits no second
      // file of the same name.
      files.erase(entry);
      return;
    }
  }
}

void FakePlatform::onIntegerDivideByZero(void (*handler)()) { integerDivideHandler = handler; }

void* FakePlatform::allocate(std::size_t bytes) {
  // The limit applies to each request by itself, not to the sum of live blocks.
  if (allocationLimit.has_value() && bytes > *allocationLimit) {
    return nullptr;
  }
  // malloc(0) may return null, which would look like a refusal, so at least one byte is requested.
  void* block{std::malloc(bytes == 0 ? 1 : bytes)};
  if (block != nullptr) {
    ++liveAllocations;
  }
  return block;
}

void FakePlatform::release(void* block) {
  // Null was never counted by allocate, so it must not lower the unsigned counter.
  if (block != nullptr) {
    --liveAllocations;
    std::free(block);
  }
}

// Throwing keeps the promise not to return and unwinds to whoever catches ProgramExit, such as
// exitOf or runInProcess.
void FakePlatform::exitProcess(int status) { throw ProgramExit{status}; }

} // namespace niz::testing
