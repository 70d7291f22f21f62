// Fuzz target: the formatted read of one record of "nizovi" with
// ReadBackFormat, as the file branch reads it back, on arbitrary records;
// taken from the record's columns, it must give what the item loop gives.
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/program-formats.h"
#include "fuzz/fuzz-run.h"
#include "statement/open-unit.h"
#include "statement/statement.h"

namespace niz::fuzz {
namespace {

constexpr UnitNumber recordUnit{60};
constexpr std::size_t recordSize{82};

// The input as one record: an input shorter than a record is taken as its
// text, padded with blanks and ended with CR LF; longer ones are cut.
std::string recordOf(std::string_view bytes) {
  if (bytes.size() >= recordSize) {
    return std::string{bytes.substr(0, recordSize)};
  }
  std::string record{bytes};
  record.resize(recordSize - 2, ' ');
  return record + "\r\n";
}

// What the read-back stores.
struct ReadBack {
  std::array<char, 2> label_i; // the first label
  std::int32_t i;              // the index
  std::array<char, 2> label_d; // the second label
  double element;              // the value
};

// The read-back list without its layout: read through the item loop alone.
constexpr FormatList walkedFormat{readBackItems};

void readOneRecord(FuzzRun& run, const std::string& record, const FormatList& format,
                   ReadBack& values) {
  openUnit(recordUnit, "nizovi",
           {.access = Access::Direct, .form = Form::Formatted, .recl = 80, .status = Status::New});
  for (auto& [handle, file] : run.fake.files) {
    file.bytes = record;
  }
  beginRead(recordUnit, format, 1, {into(values.label_i), into(values.i), into(values.label_d)},
            ItemBatchEnd::MoreItemsFollow);
  continueRead({into(values.element)}, ItemBatchEnd::EndOfStatement);
  closeUnit(recordUnit, Disposition::None);
}

} // namespace
} // namespace niz::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace niz;
  using fuzz::require;
  const std::string record{fuzz::recordOf(fuzz::textOf(data, size))};
  fuzz::FuzzRun run;
  fuzz::ReadBack values{};
  const int status{run.statusOf([&] { fuzz::readOneRecord(run, record, ReadBackFormat, values); })};
  require(status == -1 || status == 1, "the read-back ended with a status other than 1");
  if (status == 1) {
    require(fuzz::isReport(run.fake.standardError, "READ(nizovi)"),
            "standard error is not one report of the read");
  } else {
    require(run.fake.standardError.empty(), "a report after a read that went through");
    require(std::isfinite(values.element), "a value read back that is not finite");
  }
  const testing::FakeFile* file{run.fake.file("nizovi")};
  require(file != nullptr && file->bytes == record && !file->open,
          "the record file was changed or left open");
  require(run.fake.standardOutput.empty(), "the read wrote to the screen");
  require(run.fake.liveAllocations == 0, "memory of the unit was kept");
  // The record's columns give what the item loop alone gives, bit for bit.
  fuzz::FuzzRun walk;
  fuzz::ReadBack walked{};
  const int walkStatus{
      walk.statusOf([&] { fuzz::readOneRecord(walk, record, fuzz::walkedFormat, walked); })};
  require(walkStatus == status && walk.fake.standardError == run.fake.standardError,
          "the record's columns and the item loop end the read differently");
  require(walked.label_i == values.label_i && walked.i == values.i &&
              walked.label_d == values.label_d &&
              std::bit_cast<std::uint64_t>(walked.element) ==
                  std::bit_cast<std::uint64_t>(values.element),
          "the record's columns and the item loop store different values");
  return 0;
}
