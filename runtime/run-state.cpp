// The reset of every process-wide object.
#include "runtime/run-state.h"

#include "errors/error-report.h"
#include "errors/exit-path.h"
#include "platform/kept-records.h"
#include "units/io-state.h"

namespace niz {

void resetRun(platform::Platform* next) {
  resetIoState();
  platform::releaseKept();
  resetErrorReports();
  resetExitPath();
  platform::usePlatform(next);
}

} // namespace niz
