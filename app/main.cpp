// Entry point: start-up, then the dialogue. Arguments and environment are
// not used.
#include "app/sequence-program.h"
#include "runtime/start-and-stop.h"

namespace {

niz::SequenceProgram program{};

} // namespace

int main() {
  niz::startUp();
  niz::runSequenceProgram(program);
}
