// Placeholder until this service is built.
#include "services/line_entry.h"
#include "services/console.h"

namespace coursh {

std::string readTypedLine(Console&, std::string_view) { return {}; }

}  // namespace coursh
