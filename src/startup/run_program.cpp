// The program from start-up to its end: a failure anywhere becomes the fatal error display.
#include <new>

#include "startup/program_state.h"
#include "startup/start_up.h"

namespace coursh {

void runProgram(Program& program) {
  try {
    startUp(program);
    runMainLoop(program);
  } catch (const FatalError& error) {
    stopWithError(program, error);
  } catch (const std::bad_alloc&) {
    stopWithError(program, FatalError{std::string(kOutOfMemory), false});
  }
}

}  // namespace coursh
