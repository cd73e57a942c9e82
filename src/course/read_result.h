// What a reader of course/ gives back: what it read (everything read whole before a fault is
// kept) and, when the program would stop on the file, the message of the fatal error display and
// the line it stops at. The screens raise that error; the checker reports it at its line.
#pragma once

#include <optional>
#include <string_view>

namespace coursh {

struct ReadError {
  // A message of the fatal error display (kFatalMessages).
  std::string_view message;
  // The line of the file the program stops at.
  int line = 0;
  bool operator==(const ReadError&) const = default;
};

template <typename Content>
struct ReadResult {
  Content content;
  std::optional<ReadError> error;
  bool ok() const { return !error; }
};

class LineSource;

// The read past the end of `lines`, at the file's last line (0 for an empty file).
ReadError pastEndOf(LineSource& lines);

// Raises the error, as the program's file reading raises it (FatalError, naming `file`), when
// there is one.
void raiseReadError(const std::optional<ReadError>& error, std::string_view file);

}  // namespace coursh
