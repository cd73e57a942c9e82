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
};

// The end of the program; `status` is the exit status of a headless run.
struct ProgramEnd {
  int status = 0;
  // Printed on the normal screen once the terminal is restored (the fatal error message).
  std::string lastWords;
};

[[noreturn]] void raiseError(std::string_view message);

// The message of a failure of the library that no service turned into its own: "Out of memory"
// when the system ran short (an allocation, a thread it would not start), else `otherwise`.
std::string_view messageOfFailure(const std::exception& failure, std::string_view otherwise);

}  // namespace coursh
