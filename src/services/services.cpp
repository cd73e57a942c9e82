// Running a command with the terminal handed back, the fatal error display, and the end.
#include "services/services.h"

#include <array>
#include <cstdio>
#include <string>

#include "services/console/keys.h"

namespace coursh {
namespace {

// Gives the terminal back for the time a command runs, whatever way the run ends. The terminal is
// left showing the screen as it is, the cursor where the command's output begins.
class SuspendedConsole {
 public:
  explicit SuspendedConsole(Console& console) : console_(console) {
    console_.present();
    console_.backend().suspend();
  }
  ~SuspendedConsole() { console_.backend().resume(); }
  SuspendedConsole(const SuspendedConsole&) = delete;
  SuspendedConsole& operator=(const SuspendedConsole&) = delete;

 private:
  Console& console_;
};

// The message as the display shows it, with the module and the message's address.
std::string fatalErrorText(std::string_view text) {
  const FatalMessage& message = fatalMessageFor(text);
  std::array<char, 16> place{};
  std::snprintf(place.data(), place.size(), "0001:%04X", static_cast<unsigned>(message.address));
  return std::string(message.text) + " in module COURSH   at address " + place.data();
}

}  // namespace

void closeEverything(Services& services) noexcept {
  services.music.stop();
  services.files.flushAll();
  try {
    services.files.closeAll();
  } catch (const FatalError&) {
    // The buffers were written out as far as the disk took them.
  }
}

void runCommand(Services& services, std::string_view commandLine) {
  // A command line ends at its first line-end byte. A file that mixes LF and CR LF line ends puts
  // a LF-ended line and the lines after it into one command, which the interpreter would run one
  // by one; and a command that began with its line end is no request for the interactive one.
  const std::size_t lineEnd = commandLine.find_first_of("\r\n");
  if (lineEnd == 0) return;
  commandLine = commandLine.substr(0, lineEnd);
  if (commandLine.size() > kMaxCommandLength) raiseError(kIllegalFunctionCall);
  services.music.stop();
  // The command may rename files, or change the directory that relative names are taken from.
  services.files.names().forget();
  System::LocationChange change = services.system.changeLocationByCommand(commandLine);
  if (change.handled) {
    if (!change.message.empty()) services.console.writeLine(change.message);
    return;
  }
  services.trace.event("run " + std::string(commandLine));
  SuspendedConsole suspended(services.console);
  services.system.runInterpreter(commandLine);
}

void endProgram(Services& services) {
  services.music.stop();
  services.files.closeAll();
  throw ProgramEnd{0, {}};
}

void stopWithError(Services& services, const FatalError& error) {
  Screen& screen = services.console.screen();
  if (error.isBreak) {
    services.trace.event("fatal *Break*");
    screen.writeKeepingColors("*Break*");
  } else {
    services.trace.event("fatal " + error.message);
    screen.writeKeepingColors("\r\n" + fatalErrorText(error.message) + "\r\n");
  }
  closeEverything(services);
  ConsoleBackend& backend = services.console.backend();
  if (backend.interactive()) {
    screen.writeKeepingColors("\r\nHit any key to return to system");
    backend.discardKeys();
    try {
      services.console.waitKey();
    } catch (const ProgramEnd&) {
      // A signal while waiting: end all the same.
    }
    screen.writeKeepingColors("\r\n");
    services.console.present();
  }
  throw ProgramEnd{1, failureLine(error)};
}

}  // namespace coursh
