// Raising a failure of a service.
#include "services/base/program_end.h"

namespace coursh {

void raiseError(std::string_view message) { throw FatalError{std::string(message), false}; }

}  // namespace coursh
