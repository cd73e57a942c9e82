// Raising a reader's error as the program's file reading raises its own.
#include "course/read_result.h"

#include "course/line_source.h"
#include "services/base/fatal_messages.h"
#include "services/base/program_end.h"

namespace coursh {

ReadError pastEndOf(LineSource& lines) { return {kInputPastEndOfFile, lines.lineNumber() - 1}; }

void raiseReadError(const std::optional<ReadError>& error) {
  if (error) raiseError(error->message);
}

}  // namespace coursh
