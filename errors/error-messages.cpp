// The message table.
#include "errors/error-messages.h"

#include <array>

namespace niz {
namespace {

// Maps a message number to the text a report shows for it. findMessage walks the rows from the top
// and hands out a pointer into this table, which is constant and lives for the whole run, so
// callers never free a row. The array's size is deduced from the rows, so a new message needs its
// enumerator and one row here.
constexpr std::array messages{
    ErrorMessage{ErrorId::IntegerOverflow, "INTEGER overflow on input"},
    ErrorMessage{ErrorId::InvalidInteger, "invalid INTEGER"},
    // subtle: the words of a message are joined by single blanks, hence the
    // blanks inside the parentheses.
    ErrorMessage{ErrorId::RealIndefinite, "REAL indefinite ( uninitialized or previous error )"},
    ErrorMessage{ErrorId::InvalidReal, "invalid REAL"},
    ErrorMessage{ErrorId::RealOverflow, "REAL math overflow"},
    ErrorMessage{ErrorId::MultipleRadix, "multiple radix specifiers"},
    ErrorMessage{ErrorId::IllegalRadix, "illegal radix specifier"},
    ErrorMessage{ErrorId::IllegalRecordNumber, "illegal record number"},
    ErrorMessage{ErrorId::TerminalBufferOverflow, "terminal buffer overflow"},
    ErrorMessage{ErrorId::ShareNotInstalled, "SHARE not installed"},
    ErrorMessage{ErrorId::AccessNotAllowed, "access not allowed"},
    ErrorMessage{ErrorId::FileAlreadyExists, "file already exists"},
    ErrorMessage{ErrorId::FileNotFound, "file not found"},
    ErrorMessage{ErrorId::TooManyOpenFiles, "too many open files"},
    ErrorMessage{ErrorId::FileReadOnly, "file read-only or locked against writing"},
    ErrorMessage{ErrorId::NoSpaceLeft, "no space left on device"},
    ErrorMessage{ErrorId::FileNotOpenForReading, "file not open for reading or file locked"},
    ErrorMessage{ErrorId::EndOfFile, "end of file encountered"},
    ErrorMessage{ErrorId::RepeatNotPositive, "positive integer expected in repeat field"},
    ErrorMessage{ErrorId::MultipleRepeat, "multiple repeat field"},
    ErrorMessage{ErrorId::InvalidListNumber, "invalid number in list-directed input"},
    ErrorMessage{ErrorId::HeapSpaceLimit, "heap space limit exceeded"},
};

} // namespace

// Compares ids for equality only, so the order of the rows does not matter and neither do gaps
// such as 104 to 302; with a duplicate id the first row would win.
const ErrorMessage* findMessage(ErrorId id) {
  // Bound by reference so that the address returned below is that of the table's own row; a copy
  // would be gone once the loop ends.
  for (const ErrorMessage& message : messages) {
    if (message.id == id) {
      return &message;
    }
  }
  // Callers must test for this before reading the text.
  return nullptr;
}

} // namespace niz
