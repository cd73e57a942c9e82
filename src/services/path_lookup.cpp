// Placeholder until this service is built.
#include "services/path_lookup.h"

namespace coursh {

std::string nativePath(std::string_view name) { return std::string(name); }
PathLookup lookupPath(std::string_view name) { return {std::string(name), true, true}; }

}  // namespace coursh
