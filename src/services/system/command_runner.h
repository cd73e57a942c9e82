// Starting the command interpreter as a child process that shares the terminal. Headless runs
// start it for real too, with an empty standard input, so a script's commands really run; the
// unit tests and the course checker put a runner of their own in its place that runs nothing.
#pragma once

#include <string>
#include <vector>

namespace coursh {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs `interpreter -c commandLine`, or the interpreter alone when commandLine is empty, with
  // exactly `environment` as its environment, and waits for it. False when it cannot be started.
  virtual bool run(const std::string& interpreter, const std::string& commandLine,
                   const std::vector<std::string>& environment) = 0;
};

// A child process; with `noKeyboard` its standard input is empty (headless runs).
class ProcessRunner : public CommandRunner {
 public:
  explicit ProcessRunner(bool noKeyboard) : noKeyboard_(noKeyboard) {}
  bool run(const std::string& interpreter, const std::string& commandLine,
           const std::vector<std::string>& environment) override;

 private:
  bool noKeyboard_;
};

}  // namespace coursh
