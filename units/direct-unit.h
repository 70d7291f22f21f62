// The DirectFormatted unit: fixed-length text records addressed by number in
// a disk file.
#pragma once

#include "units/unit.h"

namespace niz {

// The steps of a DirectFormatted unit, for the open statement to give it.
extern const UnitSteps directSteps;

} // namespace niz
