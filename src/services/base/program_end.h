// The two non-local exits of the program: a failure that ends it with the fatal error display,
// and the end itself. Neither derives from std::exception, so no generic handler can swallow them;
// both travel up to the entry point, which writes every channel out on the way.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "services/base/fatal_messages.h"

namespace coursh {

// A failure of a service: the message is one of the system's own ("File not found", ...).
struct FatalError {
  std::string message;
  // Set for Ctrl-C in typed-line entry: "*Break*" and the end of a fatal error, no message.
  bool isBreak = false;
  // The file the failure is about, as the course or the command line named it; empty when the
  // failure is about no file (a music string, a command too long).
  std::string file;
};

// The end of the program; `status` is the exit status of the run.
struct ProgramEnd {
  int status = 0;
  // What failed, in the form of every Unix tool ("SUBJECT.DAT: File not found"), printed on
  // standard error once the terminal is restored; empty at a normal end.
  std::string lastWords;
};

[[noreturn]] void raiseError(std::string_view message);
// A failure of opening or using `file`, which the line on standard error names.
[[noreturn]] void raiseFileError(std::string_view message, std::string_view file);
// "FILE: MESSAGE", or the message alone when the failure names no file.
std::string failureLine(const FatalError& error);

// The message of a failure of the library that no service turned into its own: "Out of memory"
// when the system ran short (an allocation, a thread it would not start), else `otherwise`.
std::string_view messageOfFailure(const std::exception& failure, std::string_view otherwise);

}  // namespace coursh
