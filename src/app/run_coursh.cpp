// The coursh command: reads the options, builds the services of the run on the terminal or the
// headless console, runs the program, and on every way out writes the channels out, restores the
// terminal and, for a headless run, writes the screen files and returns the exit status.
#include "app/run_coursh.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "check/course_check.h"
#include "program/program_state.h"
#include "report/activity_report.h"
#include "services/console/headless_backend.h"
#include "services/console/screen_dump.h"
#include "services/terminal/plain_backend.h"
#include "services/terminal/terminal_backend.h"
#include "startup/start_up.h"

extern char** environ;

namespace coursh {
namespace {

std::vector<std::string> inheritedEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

std::string joinWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += word;
  }
  return line;
}

bool writeOutput(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The screen files are written at the end, after the subject and its commands have moved the
// program elsewhere; their names mean what they meant where the run was started.
std::string fromStartDirectory(const std::string& path) {
  if (path.empty() || path == "-") return path;
  std::error_code ignored;
  std::filesystem::path whole = std::filesystem::absolute(path, ignored);
  return whole.empty() ? path : whole.string();
}

// A write that fails (a closed pipe, a file grown to its size limit) gives its own message; a
// SIGPIPE sent from outside changes nothing.
void ignoreFailedWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// The console's back end: headless with a key script, else the plain or the terminal back end,
// Ctrl-Z suspending unless TerminalOptions::ctrlZSuspends says otherwise. Null, with `whyNot`,
// when the terminal cannot be opened.
std::unique_ptr<ConsoleBackend> makeBackend(const CommandLine& options, const System& system,
                                            Music& music, std::string& whyNot) {
  if (options.headless) return std::make_unique<HeadlessBackend>(options.keys);
  TerminalOptions terminal;
  terminal.escapeDelay = escapeDelayFrom(system.environmentValue("ESCDELAY"));
  terminal.onEndSignal = [&music] { music.cancel(); };
  if (options.plain) return makePlainBackend(terminal, whyNot);
  return makeTerminalBackend(terminal, whyNot);
}

int usageError(const std::string& message) {
  std::cerr << "coursh: " << message << "\nTry 'coursh --help' for more information.\n";
  return 2;
}

}  // namespace

int runCoursh(int argc, char** argv) {
  ignoreFailedWriteSignals();
  std::vector<std::string> arguments(argv + 1, argv + argc);
  CommandLine options = parseCommandLine(arguments);
  if (!options.error.empty()) return usageError(options.error);
  if (options.help) {
    std::cout << helpText();
    return 0;
  }
  if (options.version) {
    std::cout << "coursh " << COURSH_VERSION << "\n";
    return 0;
  }
  if (options.check) return runCourseCheck(options.words, std::cout, std::cerr);
  if (options.report) {
    std::vector<std::string> logs = options.words;
    if (!options.reportLog.empty()) logs.insert(logs.begin(), options.reportLog);
    return runActivityReport(logs, options.format, std::cout, std::cerr);
  }

  options.screenFile = fromStartDirectory(options.screenFile);
  options.attrsFile = fromStartDirectory(options.attrsFile);

  Trace trace;
  if (!options.traceFile.empty() && !trace.open(options.traceFile)) {
    return usageError("cannot write the trace file '" + options.traceFile + "'");
  }

  std::unique_ptr<Clock> clock;
  if (options.headless && options.clockFixed) {
    clock = std::make_unique<FixedClock>(options.clock);
  } else {
    clock = std::make_unique<RealClock>();
  }

  std::string sound = options.sound;
  // Music in a headless run moves on the virtual clock and takes no real time.
  if (options.headless && (sound == "auto" || sound == "none")) sound = "record";
  std::string soundError;
  std::unique_ptr<Music> music = makeMusic(sound, trace, soundError);
  if (!music) return usageError(soundError);

  ProcessRunner runner(options.headless);
  System system(*clock, runner, trace, inheritedEnvironment(), joinWords(options.words));
  system.setCommandWords(options.words);

  std::string whyNot;
  std::unique_ptr<ConsoleBackend> backend = makeBackend(options, system, *music, whyNot);
  if (!backend) {
    std::cerr << "coursh: " << whyNot << "\n";
    return 2;
  }
  TextFiles files;
  Console console(*backend, &trace);
  Program program{{console, files, system, *music, trace}, {}};

  ProgramEnd end;
  try {
    runProgram(program);
  } catch (const ProgramEnd& programEnd) {
    end = programEnd;
  }
  trace.event("end");
  closeEverything(program);
  backend->restore(end.lastWords);

  if (!options.headless) return 0;
  bool written = true;
  if (!options.screenFile.empty()) {
    written &= writeOutput(options.screenFile, screenText(console.screen()));
  }
  if (!options.attrsFile.empty()) {
    written &= writeOutput(options.attrsFile, screenAttributes(console.screen()));
  }
  if (!written) std::cerr << "coursh: cannot write the screen files\n";
  return end.status;
}

}  // namespace coursh
