// A whole Program on the headless console, in a fresh temporary directory that is the current
// directory for the test's lifetime, with a fixed clock and commands recorded instead of run. Its
// Navigator is the dispatcher, as start-up sets it, so a test may open any screen on its own.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"
#include "services/console/headless_backend.h"
#include "support/key_values.h"

namespace coursh::testing {

// Records each command line instead of running it.
class RecordingRunner : public CommandRunner {
 public:
  bool run(const std::string& interpreter, const std::string& commandLine,
           const std::vector<std::string>& environment) override;
  std::vector<std::string> commands;
  std::vector<std::string> lastEnvironment;
  bool canStart = true;
  // Thrown instead of running, when set, as a failing call of the library would throw it.
  std::exception_ptr throwsInstead;
};

class TestProgram {
 public:
  // The keys of the run; keys() makes them from tokens.
  explicit TestProgram(std::vector<Key> keys = {}, std::string commandLine = {});
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  // The directory the test runs in.
  const std::string& directory() const { return directory_; }
  // What a shell command puts before coursh, so that the process keeps its state in the test's
  // directory and never in the tester's home: "XDG_STATE_HOME='DIRECTORY/.state' ".
  std::string ownStateHome() const { return "XDG_STATE_HOME='" + directory_ + "/.state' "; }
  void writeFile(const std::string& name, std::string_view bytes) const;
  std::string readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // Screen row 1..25 as UTF-8 with trailing blanks removed.
  std::string row(int row) const;
  std::string screen() const;
  void addKeys(const std::vector<Key>& keys) { backend.addKeys(keys); }

  // Runs an operation; returns true when it ended the program (ProgramEnd), with its status.
  template <typename Operation>
  bool runUntilEnd(Operation operation, int* status = nullptr) {
    try {
      operation(program);
    } catch (const ProgramEnd& end) {
      if (status != nullptr) *status = end.status;
      return true;
    }
    return false;
  }

 private:
  std::string previousDirectory_;
  std::string directory_;

 public:
  HeadlessBackend backend;
  Console console;
  TextFiles files;
  FixedClock clock;
  RecordingRunner runner;
  Trace trace;
  System system;
  std::unique_ptr<Music> music;
  Program program;
};

// Keys from tokens as --keys takes them ("a", "Enter", "F8", "text:hello", "Down*3").
std::vector<Key> keys(std::string_view tokens);

// The kind, file and extra of the trail entries waiting, positions 1 to trailCount.
std::vector<Action> trailActions(const ProgramState& state);

}  // namespace coursh::testing
