// The command line of coursh: options first, then the words that reach the program's own splitting.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/console/key_tokens.h"
#include "services/system/clock.h"

namespace coursh {

struct CommandLine {
  // --keys or --keys-file given: the run is headless.
  bool headless = false;
  // The scripts of --keys and --keys-file in order, each checked whole and read again from its
  // start by the run, a key at a time.
  std::vector<std::shared_ptr<KeyScriptSource>> keyScripts;
  std::string screenFile;
  std::string attrsFile;
  std::string traceFile;
  bool clockFixed = false;
  ClockReading clock;
  std::string sound = "auto";
  // --sound was given: COURSH_SOUND is not looked at.
  bool soundChosen = false;
  bool check = false;
  bool report = false;
  std::string reportLog;
  std::string format = "text";
  // --course SUBJECT: the gradebook of that course; --table: the gradebook's CSV table.
  std::string course;
  std::string table;
  // --roster GROUP: the gradebook lists every member of the class's group.
  std::string roster;
  // --book SUBJECT and the --output DIR it writes in.
  std::string bookSubject;
  std::string outputDirectory;
  // --log-dir as given (empty: not given), --resume and --secure.
  std::string logDirectory;
  bool resume = false;
  bool secure = false;
  // --plain: the plain back end, for screen readers and braille displays.
  bool plain = false;
  // -h or --help: the learner's options; --help-all: every option.
  bool help = false;
  bool helpAll = false;
  bool version = false;
  // The words that are not options, in order.
  std::vector<std::string> words;
  // A usage error, naming what was wrong; empty when the line was understood.
  std::string error;
};

CommandLine parseCommandLine(std::vector<std::string> arguments);
// The choices of --sound and COURSH_SOUND, as a usage error names them.
inline constexpr std::string_view kSoundChoiceNames = "auto, alsa, terminal, wav:FILE or none";
bool isSoundChoice(std::string_view sound);
// What coursh and coursh-tools print for a usage error, the error named.
std::string usageErrorText(const std::string& error);

}  // namespace coursh
