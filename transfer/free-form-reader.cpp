// Free-form reading: values found in typed lines between blanks, commas, slashes and line ends.
#include "transfer/free-form-reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/error-report.h"
#include "numbers/convert-integer.h"
#include "numbers/convert-real.h"
#include "units/error-handoff.h"
#include "units/record-buffer.h"

namespace niz {
namespace {

constexpr char blank{' '};
constexpr char comma{','};
constexpr char slash{'/'};
constexpr char apostrophe{'\''};

// What taking one character did to the value being scanned.
enum class Step : std::uint8_t {
  GoOn,       // the value goes on with the next character
  ValueEnded, // the value is complete; lastSeparator says what ended it
};

// Once a report has been made the run is ending: the statement takes no more
// input (an input that keeps failing must not hold the exit up) and stores
// nothing more.
void abandon(FreeFormReader& reader) {
  reader.valueLength = 0; // a null value leaves the item as it is
  reader.valueTooLong = false;
  reader.pendingRepeat = 0;
  reader.lastSeparator = slash; // so are all later items
  reader.lineEnded = true;      // and the line is not ended once more
}

// Raises `id`; only a run whose report is already made comes back here.
Step failValue(FreeFormReader& reader, ErrorId id) {
  raiseError(id);
  abandon(reader);
  return Step::ValueEnded;
}

std::string_view scannedText(const FreeFormReader& reader) {
  return {reader.valueText.data(), static_cast<std::size_t>(reader.valueLength)};
}

void addToText(FreeFormReader& reader, char character) {
  if (static_cast<std::size_t>(reader.valueLength) < reader.valueText.size()) {
    reader.valueText[static_cast<std::size_t>(reader.valueLength)] = character;
    ++reader.valueLength;
    return;
  }
  reader.valueTooLong = true;
}

// An integer from the value text; a text cut at its room is not the number
// that was typed, so it is refused as invalid rather than converted.
IntegerConversion integerOf(const FreeFormReader& reader) {
  if (reader.valueTooLong) {
    return {0, ErrorId::InvalidInteger};
  }
  return convertInteger(scannedText(reader));
}

// A blank, or a line end taken as one: separates, unless nothing of the
// value has come yet or the value is parenthesised.
Step takeBlank(FreeFormReader& reader) {
  if (reader.valueLength == 0 && reader.pendingRepeat == 0) {
    return Step::GoOn;
  }
  if (reader.scanState == ScanState::Parenthesised) {
    return Step::GoOn;
  }
  reader.lastSeparator = blank;
  return Step::ValueEnded;
}

Step takeLineEnd(IoStatement& statement) {
  FreeFormReader& reader{statement.reader};
  // A failed fill hands back a line end too; after its report, stop here.
  if (reportMade()) {
    abandon(reader);
    return Step::ValueEnded;
  }
  stepBack(statement);
  endRecord(statement);
  if (reportMade()) {
    abandon(reader);
    return Step::ValueEnded;
  }
  if (reader.scanState == ScanState::Quoted) {
    return Step::GoOn; // a quoted value goes on in the next line
  }
  const Step step{takeBlank(reader)};
  // subtle: only a line end that ends the value counts; one skipped before
  // the value leaves the value's own line still to be ended.
  reader.lineEnded = step == Step::ValueEnded;
  return step;
}

Step takeQuoted(IoStatement& statement, char character) {
  FreeFormReader& reader{statement.reader};
  if (character != apostrophe) {
    addToText(reader, character);
    return Step::GoOn;
  }
  const char next{nextChar(statement)};
  if (next == apostrophe) {
    addToText(reader, apostrophe);
    return Step::GoOn;
  }
  // subtle: whatever follows the closing apostrophe is the separator and is
  // consumed, even a line end, which then does not end the record.
  reader.lastSeparator = next;
  return Step::ValueEnded;
}

Step takeRepeat(FreeFormReader& reader) {
  if (reader.repeatGiven) {
    return failValue(reader, ErrorId::MultipleRepeat);
  }
  const IntegerConversion count{integerOf(reader)};
  if (count.error != ErrorId::None) {
    return failValue(reader, count.error);
  }
  if (count.value < 1) {
    return failValue(reader, ErrorId::RepeatNotPositive);
  }
  reader.pendingRepeat = count.value - 1;
  reader.repeatGiven = true;
  reader.valueLength = 0;
  return Step::GoOn;
}

Step takeComma(FreeFormReader& reader) {
  if (reader.valueLength == 0 && reader.lastSeparator == blank && reader.pendingRepeat == 0) {
    // Blanks (or a line end) and a comma make one separator, not a null value.
    reader.lastSeparator = comma;
    return Step::GoOn;
  }
  if (reader.scanState == ScanState::Parenthesised) {
    addToText(reader, comma);
    return Step::GoOn;
  }
  reader.lastSeparator = comma;
  return Step::ValueEnded;
}

// The rules for one character, first match wins.
Step takeChar(IoStatement& statement, char character) {
  FreeFormReader& reader{statement.reader};
  if (character == '\r' || character == '\n') {
    return takeLineEnd(statement);
  }
  if (reader.scanState == ScanState::Quoted) {
    return takeQuoted(statement, character);
  }
  switch (character) {
  case blank:
  case '\t':
    return takeBlank(reader);
  case '(':
    if (reader.valueLength == 0) {
      reader.scanState = ScanState::Parenthesised;
      return Step::GoOn;
    }
    break;
  case ')':
    if (reader.scanState == ScanState::Parenthesised) {
      reader.lastSeparator = blank;
      return Step::ValueEnded;
    }
    break;
  case apostrophe:
    if (reader.valueLength == 0) {
      reader.scanState = ScanState::Quoted;
      return Step::GoOn;
    }
    break;
  case '*':
    return takeRepeat(reader);
  case comma:
    return takeComma(reader);
  case slash:
    reader.lastSeparator = slash;
    return Step::ValueEnded;
  default:
    break;
  }
  addToText(reader, character);
  return Step::GoOn;
}

// A value for a number that has outgrown its room can only end in the report
// its assignment gives, whatever follows; endless input would never end it.
bool certainToFail(const FreeFormReader& reader, const Item& target) {
  return reader.valueTooLong && target.target != nullptr && target.type != ItemType::Character;
}

// Scans the value for `target`; stops early once the value cannot be
// assigned, so that the assignment reports it at once.
void scanValue(IoStatement& statement, const Item& target) {
  FreeFormReader& reader{statement.reader};
  reader.valueLength = 0;
  reader.valueTooLong = false;
  reader.scanState = ScanState::Plain;
  reader.repeatGiven = false;
  reader.lineEnded = false;
  while (takeChar(statement, nextChar(statement)) == Step::GoOn) {
    if (certainToFail(reader, target)) {
      return;
    }
  }
}

// A character variable takes the text, cut or padded with blanks to its length.
void storeScannedCharacters(const FreeFormReader& reader, const Item& target) {
  if (target.length <= 0) {
    return;
  }
  const auto length{static_cast<std::size_t>(target.length)};
  const std::string_view text{scannedText(reader)};
  const std::size_t copied{std::min(length, text.size())};
  char* const into{static_cast<char*>(target.target)};
  std::copy_n(text.data(), copied, into);
  std::fill_n(into + copied, length - copied, blank);
}

template <typename Value, typename Conversion>
void storeConversion(FreeFormReader& reader, const Item& target, const Conversion& result) {
  if (result.error != ErrorId::None) {
    (void)failValue(reader, result.error);
    return;
  }
  *static_cast<Value*>(target.target) = result.value;
}

void assignValue(FreeFormReader& reader, const Item& target) {
  if (reader.valueLength == 0 || target.target == nullptr) {
    return; // a null value: the item keeps what it had
  }
  if (target.type == ItemType::Character) {
    storeScannedCharacters(reader, target);
    return;
  }
  if (reader.scanState != ScanState::Plain) {
    (void)failValue(reader, ErrorId::InvalidListNumber);
    return;
  }
  if (target.type == ItemType::Integer) {
    storeConversion<std::int32_t>(reader, target, integerOf(reader));
    return;
  }
  // A text cut at its room is far beyond the longest real text anyway.
  storeConversion<double>(reader, target,
                          reader.valueTooLong ? RealConversion{0.0, ErrorId::InvalidReal}
                                              : convertReal(scannedText(reader), 0));
}

} // namespace

void startFreeFormRead(IoStatement& statement) {
  statement.reader = FreeFormReader{};
  statement.reader.scanState = ScanState::Plain;
  statement.reader.lastSeparator = comma;
}

void readFreeFormItems(IoStatement& statement, ItemBatch items) {
  FreeFormReader& reader{statement.reader};
  for (const Item& target : items) {
    if (reader.pendingRepeat > 0) {
      --reader.pendingRepeat;
      assignValue(reader, target); // converted anew for this item's type
      continue;
    }
    if (reader.lastSeparator == slash) {
      return; // a slash leaves this and every later item as it is
    }
    scanValue(statement, target);
    assignValue(reader, target);
  }
}

void finishFreeFormRead(IoStatement& statement) {
  FreeFormReader& reader{statement.reader};
  if (!reader.lineEnded) {
    endRecord(statement); // further values on the line are dropped
  }
  reader.pendingRepeat = 0;
}

} // namespace niz
