// What runs before the program's first statement.
#pragma once

namespace niz {

// Notes which standard handles are terminals, has an integer division by
// zero reported, creates the console units and registers the closing of all
// units as an exit step.
void startUp();

} // namespace niz
