// The command line of coursh: options first, then the words that reach the program's own splitting.
#pragma once

#include <string>
#include <vector>

#include "services/system/clock.h"

namespace coursh {

struct CommandLine {
  // --keys or --keys-file given: the run is headless.
  bool headless = false;
  std::vector<std::string> keys;
  std::string screenFile;
  std::string attrsFile;
  std::string traceFile;
  bool clockFixed = false;
  ClockReading clock;
  std::string sound = "auto";
  bool check = false;
  bool report = false;
  std::string reportLog;
  std::string format = "text";
  // --plain: the plain back end, for screen readers and braille displays.
  bool plain = false;
  bool help = false;
  bool version = false;
  // The words that are not options, in order.
  std::vector<std::string> words;
  // A usage error, naming what was wrong; empty when the line was understood.
  std::string error;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string helpText();

}  // namespace coursh
