// The coursh command: reads the options, builds the services of the run on the terminal or the
// headless console, runs the program, and on every way out writes the channels out, restores the
// terminal, says on standard error what failed, writes the screen files of a headless run and
// returns the exit status.
#include "app/run_coursh.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/author_tools.h"
#include "app/command_line.h"
#include "app/help_text.h"
#include "program/program_state.h"
#include "services/console/headless_backend.h"
#include "services/console/screen_dump.h"
#include "services/terminal/plain_backend.h"
#include "services/terminal/terminal_backend.h"
#include "services/terminal/terminal_signals.h"
#include "startup/start_up.h"

extern char** environ;

namespace coursh {
namespace {

// The status of a run that a signal ended is this and the signal's number.
constexpr int kSignalStatusBase = 128;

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

// Messages and files go through the C library: the learner's program carries no C++ streams.
void print(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
  std::fflush(to);
}

bool writeOutput(const std::string& path, const std::string& text) {
  if (path == "-") {
    print(stdout, text);
    return std::ferror(stdout) == 0;
  }
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

// The screen files are written at the end, after the subject and its commands have moved the
// program elsewhere; their names mean what they meant where the run was started.
std::string fromStartDirectory(const std::string& path) {
  if (path.empty() || path == "-") return path;
  std::error_code ignored;
  std::filesystem::path whole = std::filesystem::absolute(path, ignored);
  return whole.empty() ? path : whole.string();
}

int usageError(const std::string& message) {
  print(stderr, usageErrorText(message));
  return 2;
}

// --help, --help-all, --version, --check, --report and --book answer without running a course;
// the last three in the tools program, started in place of this one.
std::optional<int> runWithoutCourse(const CommandLine& options, char** argv) {
  if (options.help || options.helpAll) {
    print(stdout, options.helpAll ? helpAllText() : helpText());
    return 0;
  }
  if (options.version) {
    print(stdout, "coursh " COURSH_VERSION "\n");
    return 0;
  }
  if (options.check || options.report || !options.bookSubject.empty()) {
    return startAuthorTools(argv);
  }
  return std::nullopt;
}

std::unique_ptr<Clock> makeClock(const CommandLine& options) {
  if (options.headless && options.clockFixed) return std::make_unique<FixedClock>(options.clock);
  return std::make_unique<RealClock>();
}

// The learner's options of the run; the log directory and the secure mode may also come from
// System's environment (the option wins). A relative log directory is taken from the directory
// coursh was started in, before the course moves the program anywhere.
RunOptions runOptions(const CommandLine& options, const System& system) {
  RunOptions run;
  std::string logDirectory = options.logDirectory;
  if (logDirectory.empty()) logDirectory = system.environmentValue("COURSH_LOG_DIR");
  if (!logDirectory.empty()) {
    std::error_code ignored;
    std::filesystem::path whole = std::filesystem::absolute(logDirectory, ignored);
    run.logDirectory = whole.empty() ? logDirectory : whole.lexically_normal().string();
  }
  run.resume = options.resume;
  run.secure = options.secure || !system.environmentValue("COURSH_SECURE").empty();
  return run;
}

// A write that fails (a closed pipe, a file grown to its size limit) gives its own message; a
// SIGPIPE sent from outside changes nothing.
void ignoreFailedWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// The console's back end: headless with the key scripts, else the plain or the terminal back end,
// where Ctrl-Z suspends unless the run is secure. Null, with `whyNot`, when the terminal cannot be
// opened.
std::unique_ptr<ConsoleBackend> makeBackend(const CommandLine& options, const RunOptions& run,
                                            const System& system, Music& music,
                                            std::string& whyNot) {
  if (options.headless) {
    auto headless = std::make_unique<HeadlessBackend>();
    for (const std::shared_ptr<KeyScriptSource>& script : options.keyScripts) {
      headless->addScript(script);
    }
    return headless;
  }
  TerminalOptions terminal;
  terminal.escapeDelay = escapeDelayFrom(system.environmentValue("ESCDELAY"));
  terminal.ctrlZSuspends = !run.secure;
  // A tune in real time is waited for without the key wait: an ending signal cuts it short, and
  // a stop pauses it while the program is suspended.
  music.beforeRealTime([&music] {
    TerminalSignals::watchForEnd([&music] { music.cancel(); }, [&music] { music.interrupt(); });
  });
  if (options.plain) return makePlainBackend(terminal, whyNot);
  return makeTerminalBackend(terminal, whyNot);
}

// Where the tones go: --sound, else COURSH_SOUND, else auto. Music in a headless run moves on the
// virtual clock and takes no real time, and no DECPS goes to a terminal there is not.
std::optional<std::string> soundChoice(const CommandLine& options, const System& system,
                                       std::string& error) {
  std::string sound = options.sound;
  const std::string fromEnvironment = system.environmentValue("COURSH_SOUND");
  if (!options.soundChosen && !fromEnvironment.empty()) {
    if (!isSoundChoice(fromEnvironment)) {
      error = "COURSH_SOUND wants " + std::string(kSoundChoiceNames) + ", not '" + fromEnvironment +
              "'";
      return std::nullopt;
    }
    sound = fromEnvironment;
  }
  if (options.headless && (sound == "auto" || sound == "none" || sound == "terminal")) {
    return "record";
  }
  return sound;
}

// Start-up to the end, however it comes; every channel is written out and the terminal given back.
ProgramEnd runToTheEnd(Program& program, ConsoleBackend& backend) {
  ProgramEnd end;
  try {
    runProgram(program);
  } catch (const ProgramEnd& programEnd) {
    end = programEnd;
  }
  program.trace.event("end");
  closeEverything(program);
  // A signal that ended the run is reported as shells expect; a failure before it, as a failure.
  const int signal = backend.endSignal();
  if (end.status == 0 && signal != 0) end.status = kSignalStatusBase + signal;
  backend.restore(end.lastWords.empty() ? std::string() : "coursh: " + end.lastWords);
  return end;
}

// The --screen and --attrs files of a headless run, as the screen stands at its end.
void writeScreenFiles(const CommandLine& options, const Screen& screen) {
  bool written = true;
  if (!options.screenFile.empty()) written &= writeOutput(options.screenFile, screenText(screen));
  if (!options.attrsFile.empty()) {
    written &= writeOutput(options.attrsFile, screenAttributes(screen));
  }
  if (!written) print(stderr, "coursh: cannot write the screen files\n");
}

int runCommandLine(int argc, char** argv) {
  ignoreFailedWriteSignals();
  CommandLine options = parseCommandLine({argv + 1, argv + argc});
  if (!options.error.empty()) return usageError(options.error);
  if (std::optional<int> status = runWithoutCourse(options, argv)) return *status;

  options.screenFile = fromStartDirectory(options.screenFile);
  options.attrsFile = fromStartDirectory(options.attrsFile);

  Trace trace;
  if (!options.traceFile.empty() && !trace.open(options.traceFile)) {
    return usageError("cannot write the trace file '" + options.traceFile + "'");
  }
  std::unique_ptr<Clock> clock = makeClock(options);

  ProcessRunner runner(options.headless);
  // On a terminal, an ending signal during a command goes on to it.
  if (!options.headless) runner.watchSignals(&TerminalSignals::watch());
  System system(*clock, runner, trace, inheritedEnvironment(), joinWords(options.words));
  system.setCommandWords(options.words);
  const RunOptions run = runOptions(options, system);

  std::string soundError;
  const std::optional<std::string> sound = soundChoice(options, system, soundError);
  if (!sound) return usageError(soundError);
  // The terminal sink plays on the back end, which is made after the music; until then, and once
  // it is gone, there is nothing to play on.
  std::atomic<ConsoleBackend*> soundBackend = nullptr;
  const ControlWriter toTerminal = [&soundBackend](std::string_view control) {
    if (ConsoleBackend* backend = soundBackend.load()) backend->playSound(control);
  };
  std::unique_ptr<Music> music = makeMusic(*sound, trace, soundError, toTerminal);
  if (!music) return usageError(soundError);

  std::string whyNot;
  std::unique_ptr<ConsoleBackend> backend = makeBackend(options, run, system, *music, whyNot);
  if (!backend) {
    // The command line was right: the run failed, as after a fatal error.
    print(stderr, "coursh: " + whyNot + "\n");
    return 1;
  }
  soundBackend = backend.get();
  TextFiles files;
  Console console(*backend, &trace);
  // A stop during a tune the program waits for suspends it from within that wait.
  music->whenInterrupted([&console] { return console.backend().stopPending(); },
                         [&console] { console.attendStop(); });
  Program program{{console, files, system, *music, trace}, freshState(run)};

  const ProgramEnd end = runToTheEnd(program, *backend);
  // The music was stopped on the way out; nothing plays on the back end any more.
  soundBackend = nullptr;
  if (options.headless) writeScreenFiles(options, console.screen());
  return end.status;
}

}  // namespace

// A failure of the library that escapes the run (memory running short in the fatal error display
// itself, or in --check or --report) ends with its message and status 1, never an abort; on the
// way out the run's own objects write their channels out and give the terminal back.
int runCoursh(int argc, char** argv) {
  try {
    return runCommandLine(argc, argv);
  } catch (const std::exception& failure) {
    print(stderr, "coursh: " + std::string(messageOfFailure(failure, failure.what())) + "\n");
    return 1;
  }
}

}  // namespace coursh
