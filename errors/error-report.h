// Run-time error reports on standard error, made at most once per run, and
// their numbered messages.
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

// Reports a failed statement and ends the run with exit status 1:
//   CR LF "run-time error F6nnn" statementName unitName ")" CR LF "- " text CR LF
// `statementName` is ": READ(" and the like. When a report has already been
// made this run, returns at once and the failing step goes on. A number
// without a message is the program's own fault (internalError).
void reportError(ErrorId id, std::string_view statementName, std::string_view unitName);

// The floating-point exceptions the arithmetic traps; the number is the one
// shown after M61 and added to 128 for the exit status.
enum class MathException : std::uint8_t {
  Overflow = 4, // a result beyond the largest double
};

// Reports `exception` and ends the run with exit status 128 + its number;
// returns only when a report was made before.
void reportMathError(MathException exception);

// Machine conditions reported with an R code; none of them follows from the
// program's answers.
enum class StartUpError : std::uint8_t {
  StackOverflow,          // R6000: no room for the data and the stack
  FloatingPointNotLoaded, // R6002: the floating-point support cannot start
  IntegerDivideByZero,    // R6003: an integer division by zero trapped
  NoSpaceForEnvironment,  // R6009: no memory for the environment's copy
};

// Reports `error` and ends the run with exit status 255: an integer division
// by zero through the full exit (units closed), the others at once. Returns
// only when a report was made before.
void reportStartUpError(StartUpError error);

// The program itself broke one of its contracts (`what` says which): reports
//   CR LF "internal error: " what CR LF
// and ends the run through the full exit with status 255, like a machine
// condition, since no answer of the user leads there. Returns only when a
// report was made before.
void internalError(std::string_view what);

// Registers `step` to run before any report reaches standard error, while no
// report has been made yet: it writes out what the program has written but
// held back, so that the report follows it. The step may itself report.
void registerBeforeReport(void (*step)());

// True from the moment a report starts.
bool reportMade();

// Forgets that a report was made, and the step before reports (a fresh run,
// for tests).
void resetErrorReports();

} // namespace niz
