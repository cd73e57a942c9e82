// The options of coursh, read before the program's own command line: each option takes its value
// as the next word or after "=", "--" ends the options, and every other word is passed on in order.
// The first thing not understood stops the reading with a usage error that names it.
#include "app/command_line.h"

#include <array>
#include <optional>
#include <string_view>

#include "services/base/ascii.h"
#include "services/base/calendar.h"
#include "services/console/key_tokens.h"

namespace coursh {
namespace {

enum class Option {
  kKeys,
  kKeysFile,
  kScreen,
  kAttrs,
  kTrace,
  kClock,
  kSound,
  kCheck,
  kReport,
  kFormat,
  kCourse,
  kTable,
  kLogDir,
  kResume,
  kSecure,
  kPlain,
  kHelp,
  kVersion
};

enum class Value { kNone, kRequired, kOptional };

struct KnownOption {
  std::string_view name;
  Option option;
  Value value;
};

constexpr std::array<KnownOption, 18> kOptions = {{
    {"--keys", Option::kKeys, Value::kRequired},
    {"--keys-file", Option::kKeysFile, Value::kRequired},
    {"--screen", Option::kScreen, Value::kRequired},
    {"--attrs", Option::kAttrs, Value::kRequired},
    {"--trace", Option::kTrace, Value::kRequired},
    {"--clock", Option::kClock, Value::kRequired},
    {"--sound", Option::kSound, Value::kRequired},
    {"--check", Option::kCheck, Value::kNone},
    {"--report", Option::kReport, Value::kOptional},
    {"--format", Option::kFormat, Value::kRequired},
    {"--course", Option::kCourse, Value::kRequired},
    {"--table", Option::kTable, Value::kRequired},
    {"--log-dir", Option::kLogDir, Value::kRequired},
    {"--resume", Option::kResume, Value::kNone},
    {"--secure", Option::kSecure, Value::kNone},
    {"--plain", Option::kPlain, Value::kNone},
    {"--help", Option::kHelp, Value::kNone},
    {"--version", Option::kVersion, Value::kNone},
}};

constexpr std::array<std::string_view, 3> kSoundChoices = {"auto", "alsa", "none"};
constexpr std::string_view kWavPrefix = "wav:";
constexpr std::array<std::string_view, 3> kFormats = {"text", "csv", "json"};

// The dates the console's clock can hold.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2099;

const KnownOption* findOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

bool isOptionLike(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

bool isKnownOption(std::string_view word) {
  return findOption(word.substr(0, word.find('='))) != nullptr;
}

std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isAsciiDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYY-MM-DD HH:MM:SS", a real date and time of day.
std::optional<ClockReading> parseClock(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  }
  std::optional<int> year = digitsAt(text, 0, 4);
  std::optional<int> month = digitsAt(text, 5, 2);
  std::optional<int> day = digitsAt(text, 8, 2);
  std::optional<int> hour = digitsAt(text, 11, 2);
  std::optional<int> minute = digitsAt(text, 14, 2);
  std::optional<int> second = digitsAt(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < kFirstYear || *year > kLastYear || *month < 1 || *month > 12 || *day < 1 ||
      *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return ClockReading{*year, *month, *day, *hour, *minute, *second, 0};
}

bool isSoundChoice(std::string_view sound) {
  for (std::string_view choice : kSoundChoices) {
    if (sound == choice) return true;
  }
  return sound.starts_with(kWavPrefix) && sound.size() > kWavPrefix.size();
}

bool isFormat(std::string_view format) {
  for (std::string_view choice : kFormats) {
    if (format == choice) return true;
  }
  return false;
}

// Every token is checked before anything runs; the run reads the script again from its start. A key
// file is opened now, before the subject moves the program elsewhere.
void addKeys(CommandLine& line, std::shared_ptr<KeyScriptSource> script) {
  line.error = checkKeyScript(script);
  if (!line.error.empty()) return;
  line.headless = true;
  line.keyScripts.push_back(std::move(script));
}

// Takes one option with its value into `line`; sets `line.error` when the value will not do.
void applyOption(CommandLine& line, const KnownOption& known, const std::string& value) {
  auto wants = [&](std::string_view what) {
    line.error = "option '" + std::string(known.name) + "' wants " + std::string(what) + ", not '" +
                 value + "'";
  };
  switch (known.option) {
    case Option::kKeys:
      return addKeys(line, KeyScriptSource::ofText(value));
    case Option::kKeysFile: {
      std::shared_ptr<KeyScriptSource> script = KeyScriptSource::ofFile(value);
      if (!script) {
        line.error = "cannot read the key file '" + value + "'";
        return;
      }
      return addKeys(line, std::move(script));
    }
    case Option::kScreen:
      line.screenFile = value;
      return;
    case Option::kAttrs:
      line.attrsFile = value;
      return;
    case Option::kTrace:
      line.traceFile = value;
      return;
    case Option::kClock: {
      std::optional<ClockReading> reading = parseClock(value);
      if (!reading) return wants("a date and time \"YYYY-MM-DD HH:MM:SS\" from 1980 to 2099");
      line.clockFixed = true;
      line.clock = *reading;
      return;
    }
    case Option::kSound:
      if (!isSoundChoice(value)) return wants("auto, alsa, wav:FILE or none");
      line.sound = value;
      return;
    case Option::kCheck:
      line.check = true;
      return;
    case Option::kReport:
      line.report = true;
      line.reportLog = value;
      return;
    case Option::kFormat:
      if (!isFormat(value)) return wants("text, csv or json");
      line.format = value;
      return;
    case Option::kCourse:
      line.course = value;
      return;
    case Option::kTable:
      line.table = value;
      return;
    case Option::kLogDir:
      line.logDirectory = value;
      return;
    case Option::kResume:
      line.resume = true;
      return;
    case Option::kSecure:
      line.secure = true;
      return;
    case Option::kPlain:
      line.plain = true;
      return;
    case Option::kHelp:
      line.help = true;
      return;
    case Option::kVersion:
      line.version = true;
      return;
  }
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    const std::string& word = arguments[i];
    if (optionsEnded || !isOptionLike(word)) {
      line.words.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    std::size_t equals = word.find('=');
    std::string name = word.substr(0, equals);
    const KnownOption* known = findOption(name);
    if (known == nullptr) {
      line.error = "unknown option '" + name + "'";
      break;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (known->value == Value::kNone) {
        line.error = "option '" + name + "' takes no value";
        break;
      }
      value = word.substr(equals + 1);
    } else if (known->value == Value::kRequired) {
      // "--trace --keys x" has lost the trace file; "--trace=--keys" names one.
      if (i + 1 == arguments.size() || isKnownOption(arguments[i + 1])) {
        line.error = "option '" + name + "' needs a value";
        break;
      }
      value = arguments[++i];
    } else if (known->value == Value::kOptional && i + 1 < arguments.size() &&
               !isOptionLike(arguments[i + 1])) {
      value = arguments[++i];
    }
    bool namesAFile = known->option == Option::kKeysFile || known->option == Option::kScreen ||
                      known->option == Option::kAttrs || known->option == Option::kTrace;
    if (namesAFile && value.empty()) {
      line.error = "option '" + name + "' needs a file name";
      break;
    }
    if (known->option == Option::kLogDir && value.empty()) {
      line.error = "option '" + name + "' needs a directory";
      break;
    }
    applyOption(line, *known, value);
  }
  if (line.error.empty() && (!line.course.empty() || !line.table.empty()) && !line.report) {
    line.error = std::string(line.course.empty() ? "option '--table'" : "option '--course'") +
                 " goes with '--report'";
  }
  return line;
}

std::string usageErrorText(const std::string& error) {
  return "coursh: " + error + "\nTry 'coursh --help' for more information.\n";
}

std::string helpText() {
  return R"(usage: coursh [options] [SUBJECT]

Runs the subject whose settings are in SUBJECT (SUBJECT.DAT when none is given) on the
terminal, in 80 columns by 25 rows. The subject's directory becomes the working directory.

Options:
  --keys SPEC            run without a terminal, the keys taken from SPEC (see below);
                         the run ends when the keys are used up
  --keys-file FILE       the same, the key tokens read from FILE
  --screen FILE          headless: write the last screen to FILE as UTF-8 text
                         ("-" is standard output)
  --attrs FILE           headless: write the colours of the last screen to FILE, 25 lines
                         of 80 hex attributes (blink*128 + background*16 + foreground)
  --trace FILE           write one line per event: beep, tone, rest, run, cd, drive, end,
                         fatal
  --clock "YYYY-MM-DD HH:MM:SS"
                         headless: the date and time stand still there for the whole run
  --sound auto|alsa|wav:FILE|none
                         where tones go; auto is ALSA when a sound device opens, else none
  --check [SUBJECT...]   check each subject without a terminal: a line
                         FILE:LINE: error: MESSAGE or FILE:LINE: warning: MESSAGE for
                         each fault, then a summary; status 0 without errors, 1 with
                         errors, 2 when a subject file cannot be read
  --report [LOG|DIR...]  one report of the logs (USER.DAT when none is named; every
                         USER.DAT and U-NOTES.DAT under a DIR), each
                         named with the login name of its owner: for each run of an
                         activity log its start, the files opened with their times, the
                         answers selected, the visits to the command interpreter and
                         external programs, and its end; for a notes log (U-NOTES.DAT,
                         known by its banner) each note with its screen, file, time and
                         typed lines; lines that fit no record are counted; status 1 when
                         a log cannot be read (the others are still reported); runs
                         mixed with another run open at the same time are flagged
  --course SUBJECT       with --report: the gradebook of that course instead, per
                         learner and question the first choice, whether the answer
                         key holds it right, the number of choices and its time; per
                         learner the questions answered and right, the texts and
                         lessons opened and the time in the course; per question the
                         share right at the first choice; the files nobody opened
  --table NAME           the gradebook's CSV table: learners (the default), answers,
                         questions or files, each under a fixed header
  --format text|csv|json the form of the report: text to read; csv, one row per record
                         under the fixed header log,owner,run,line,record,date,time,
                         iso_time,kind,file,extra,detail; json, one document
                         {"logs": [...]}; both add the ISO 8601 time (iso_time, isoTime)
                         beside the log's own date and time
  --log-dir DIR          write USER.DAT and U-NOTES.DAT in DIR, made when missing (also
                         COURSH_LOG_DIR); %u in DIR is the learner's login name, %% a
                         percent sign; without it the logs go in the subject's
                         directory, or in ~/.local/state/coursh/ when that is read-only
  --resume               start at the menu last seen in this subject
  --secure               no interactive command interpreter: F9 and shell entries only
                         sound the bell, Ctrl-Z does not suspend (also COURSH_SECURE)
  --plain                for screen readers and braille displays: no colours and no
                         cursor moves, only the rows that changed, as plain lines of
                         text, before each key
  --help                 show this help and end
  --version              show the version and end
  --                     end of the options: every word after it is passed on

Keys on the screens:
  A to P                 choose a menu entry (A to O in a jump-word box or on a question)
  Esc                    leave a text, a jump-word box or an answer; on a menu, back to
                         the previous menu
  ?                      on a menu: about the program
  F1 to F4               what the subject binds to them
  F8                     write notes about the screen into U-NOTES.DAT (11 lines)
  F9                     the command interpreter; leave it with its exit command
  F10                    quit
  Up Down PgUp PgDn Home End
                         move through a text (Enter turns the page too)
  Right                  in a text: its jump words, which lead to related material

Key tokens for --keys and --keys-file, separated by commas or new lines:
  a single character (a, B, ?)  comma  space  Enter  Esc  Tab  Backspace
  Up  Down  Left  Right  Home  End  PgUp  PgDn  Ins  Del  F1 to F12
  Shift-, Ctrl- or Alt- before a function key (Shift-F1, Ctrl-F12)
  Ctrl-Left  Ctrl-Right  Ctrl-Home  Ctrl-End  Ctrl-PgUp  Ctrl-PgDn
  Ctrl-A to Ctrl-Z  Alt-A to Alt-Z  Alt-0 to Alt-9  Shift-Tab
  text:WORDS             each character of WORDS as a key
  TOKEN*N                the token N times (Down*3)

A headless run ends with status 0 at a normal end, 1 after a fatal error and 2 for a usage
error; a run on the terminal ends with status 0.
)";
}

}  // namespace coursh
