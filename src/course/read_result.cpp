// Raising a reader's error as the program's file reading raises its own.
#include "course/read_result.h"

#include "services/base/program_end.h"

namespace coursh {

void raiseReadError(const std::optional<ReadError>& error) {
  if (error) raiseError(error->message);
}

}  // namespace coursh
