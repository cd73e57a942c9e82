// The Program that the course checker reads a course with: the program's own code for files,
// settings and lines, on the headless console with no keys, a clock that stands still, commands
// recorded and never run, and no sound. Nothing of it reaches the terminal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "services/console/headless_backend.h"
#include "services/system/clock.h"
#include "services/system/command_runner.h"

namespace coursh {

class CheckProgram {
 public:
  CheckProgram();
  CheckProgram(const CheckProgram&) = delete;
  CheckProgram& operator=(const CheckProgram&) = delete;

  Program& program() { return program_; }

 private:
  // A command of the course is never run by the checker.
  class NoCommands : public CommandRunner {
   public:
    bool run(const std::string&, const std::string&, const std::vector<std::string>&) override {
      return true;
    }
  };

  HeadlessBackend backend_;
  Console console_;
  TextFiles files_;
  FixedClock clock_;
  NoCommands runner_;
  Trace trace_;
  System system_;
  std::unique_ptr<Music> music_;
  Program program_;
};

}  // namespace coursh
