// Placeholder until this service is built.
#include "startup/command_line.h"

namespace coursh {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  line.words = arguments;
  return line;
}
std::string helpText() { return "usage: coursh [options] [SUBJECT]\n"; }

}  // namespace coursh
