// Raising a failure of a service, and naming a failure of the library.
#include "services/base/program_end.h"

#include <new>
#include <system_error>

namespace coursh {

void raiseError(std::string_view message) { throw FatalError{std::string(message), false}; }

std::string_view messageOfFailure(const std::exception& failure, std::string_view otherwise) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return kOutOfMemory;
  const auto* system = dynamic_cast<const std::system_error*>(&failure);
  if (system == nullptr) return otherwise;
  const std::error_code code = system->code();
  if (code == std::errc::not_enough_memory || code == std::errc::resource_unavailable_try_again) {
    return kOutOfMemory;
  }
  return otherwise;
}

}  // namespace coursh
