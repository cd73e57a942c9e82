// The options of coursh, read before the program's own command line: each option takes its value
// as the next word or after "=", "--" ends the options, and every other word is passed on in order.
// The first thing not understood stops the reading with a usage error that names it.
#include "app/command_line.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "services/base/ascii.h"
#include "services/base/calendar.h"
#include "services/console/key_tokens.h"

namespace coursh {
namespace {

// One value per meaning, not per spelling: "-h" and "--help" share one, as do "-V" and
// "--version". The table of options turns a spelling into this value and applyOption turns the
// value into fields of CommandLine, so a new option needs an entry here, a row in the table and a
// case there.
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
  kBook,
  kOutput,
  kCourse,
  kTable,
  kRoster,
  kLogDir,
  kResume,
  kSecure,
  kPlain,
  kHelp,
  kHelpAll,
  kVersion
};

// Decides how parseCommandLine treats the word after an option. kNone refuses even "=value";
// kRequired takes the next word unless it is a known option; kOptional takes it only when it
// doesn't look like an option, and otherwise leaves the value empty.
enum class Value { kNone, kRequired, kOptional };

struct KnownOption {
  std::string_view name;
  Option option;
  Value value;
};

// Each option, and the two short forms every Unix tool has.
constexpr std::array<KnownOption, 24> kOptions = {{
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
    {"--book", Option::kBook, Value::kRequired},
    {"--output", Option::kOutput, Value::kRequired},
    {"--course", Option::kCourse, Value::kRequired},
    {"--table", Option::kTable, Value::kRequired},
    {"--roster", Option::kRoster, Value::kRequired},
    {"--log-dir", Option::kLogDir, Value::kRequired},
    {"--resume", Option::kResume, Value::kNone},
    {"--secure", Option::kSecure, Value::kNone},
    {"--plain", Option::kPlain, Value::kNone},
    {"--help", Option::kHelp, Value::kNone},
    {"-h", Option::kHelp, Value::kNone},
    {"--help-all", Option::kHelpAll, Value::kNone},
    {"--version", Option::kVersion, Value::kNone},
    {"-V", Option::kVersion, Value::kNone},
}};

// The fixed choices only; "wav:FILE" is matched by its prefix. The usage error takes its list from
// kSoundChoiceNames, so the two have to change together.
constexpr std::array<std::string_view, 4> kSoundChoices = {"auto", "alsa", "terminal", "none"};
constexpr std::string_view kWavPrefix = "wav:";
// The usage error in applyOption spells these out again, so a new format has to be added there
// too.
constexpr std::array<std::string_view, 4> kFormats = {"text", "csv", "json", "html"};

// The dates the console's clock can hold.
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2099;

// Matches the whole name, so an abbreviation such as "--key" is unknown. The pointer leads into
// the constant table and stays valid for the whole run.
const KnownOption* findOption(std::string_view name) {
  for (const KnownOption& known : kOptions) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

// A lone "-" is an ordinary word, while "--" counts as option-like and has to be handled before
// the table is searched.
bool isOptionLike(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

// Looks only at the part before "=", so "--keys=x" is recognised as well as "--keys".
bool isKnownOption(std::string_view word) {
  return findOption(word.substr(0, word.find('='))) != nullptr;
}

// The caller must make sure that `at + count` lies within the text, as nothing here checks it.
// Signs and spaces are refused, so a result is never negative: "08" gives 0, then 0 * 10 + 8 = 8.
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
  // The equal length is what keeps every fixed position read below inside the text.
  if (text.size() != kShape.size()) return std::nullopt;
  // Only the separators are compared here; a '0' in the shape marks a place that digitsAt checks
  // later.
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
  // The month is tested before daysInMonth is called with it, and the order of the tests keeps it
  // so. "2023-02-29 10:00:00" has the right shape but fails on the day, since that February has
  // 28.
  if (*year < kFirstYear || *year > kLastYear || *month < 1 || *month > 12 || *day < 1 ||
      *day > daysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return ClockReading{*year, *month, *day, *hour, *minute, *second, 0};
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
  // Returns nothing, so a case can report a bad value and leave in one `return wants(...)`.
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
      if (!isSoundChoice(value)) return wants(kSoundChoiceNames);
      line.sound = value;
      // The default is already "auto", so the text alone could not tell an explicit "--sound auto"
      // from no option at all.
      line.soundChosen = true;
      return;
    case Option::kCheck:
      line.check = true;
      return;
    case Option::kReport:
      line.report = true;
      // Empty when no log was named, which is why `report` is a flag of its own. In "--report a b"
      // the value is "a", and "b" goes to `words`.
      line.reportLog = value;
      return;
    case Option::kFormat:
      if (!isFormat(value)) return wants("text, csv, json or html");
      line.format = value;
      return;
    case Option::kBook:
      line.bookSubject = value;
      return;
    case Option::kOutput:
      line.outputDirectory = value;
      return;
    case Option::kCourse:
      line.course = value;
      return;
    case Option::kTable:
      line.table = value;
      return;
    case Option::kRoster:
      line.roster = value;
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
    case Option::kHelpAll:
      line.helpAll = true;
      return;
    case Option::kVersion:
      line.version = true;
      return;
  }
}

}  // namespace

bool isSoundChoice(std::string_view sound) {
  for (std::string_view choice : kSoundChoices) {
    if (sound == choice) return true;
  }
  // The prefix needs something after it: "wav:" is refused, "wav:a" passes.
  return sound.starts_with(kWavPrefix) && sound.size() > kWavPrefix.size();
}

// Callers must look at `error` first: after a failure the result still holds whatever was read
// before it. A repeated option replaces its earlier value, except that key scripts add up in
// order.
CommandLine parseCommandLine(std::vector<std::string> arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    std::string& word = arguments[i];
    if (optionsEnded || !isOptionLike(word)) {
      // Taken, not copied: a report of a class's logs may name thousands.
      line.words.push_back(std::move(word));
      continue;
    }
    // Only the first "--" is swallowed; a later one is passed on as a word.
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // The first "=" splits the word, so "--trace=a=b" gives the value "a=b".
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
      // Advancing the index here keeps the loop from reading the value again as a word or an
      // option.
      value = arguments[++i];
    } else if (known->value == Value::kOptional && i + 1 < arguments.size() &&
               !isOptionLike(arguments[i + 1])) {
      value = arguments[++i];
    }
    // An empty value can still arrive as "--screen=" or as an empty word, which the test for a
    // missing value does not catch.
    bool namesAFile = known->option == Option::kKeysFile || known->option == Option::kScreen ||
                      known->option == Option::kAttrs || known->option == Option::kTrace ||
                      known->option == Option::kBook;
    if (namesAFile && value.empty()) {
      line.error = "option '" + name + "' needs a file name";
      break;
    }
    if ((known->option == Option::kLogDir || known->option == Option::kOutput) && value.empty()) {
      line.error = "option '" + name + "' needs a directory";
      break;
    }
    applyOption(line, *known, value);
  }
  // The book is written somewhere named, never over whatever lies in the current directory.
  if (line.error.empty() && !line.bookSubject.empty() && line.outputDirectory.empty()) {
    line.error = "option '--book' needs '--output DIR'";
  }
  // The checks between options wait until the whole line is read, so the order in which options
  // are given doesn't matter. Each one runs only while there is no error, which keeps the first
  // message.
  if (line.error.empty() && line.bookSubject.empty() && !line.outputDirectory.empty()) {
    line.error = "option '--output' is for '--book'";
  }
  if (line.error.empty() && (!line.course.empty() || !line.table.empty()) && !line.report) {
    line.error = std::string(line.course.empty() ? "option '--table'" : "option '--course'") +
                 " goes with '--report'";
  }
  // Asking for the course is enough: a course without "--report" has already failed in the check
  // above.
  if (line.error.empty() && !line.roster.empty() && line.course.empty()) {
    line.error = "option '--roster' goes with '--report' and '--course'";
  }
  return line;
}

// The text ends with its own newline, so callers print it as it is.
std::string usageErrorText(const std::string& error) {
  return "coursh: " + error + "\nTry 'coursh --help' for more information.\n";
}

}  // namespace coursh
