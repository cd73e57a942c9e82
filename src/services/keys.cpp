// Placeholder until this service is built.
#include "services/keys.h"

namespace coursh {

bool isAcceptedScanCode(int) { return true; }

}  // namespace coursh
