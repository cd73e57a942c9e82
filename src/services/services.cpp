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

constexpr std::array<std::string_view, 18> kKnownMessages = {
    kIllegalFunctionCall, kOutOfMemory,      kOverflow,           kOutOfStringSpace,
    kBadFileNameOrNumber, kFileNotFound,     kBadFileMode,        kFileAlreadyOpen,
    kDeviceIoError,       kDiskFull,         kInputPastEndOfFile, kBadFileName,
    kTooManyFiles,        kPermissionDenied, kDiskNotReady,       kDiskMediaError,
    kPathFileAccessError, kPathNotFound};

// The message as the display shows it, with the module and a place derived from the message.
std::string fatalErrorText(std::string_view message) {
  std::size_t index = kKnownMessages.size();
  for (std::size_t i = 0; i < kKnownMessages.size(); ++i) {
    if (kKnownMessages[i] == message) index = i;
  }
  std::string_view shown = index < kKnownMessages.size() ? message : kUnprintableError;
  std::array<char, 16> place{};
  std::snprintf(place.data(), place.size(), "0001:%04zX", (index + 1) * 16);
  return std::string(shown) + " in module COURSH   at address " + place.data();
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
  if (commandLine.size() > kMaxCommandLength) raiseError(kIllegalFunctionCall);
  services.music.stop();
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
  std::string lastWords;
  if (error.isBreak) {
    services.trace.event("fatal *Break*");
    screen.writeKeepingColors("*Break*");
    lastWords = "*Break*";
  } else {
    lastWords = fatalErrorText(error.message);
    services.trace.event("fatal " + error.message);
    screen.writeKeepingColors("\r\n" + lastWords + "\r\n");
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
  throw ProgramEnd{1, lastWords};
}

}  // namespace coursh
