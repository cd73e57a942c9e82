// Placeholder until this service is built.
#include "services/screen_dump.h"
#include "services/screen.h"

namespace coursh {

std::string screenText(const Screen&) { return {}; }
std::string screenRowText(const Screen&, int) { return {}; }
std::string screenAttributes(const Screen&) { return {}; }

}  // namespace coursh
