// The numbered run-time error messages of the I/O layer.
#pragma once

#include <cstdint>
#include <string_view>

namespace niz {

// Message numbers; a report shows F and the four digits of 6000 + number.
enum class ErrorId : std::int16_t {
  None = 0,
  IntegerOverflow = 100,        // INTEGER overflow on input
  InvalidInteger = 101,         // invalid INTEGER
  RealIndefinite = 102,         // REAL indefinite
  InvalidReal = 103,            // invalid REAL
  RealOverflow = 104,           // REAL math overflow
  MultipleRadix = 302,          // multiple radix specifiers
  IllegalRadix = 303,           // illegal radix specifier
  IllegalRecordNumber = 311,    // illegal record number
  TerminalBufferOverflow = 407, // terminal buffer overflow
  ShareNotInstalled = 412,      // SHARE not installed
  AccessNotAllowed = 414,       // access not allowed
  FileAlreadyExists = 415,      // file already exists
  FileNotFound = 416,           // file not found
  TooManyOpenFiles = 417,       // too many open files
  FileReadOnly = 421,           // file read-only or locked against writing
  NoSpaceLeft = 422,            // no space left on device
  FileNotOpenForReading = 500,  // file not open for reading or file locked
  EndOfFile = 501,              // end of file encountered
  RepeatNotPositive = 502,      // positive integer expected in repeat field
  MultipleRepeat = 503,         // multiple repeat field
  InvalidListNumber = 504,      // invalid number in list-directed input
  HeapSpaceLimit = 700,         // heap space limit exceeded
};

// One row of the message table.
struct ErrorMessage {
  ErrorId id;            // the message number
  std::string_view text; // the text shown after "- "
};

// The row of `id`; nullptr for None and for a number the table does not hold.
const ErrorMessage* findMessage(ErrorId id);

} // namespace niz
