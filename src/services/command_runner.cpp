// Placeholder until this service is built.
#include "services/command_runner.h"

namespace coursh {

bool ProcessRunner::run(const std::string&, const std::string&, const std::vector<std::string>&) {
  return true;
}

}  // namespace coursh
