// Placeholder until this service is built.
#include "services/terminal_backend.h"

namespace coursh {

std::unique_ptr<ConsoleBackend> makeTerminalBackend() { return nullptr; }

}  // namespace coursh
