// The file branch of the program.
#pragma once

#include "app/sequence-program.h"

namespace niz {

// The sequence stored as records of "nizovi", then a range of them chosen by
// the user read back by number and listed.
void runFileBranch(SequenceProgram& program);

} // namespace niz
