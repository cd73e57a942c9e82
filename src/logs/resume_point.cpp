// The resume points: one file of the learner's own for every course, a line per course, the
// newest first. It is rewritten only when the menu shown changes, under a lock so that two runs
// of one learner never drop each other's line, into a spare file that then trades names with it,
// so that a run that ends at any moment leaves the old points or the new, never half a line.
#include "logs/resume_point.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "course/action.h"
#include "course/line_splitter.h"
#include "logs/log_place.h"
#include "program/program_state.h"
#include "services/files/path_lookup.h"
#include "services/files/state_files.h"

namespace coursh {
namespace {

const std::string kResumeFileName = "resume";
const std::string kResumeLockName = "resume.lock";
// The points before the last rewrite, written over by the next.
const std::string kResumeSpareName = "resume.spare";
// The courses whose points are kept; the one least recently seen goes first.
constexpr std::size_t kResumeCourses = 100;
// A line is the course's real path, a tab and the menu's action line; far less than this in all.
constexpr std::size_t kResumeFileLimit = std::size_t{1} << 20;
constexpr char kPathEnd = '\t';

struct ResumeLine {
  std::string course;
  std::string action;
};

// The file's lines; a line with no tab is no point of coursh's and is dropped.
std::vector<ResumeLine> readResumeLines(const OpenDirectory& folder) {
  std::vector<ResumeLine> lines;
  std::optional<std::string> bytes = readSmallFile(folder, kResumeFileName, kResumeFileLimit);
  if (!bytes) return lines;
  for (std::size_t at = 0; at < bytes->size();) {
    std::size_t end = bytes->find('\n', at);
    if (end == std::string::npos) break;  // cut at the limit
    const std::string line = bytes->substr(at, end - at);
    at = end + 1;
    const std::size_t tab = line.find(kPathEnd);
    if (tab == std::string::npos) continue;
    lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return lines;
}

// A path with a tab or a line end cannot be told apart in the file: its course keeps no point.
bool fitsALine(std::string_view course) {
  return !course.empty() && course.find_first_of("\t\r\n") == std::string_view::npos;
}

// An action line with a line end cannot be kept in a line of the file, and one with a NUL byte
// names no file the system could open.
bool isKeepable(std::string_view action) {
  return action.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// True when the file `name` names, as the program finds it, lies inside `course` once every link
// is resolved: a resume point never leads out of the course.
bool liesInside(const std::string& name, const std::string& course) {
  PathLookup found = lookupPath(name);
  if (!found.found) return false;
  const std::string real = realPathOf(found.path);
  const std::string inside = course == "/" ? course : course + "/";
  return real.starts_with(inside);
}

}  // namespace

void keepResumePoint(Program& program) {
  ProgramState& state = program.state;
  const std::string line = "menu," + state.menuFile + "," + state.menuExtra;
  if (line == state.resumeLine || state.stateRoot.empty()) return;
  if (!fitsALine(state.courseDirectory)) return;
  const OpenDirectory folder = openStateFolder(state);
  if (!folder.isOpen()) return;
  OwnFileLock lock(folder, kResumeLockName);
  if (!lock.locked()) return;
  // A menu whose point cannot be kept leaves the course with none: an older point would lead
  // back to a menu that is neither the last one seen nor the start.
  const bool keepable = isKeepable(line);
  std::string bytes = keepable ? state.courseDirectory + kPathEnd + line + "\n" : std::string();
  std::size_t kept = keepable ? 1 : 0;
  for (const ResumeLine& other : readResumeLines(folder)) {
    if (other.course == state.courseDirectory || kept == kResumeCourses) continue;
    bytes += other.course + kPathEnd + other.action + "\n";
    ++kept;
  }
  if (rewriteFile(folder, kResumeFileName, kResumeSpareName, bytes)) state.resumeLine = line;
}

void takeResumePoint(Program& program) {
  ProgramState& state = program.state;
  state.resumeLine.clear();
  const OpenDirectory folder = openStateFolder(state);
  if (!folder.isOpen()) return;
  for (const ResumeLine& line : readResumeLines(folder)) {
    if (line.course == state.courseDirectory) state.resumeLine = line.action;
  }
  if (!state.options.resume || state.resumeLine.empty() || !isKeepable(state.resumeLine)) return;
  const SplitLine split = splitFields(state.resumeLine);
  const std::string& menu = split.fields[2];
  if (actionKindOf(split.fields[1]) != ActionKind::Menu || menu.empty()) return;
  if (!liesInside(menu, state.courseDirectory)) return;
  state.currentAction = makeAction(ActionKind::Menu, menu, split.fields[3]);
}

}  // namespace coursh
