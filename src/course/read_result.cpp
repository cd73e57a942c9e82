// Raising a reader's error as the program's file reading raises its own.
#include "course/read_result.h"

#include "course/line_source.h"
#include "services/base/fatal_messages.h"
#include "services/base/program_end.h"

namespace coursh {

ReadError pastEndOf(LineSource& lines) { return {kInputPastEndOfFile, lines.lastLine()}; }

void raiseReadError(const std::optional<ReadError>& error, std::string_view file) {
  if (error) raiseFileError(error->message, file);
}

}  // namespace coursh
