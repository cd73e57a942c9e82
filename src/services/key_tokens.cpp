// Placeholder until this service is built.
#include "services/key_tokens.h"

namespace coursh {

KeyScript parseKeySpec(std::string_view) { return {}; }

}  // namespace coursh
