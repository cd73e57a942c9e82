// The test program: a temporary directory, the headless console and a fixed clock.
#include "support/test_program.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "navigation/dispatcher.h"
#include "services/console/key_tokens.h"
#include "services/console/screen_dump.h"

namespace coursh::testing {
namespace {

// mkdtemp writes the chosen name over the six X's of the string it is given, so the pattern itself
// is the new directory's path when it returns.
std::string makeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "coursh-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Throws with the factory's error instead of returning null, because the constructor below
// dereferences the result to build the Program.
std::unique_ptr<Music> recordingMusic(Trace& trace) {
  std::string error;
  std::unique_ptr<Music> music = makeMusic("record", trace, error);
  if (!music) throw std::runtime_error("no recording music: " + error);
  return music;
}

std::string enterDirectory(const std::string& directory) {
  std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(directory);
  return previous;
}

}  // namespace

// A set exception wins over canStart, and neither outcome records anything: commands and
// lastEnvironment then still describe the last command that was accepted.
bool RecordingRunner::run(const std::string&, const std::string& commandLine,
                          const std::vector<std::string>& environment) {
  if (throwsInstead) std::rethrow_exception(throwsInstead);
  if (!canStart) return false;
  commands.push_back(commandLine);
  lastEnvironment = environment;
  return true;
}

// Members are built in the order the header declares them, so program comes last, after the
// console, files, system, music and trace it is given.
TestProgram::TestProgram(std::vector<Key> keyList, std::string commandLine)
    : previousDirectory_(),
      directory_(makeTemporaryDirectory()),
      backend(std::move(keyList)),
      console(backend, &trace),
      clock(ClockReading{1994, 2, 1, 13, 45, 0, 0}),
      system(clock, runner, trace, {"PATH=/usr/bin:/bin", "COMSPEC=/bin/sh"},
             std::move(commandLine)),
      music(recordingMusic(trace)),
      program{{console, files, system, *music, trace}, {}, &dispatcher()} {
  // The current directory belongs to the whole process. Two TestPrograms may be alive at once if
  // the later one is destroyed first, since each goes back to the directory it found.
  previousDirectory_ = enterDirectory(directory_);
  trace.keepLines(true);
}

TestProgram::~TestProgram() {
  try {
    // An exception that left the destructor would terminate the test process, so a FatalError from
    // closing is dropped.
    files.closeAll();
  } catch (const FatalError&) {
  }
  std::error_code ignored;
  std::filesystem::current_path(previousDirectory_, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

void TestProgram::writeFile(const std::string& name, std::string_view bytes) const {
  std::filesystem::path path = std::filesystem::path(directory_) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just as an empty file does; fileExists()
// tells the two apart.
std::string TestProgram::readFile(const std::string& name) const {
  std::ifstream in(std::filesystem::path(directory_) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TestProgram::fileExists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::path(directory_) / name);
}

std::string TestProgram::row(int rowNumber) const {
  return screenRowText(console.screen(), rowNumber);
}

std::string TestProgram::screen() const { return screenText(console.screen()); }

// The trail counts from 1: slot 0 is not read, and a trailCount of 0 gives an empty list.
std::vector<Action> trailActions(const ProgramState& state) {
  std::vector<Action> actions;
  for (int i = 1; i <= state.trailCount; ++i) {
    const TrailEntry& entry = state.trail[i];
    actions.push_back({entry.kind, entry.file, entry.extra});
  }
  return actions;
}

std::vector<Key> keys(std::string_view tokens) {
  KeyScript script = parseKeyScript(tokens);
  if (!script.error.empty()) throw std::runtime_error("bad key script: " + script.error);
  return script.keys;
}

}  // namespace coursh::testing
