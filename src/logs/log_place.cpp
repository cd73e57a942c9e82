// The place of the logs. The state directory's name is made to last: a person can tell the course
// by it, two courses never share one (the hash is of the whole real path), and the same course
// keeps the same directory from one version of coursh to the next.
#include "logs/log_place.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "program/program_state.h"
#include "services/files/log_file.h"
#include "services/files/path_lookup.h"
#include "services/files/state_files.h"

namespace coursh {
namespace {

constexpr std::uint32_t kFnvOffsetBasis = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;
constexpr std::string_view kStateHomeVariable = "XDG_STATE_HOME";
// Under HOME when XDG_STATE_HOME names no absolute directory.
constexpr std::string_view kDefaultStateHome = "/.local/state";
constexpr std::string_view kProgramFolder = "/coursh";

bool isAbsolute(std::string_view path) { return !path.empty() && path[0] == '/'; }

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A home that is not there (a system user's /nonexistent) is never made: such a learner has no
// state directory.
std::string stateHome(const System& system) {
  std::string named = system.environmentValue(kStateHomeVariable);
  // Relative paths are not to be used, as the base directory rules of the desktop say.
  if (isAbsolute(named)) return named;
  std::string home = system.environmentValue("HOME");
  if (!isAbsolute(home) || !isDirectory(home)) return {};
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home + std::string(kDefaultStateHome);
}

// The login name of the learner running the program: of the real user, as the password database
// has it (the environment's USER is the learner's to change), or the number when it has none.
std::string learnerLoginName() {
  const uid_t uid = ::getuid();
  std::vector<char> buffer(1024);
  passwd entry{};
  passwd* found = nullptr;
  while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  const std::string_view name = found != nullptr ? found->pw_name : "";
  // A name that would lead out of the class directory is no folder name.
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return std::to_string(uid);
  }
  return std::string(name);
}

// The log directory of --log-dir split where the learner's own part begins: the directories
// above the first one that names the learner are the class's (a link there is the class's
// set-up); that one and those below it are the learner's, each checked as theirs (a folder a
// classmate made in their name beforehand, or a link they planted there, would give the
// classmate every record). Without "%u" the whole directory is the named one.
struct LogDirectoryWay {
  std::string base;
  std::string steps;
};

LogDirectoryWay logDirectoryWay(std::string_view pattern, const std::string& login) {
  LogDirectoryWay way;
  if (pattern.starts_with('/')) way.base = "/";
  bool learners = false;
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t end = std::min(pattern.find('/', at), pattern.size());
    const std::string_view part = pattern.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    learners = learners || expandLogDirectory(part, "a") != expandLogDirectory(part, "b");
    std::string& into = learners ? way.steps : way.base;
    if (!into.empty() && into.back() != '/') into += '/';
    into += expandLogDirectory(part, learners ? login : "");
  }
  if (way.base.empty()) way.base = ".";
  return way;
}

// The failure for a log directory that could not be opened: a link, a folder not the learner's
// own or a place the learner may not write is refused access; any other (a file in the way) is
// not found.
std::string_view wayFailure(int error) {
  if (error == ELOOP || error == kNotTheLearnersOwn || isAccessRefused(error)) {
    return kPathFileAccessError;
  }
  return kPathNotFound;
}

}  // namespace

std::string expandLogDirectory(std::string_view pattern, std::string_view login) {
  std::string expanded;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next == 'u') {
      expanded += login;
      ++i;
    } else if (pattern[i] == '%' && next == '%') {
      expanded += '%';
      ++i;
    } else {
      expanded += pattern[i];
    }
  }
  return expanded;
}

std::uint32_t fnv1a32(std::string_view bytes) {
  std::uint32_t hash = kFnvOffsetBasis;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

std::string stateDirectoryName(std::string_view courseRealPath) {
  std::string_view ownName = courseRealPath.substr(courseRealPath.find_last_of('/') + 1);
  std::array<char, 16> hash{};
  std::snprintf(hash.data(), hash.size(), "%08x", static_cast<unsigned>(fnv1a32(courseRealPath)));
  return std::string(ownName) + "-" + hash.data();
}

void findStateDirectory(Program& program) {
  ProgramState& state = program.state;
  state.stateRoot.clear();
  state.stateDirectory.clear();
  state.courseDirectory = realPathOf(".");
  const std::string home = stateHome(program.system);
  if (home.empty() || state.courseDirectory.empty()) return;
  state.stateRoot = home + std::string(kProgramFolder);
  state.stateDirectory = state.stateRoot + "/" + stateDirectoryName(state.courseDirectory);
}

OpenDirectory openStateFolder(const ProgramState& state, std::string_view below) {
  if (state.stateRoot.empty()) return {};
  const std::size_t slash = state.stateRoot.rfind('/');
  std::string steps = state.stateRoot.substr(slash + 1);
  if (!below.empty()) {
    steps += '/';
    steps += below;
  }
  int error = 0;
  return openDirectoryWay(state.stateRoot.substr(0, std::max<std::size_t>(slash, 1)), steps,
                          kPrivateDirectoryMode, StepRule::kPrivate, &error);
}

std::string openLogWhereItGoes(Program& program, std::string_view name, int channel) {
  const ProgramState& state = program.state;
  TextFiles& files = program.files;
  const std::string& pattern = state.options.logDirectory;
  int error = 0;
  if (!pattern.empty()) {
    const LogDirectoryWay way = logDirectoryWay(pattern, learnerLoginName());
    OpenDirectory directory = openDirectoryWay(way.base, way.steps, kOrdinaryDirectoryMode,
                                               StepRule::kLearnersOwn, &error);
    if (!directory.isOpen()) {
      std::string named = way.base;
      if (!way.steps.empty()) named += (named == "/" ? "" : "/") + way.steps;
      raiseFileError(wayFailure(error), named);
    }
    std::string_view refused = files.openLog(directory, name, channel);
    if (!refused.empty()) raiseFileError(refused, directory.pathOf(name));
    return files.pathOf(channel);
  }
  const std::string course = realPathOf(".");
  OpenDirectory place = openDirectoryWay(course.empty() ? "." : course, {}, kOrdinaryDirectoryMode,
                                         StepRule::kAny, &error);
  if (!place.isOpen()) raiseFileError(wayFailure(error), course.empty() ? "." : course);
  std::string_view refused = files.openLog(place, name, channel);
  if (refused.empty()) return files.pathOf(channel);
  // A course installed read-only, or a class directory this learner may not write to. A state
  // directory a classmate made first would give them the logs: it is refused.
  const std::string refusedPath = place.pathOf(name);
  if (state.stateDirectory.empty()) raiseFileError(refused, refusedPath);
  OpenDirectory own = openStateFolder(state, stateDirectoryName(state.courseDirectory));
  if (!own.isOpen() || !files.openLog(own, name, channel).empty()) {
    raiseFileError(refused, refusedPath);
  }
  return files.pathOf(channel);
}

}  // namespace coursh
