// The program's own environment, command line, drive, directory, date and time, and the command
// interpreter. Every drive letter names the one file system, so the drive is only a letter kept
// here; the directory is the process's own, which the "CD " command changes in this program.
#include "services/system/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "services/base/ascii.h"
#include "services/base/program_end.h"
#include "services/base/text_ops.h"
#include "services/base/trace.h"
#include "services/files/path_lookup.h"

namespace coursh {
namespace {

constexpr std::string_view kDefaultInterpreter = "/bin/sh";
constexpr std::string_view kInvalidDirectory = "Invalid directory";
// The room for the whole environment, entries and their ends counted, well inside what a child
// process can be started with.
constexpr std::size_t kEnvironmentRoom = 1 << 20;
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kHalfSecondInHundredths = 50;

std::string_view entryName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

std::size_t environmentSize(const std::vector<std::string>& environment) {
  std::size_t size = 0;
  for (const std::string& entry : environment) size += entry.size() + 1;
  return size;
}

std::string twoDigits(int value) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%02d", value);
  return text.data();
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

System::System(Clock& clock, CommandRunner& runner, Trace& trace,
               std::vector<std::string> environment, std::string commandLine)
    : clock_(clock),
      runner_(runner),
      trace_(trace),
      environment_(std::move(environment)),
      commandLine_(std::move(commandLine)) {}

// NAME=value or NAME value; an empty value (nothing, or a single ";") removes NAME.
void System::setEnvironmentEntry(std::string_view entry) {
  std::size_t separator = entry.find_first_of(" =");
  if (separator == std::string_view::npos || separator == 0) raiseError(kIllegalFunctionCall);
  std::string_view name = entry.substr(0, separator);

  std::size_t at = entry.find_first_not_of(' ', separator + 1);
  if (at == std::string_view::npos) at = entry.size();
  std::size_t afterEquals = (at < entry.size() && entry[at] == '=') ? at + 1 : at;
  std::string_view left = entry.substr(afterEquals);
  bool removes = left.empty() || left == ";";
  // After "=" the value is everything that follows; after a blank, the blanks and one "=" go.
  std::string_view value = entry[separator] == '=' ? entry.substr(separator + 1) : left;

  std::erase_if(environment_, [name](const std::string& old) { return entryName(old) == name; });
  if (removes) return;
  std::string added = std::string(name) + "=" + std::string(value);
  if (environmentSize(environment_) + added.size() + 1 > kEnvironmentRoom) {
    raiseError(kOutOfMemory);
  }
  environment_.push_back(std::move(added));
}

std::string System::commandLineTail() const {
  std::string_view line = commandLine_;
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  line.remove_prefix(first);
  return upperCase(line.substr(0, line.find_first_of(std::string_view("\r\0", 2))));
}

std::string System::currentDirectory() const {
  std::string path;
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  path = buffer.data();
  std::size_t first = path.find_first_not_of('/');
  if (first == std::string::npos) return {};
  path.erase(0, first);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string System::dateText() {
  ClockReading now = clock_.now();
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%02d-%02d-%04d", now.month, now.day, now.year);
  return text.data();
}

// Rounded to the nearest second. In the last half second of the day the carry gives 24:00:00,
// which still belongs to the day that dateText shows.
std::string System::timeText() {
  ClockReading now = clock_.now();
  int second = now.second + (now.hundredths >= kHalfSecondInHundredths ? 1 : 0);
  int minute = now.minute + second / kSecondsPerMinute;
  int hour = now.hour + minute / kMinutesPerHour;
  return twoDigits(hour) + ":" + twoDigits(minute % kMinutesPerHour) + ":" +
         twoDigits(second % kSecondsPerMinute);
}

std::string System::environmentValue(std::string_view name) const {
  for (const std::string& entry : environment_) {
    if (entryName(entry) == name && entry.size() > name.size())
      return entry.substr(name.size() + 1);
  }
  return {};
}

std::string System::commandInterpreter() const {
  std::string named = environmentValue("COMSPEC");
  return named.empty() ? std::string(kDefaultInterpreter) : named;
}

std::string System::interactiveInterpreter() const {
  std::string named = environmentValue("COMSPEC");
  if (named.empty()) named = environmentValue("SHELL");
  return named.empty() ? std::string(kDefaultInterpreter) : named;
}

System::LocationChange System::changeLocationByCommand(std::string_view commandLine) {
  LocationChange change;
  if (commandLine.size() == 2 && isAsciiLetter(commandLine[0]) && commandLine[1] == ':') {
    drive_ = upperLetter(commandLine[0]) - 'A';
    trace_.event("drive " + std::string(1, upperLetter(commandLine[0])) + ":");
    change.handled = true;
    return change;
  }
  bool isCd = commandLine.size() >= 3 && upperLetter(commandLine[0]) == 'C' &&
              upperLetter(commandLine[1]) == 'D' && commandLine[2] == ' ';
  if (!isCd) return change;
  change.handled = true;
  std::string_view directory = commandLine.substr(3);
  directory.remove_prefix(std::min(directory.find_first_not_of(' '), directory.size()));
  directory = directory.substr(0, directory.find_last_not_of(' ') + 1);
  trace_.event("cd " + std::string(directory));
  // Without a directory the interpreter only tells where it is.
  if (directory.empty()) {
    change.message = std::string(1, static_cast<char>('A' + drive_)) + ":\\" + currentDirectory();
    return change;
  }
  PathLookup where = lookupPath(directory);
  if (!where.found || !isDirectory(where.path) || ::chdir(where.path.c_str()) != 0) {
    change.message = kInvalidDirectory;
  }
  return change;
}

void System::runInterpreter(std::string_view commandLine) {
  std::string interpreter = commandLine.empty() ? interactiveInterpreter() : commandInterpreter();
  if (!runner_.run(interpreter, std::string(commandLine), environment_)) {
    raiseError(kIllegalFunctionCall);
  }
}

}  // namespace coursh
