// The services that reach outside the program: the command interpreter, the program's own
// environment, the command line, the current drive and directory, the date and the time.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/system/clock.h"
#include "services/system/command_runner.h"

namespace coursh {

class Trace;

inline constexpr std::size_t kMaxCommandLength = 124;

class System {
 public:
  System(Clock& clock, CommandRunner& runner, Trace& trace, std::vector<std::string> environment,
         std::string commandLine);

  // The environment as it is now, entries NAME=value in order.
  const std::vector<std::string>& environment() const { return environment_; }
  void setEnvironmentEntry(std::string_view entry);
  std::string commandLineTail() const;
  // The words of the command line one by one, as the program was given them: a subject path
  // with blanks or commas is one word here, where the tail's own splitting would cut it.
  void setCommandWords(std::vector<std::string> words) { commandWords_ = std::move(words); }
  const std::vector<std::string>& commandWords() const { return commandWords_; }
  // 0 for A.
  int currentDrive() const { return drive_; }
  // Without drive and leading separator, the parts joined by "\", empty at the root.
  std::string currentDirectory() const;
  std::string dateText();
  std::string timeText();
  // The value of a variable of the environment; empty when it is unset or empty.
  std::string environmentValue(std::string_view name) const;
  // The interpreter that runs a command line, and the interactive one.
  std::string commandInterpreter() const;
  std::string interactiveInterpreter() const;

  // A drive command ("d:") or a "CD " command, which the program carries out itself because a
  // child cannot change its parent's directory. `handled` is false for any other line; `message`
  // is the interpreter's kind of complaint when the place does not exist.
  struct LocationChange {
    bool handled = false;
    std::string message;
  };
  LocationChange changeLocationByCommand(std::string_view commandLine);
  // Runs a command line (empty: the interactive interpreter). Hooks around it belong to the
  // caller (runCommand in services.h stops music and hands the terminal back).
  void runInterpreter(std::string_view commandLine);

  Clock& clock() { return clock_; }

 private:
  Clock& clock_;
  CommandRunner& runner_;
  Trace& trace_;
  std::vector<std::string> environment_;
  std::string commandLine_;
  std::vector<std::string> commandWords_;
  int drive_ = 2;
};

}  // namespace coursh
