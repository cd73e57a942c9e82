// Placeholder until this service is built.
#include "services/system.h"

namespace coursh {

// The environment and command line arrive by value and are moved into the members, so temporaries
// are not copied again.
System::System(Clock& clock, CommandRunner& runner, Trace& trace,
               std::vector<std::string> environment, std::string commandLine)
    : clock_(clock), runner_(runner), trace_(trace), environment_(std::move(environment)),
      commandLine_(std::move(commandLine)) {}
void System::setEnvironmentEntry(std::string_view) {}
// A copy of the whole stored line, with nothing trimmed.
std::string System::commandLineTail() const { return commandLine_; }
std::string System::currentDirectory() const { return {}; }
// Constant text: clock_ is not read, so the date is the same on every call and matches the
// defaults of ClockReading.
std::string System::dateText() { return "01-01-1980"; }
std::string System::timeText() { return "00:00:00"; }
std::string System::commandInterpreter() const { return "/bin/sh"; }
std::string System::interactiveInterpreter() const { return "/bin/sh"; }
System::LocationChange System::changeLocationByCommand(std::string_view) { return {}; }
void System::runInterpreter(std::string_view) {}

}  // namespace coursh
