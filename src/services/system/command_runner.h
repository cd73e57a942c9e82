// Starting the command interpreter as a child process that shares the terminal. Headless runs
// start it for real too, with an empty standard input, so a script's commands really run; the
// unit tests and the course checker put a runner of their own in its place that runs nothing.
// On a terminal the command is a job of its own: SIGTERM or SIGHUP for the program goes on to it,
// and the program's wait ends once it has gone, or when the grace period is over.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "services/base/signal_watch.h"

namespace coursh {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs `interpreter -c commandLine`, or the interpreter alone when commandLine is empty, with
  // exactly `environment` as its environment, and waits for it. False when it cannot be started.
  virtual bool run(const std::string& interpreter, const std::string& commandLine,
                   const std::vector<std::string>& environment) = 0;
};

// How long a command has to end after the program's ending signal was passed on to it, before
// it is killed (SIGKILL): a shutdown waits for no command that ignores SIGTERM.
inline constexpr std::chrono::milliseconds kCommandGrace{3000};

// A child process; with `noKeyboard` its standard input is empty (headless runs).
class ProcessRunner : public CommandRunner {
 public:
  explicit ProcessRunner(bool noKeyboard) : noKeyboard_(noKeyboard) {}
  bool run(const std::string& interpreter, const std::string& commandLine,
           const std::vector<std::string>& environment) override;
  // The signals to watch while a command runs on the terminal; without them the wait is for the
  // command alone. After an ending signal no command is started: the run is ending.
  void watchSignals(const SignalWatch* watch) { watch_ = watch; }

 private:
  bool noKeyboard_;
  const SignalWatch* watch_ = nullptr;
};

}  // namespace coursh
