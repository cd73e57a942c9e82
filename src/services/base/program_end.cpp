// Raising a failure of a service, and naming a failure of the library.
#include "services/base/program_end.h"

#include <new>
#include <system_error>

namespace coursh {

void raiseError(std::string_view message) { throw FatalError{std::string(message), false, {}}; }

void raiseFileError(std::string_view message, std::string_view file) {
  throw FatalError{std::string(message), false, std::string(file)};
}

std::string failureLine(const FatalError& error) {
  // A break hides any message it carries but keeps its file: isBreak with file "A" gives "A:
  // *Break*".
  std::string message = error.isBreak ? std::string("*Break*") : error.message;
  if (error.file.empty()) return message;
  return error.file + ": " + message;
}

std::string_view messageOfFailure(const std::exception& failure, std::string_view otherwise) {
  // The pointer form of dynamic_cast yields null on a mismatch instead of throwing; bad_alloc is
  // no system_error, so it needs its own test.
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return kOutOfMemory;
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  if (system == nullptr) return otherwise;
  const std::error_code code = system->code();
  // std::thread reports a failed start as resource_unavailable_try_again, so that code counts as a
  // shortage too.
  if (code == std::errc::not_enough_memory || code == std::errc::resource_unavailable_try_again) {
    return kOutOfMemory;
  }
  return otherwise;
}

}  // namespace coursh
