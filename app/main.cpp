#include "app/command_line.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

int main(int argc, char** argv) {
  const int status = updraft::RunCommandLine(argc, argv);
#ifdef __EMSCRIPTEN__
  // Reached in the page only by a run that ends (headless, a bad option):
  // what drives the page (its tests) waits on this.
  EM_ASM({ Module["updraftExitStatus"] = $0; }, status);
#endif
  return status;
}
