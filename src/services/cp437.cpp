// Placeholder until this service is built.
#include "services/cp437.h"

namespace coursh {

std::string_view cp437Glyph(std::uint8_t) { return " "; }
char cp437Ascii(std::uint8_t) { return ' '; }

}  // namespace coursh
