// Following a course file by file. Files are opened exactly as the screens open them, on the
// content channel and through the program's own file service, so a name that the program could
// not open (missing, a bad name, a directory) is one that the checker reports.
#include "check/course_walk.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "check/course_tree.h"
#include "course/line_source.h"
#include "services/base/program_end.h"

namespace coursh {
std::string readWholeFile(TextFiles& files, const std::string& name) {
  // Opened as the screens open it, and closed on every way out, a failed read included.
  const ChannelLines file(files, name, kContentChannel);
  return files.readRest(kContentChannel);
}

std::vector<std::string> linesOf(const std::string& bytes) {
  MemoryLines source(bytes);
  std::vector<std::string> lines;
  while (!source.atEnd()) lines.push_back(source.readLine());
  return lines;
}

void warnOfBareLineFeeds(CheckReport& report, const std::string& shownName,
                         const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\n') == std::string::npos) continue;
    // The index counts from 0 and report lines from 1. The return below limits this to one warning
    // per file, at the first such line.
    report.warning({shownName, static_cast<int>(i + 1)},
                   "a line ends in LF alone: the program reads on to the next CR LF as one line");
    return;
  }
}

// Compares the size on disk with the number of bytes the program's own reading gave; a larger size
// means that the reading stopped early.
void warnOfEarlyEnd(CourseWalk& walk, const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = walk.program.files.names().lookup(name).path;
  // Most files end where their bytes do: one look at the size says so.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size <= bytes.size()) return;
  std::ifstream file(path, std::ios::binary);
  // Skips what was already read, so `rest` starts with the byte 26 itself.
  if (!file.seekg(static_cast<std::streamoff>(bytes.size()))) return;
  const std::string rest{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Old editors end a file with a byte 26; only what it hides counts.
  if (rest.find_first_not_of("\x1a\r\n \t") == std::string::npos) return;
  const bool midLine = !bytes.empty() && bytes.back() != '\n';
  const int line = static_cast<int>(linesOf(bytes).size()) + (midLine ? 0 : 1);
  walk.report.warning(walk.placeIn(name, line), "a byte 26 (Ctrl-Z) ends the file here: the " +
                                                    std::to_string(rest.size() - 1) +
                                                    " bytes after it are never read");
}

std::string_view roleName(FileRole role) {
  switch (role) {
    // clang-format off
    case FileRole::Subject: return "subject file";
    case FileRole::Menu: return "menu file";
    case FileRole::Sequence: return "sequence file";
    case FileRole::Text: return "text file";
    case FileRole::Question: return "question file";
    case FileRole::Music: return "music file";
    case FileRole::Jump: return "jump file";
    case FileRole::Batch: return "batch file";
      // clang-format on
  }
  return "file";
}

CourseWalk::CourseWalk(Program& checkedProgram, CheckReport& checkReport,
                       std::filesystem::path startDirectory)
    : program(checkedProgram), report(checkReport), startDirectory_(std::move(startDirectory)) {
  // Must come first: it sets currentDirectory_, from which the course's folder is taken. That
  // folder is set only here, so a later change of directory does not move it.
  directoryChanged();
  courseTree_ = realPathOf(currentDirectory_);
}

void CourseWalk::directoryChanged() {
  std::error_code error;
  currentDirectory_ = std::filesystem::current_path(error);
  knownNames_ = {};
}

const CourseWalk::KnownName& CourseWalk::knownName(const std::string& name) {
  for (const KnownName& known : knownNames_) {
    // An empty path marks a slot not yet filled; without this test an empty name would match such
    // a slot.
    if (!known.whole.empty() && known.name == name) return known;
  }
  std::filesystem::path path = program.files.names().lookup(name).path;
  if (path.is_relative()) path = currentDirectory_ / path;
  path = path.lexically_normal();
  // Purely a matter of path text, no links followed: started in /home/a, the file /home/a/x/M.DAT
  // shows as x/M.DAT and /home/b/M.DAT as ../b/M.DAT.
  std::string shown = path.lexically_proximate(startDirectory_).generic_string();
  KnownName& kept = knownNames_[nextKnown_];
  // The slots are filled in turn, so a fifth new name replaces the oldest of the four.
  nextKnown_ = (nextKnown_ + 1) % knownNames_.size();
  kept = {name, std::move(path), std::move(shown)};
  return kept;
}

std::filesystem::path CourseWalk::wholePath(const std::string& name) {
  return knownName(name).whole;
}

// The role's number stands before the path, so one file named as a menu and as a text has two keys
// and is met once in each role.
std::string CourseWalk::visitKey(FileRole role, const std::string& name) {
  return std::to_string(static_cast<int>(role)) + ":" + wholePath(name).string();
}

bool CourseWalk::firstVisit(FileRole role, const std::string& name) {
  return visited_.insert(visitKey(role, name)).second;
}

// Compares the path with its links followed, so a link that lies in the course's folder but leads
// out of it is warned of too.
void CourseWalk::warnIfOutside(FileRole role, const std::string& name, const SourcePlace& from) {
  const std::filesystem::path real = realPathOf(wholePath(name));
  if (liesWithin(courseTree_, real)) return;
  report.warning(from, std::string(roleName(role)) + " " + quotedName(name) + " is " +
                           real.string() +
                           ", outside the course's folder: the course book does not show it");
}

SourcePlace CourseWalk::placeIn(const std::string& name, int line) {
  const std::string& shown = knownName(name).shown;
  return {shown.empty() ? name : shown, line < 1 ? 1 : line};
}

std::optional<std::string> CourseWalk::readFile(FileRole role, const std::string& name,
                                                const SourcePlace& from, Severity missing) {
  const std::string key = visitKey(role, name);
  // Looked up before visited_, which also holds the keys of files that failed to open. The other
  // way round, a second place naming such a file would get no report.
  auto known = unopened_.find(key);
  if (known == unopened_.end()) {
    // Marked as met before the reading, so the key stays in visited_ whether or not the file
    // opens.
    if (!visited_.insert(key).second) return std::nullopt;
    try {
      std::string bytes = readWholeFile(program.files, name);
      const std::string shown = placeIn(name, 1).file;
      // Reached only after a successful read, so a file that cannot be opened is not counted.
      report.countFile(shown);
      warnOfBareLineFeeds(report, shown, linesOf(bytes));
      warnOfEarlyEnd(*this, name, bytes);
      reached.emplace_back(role, name);
      warnIfOutside(role, name, from);
      return bytes;
    } catch (const FatalError& error) {
      // Keeps the message and goes on to the reporting below, which serves the first failure and
      // later namings alike; the file is not tried again under this key.
      known = unopened_.emplace(key, Unopened{std::string(error.message), {}}).first;
    }
  }
  // Reported at every place that names the file, each naming it as written there.
  Unopened& unopened = known->second;
  // The place is a file and a line, so one line that names the file twice in the same role is
  // reported once.
  if (!unopened.reportedAt.insert({from.file, from.line}).second) return std::nullopt;
  const bool isMissing = unopened.message == kFileNotFound || unopened.message == kPathNotFound;
  std::string problem = std::string(roleName(role)) + " " + quotedName(name) +
                        (isMissing ? " cannot be found" : " cannot be opened: " + unopened.message);
  // The caller chooses the severity for each place, so the same file can be an error at one and a
  // warning at another.
  if (missing == Severity::Error) {
    report.error(from, std::move(problem));
  } else {
    report.warning(from, std::move(problem));
  }
  return std::nullopt;
}

void CourseWalk::followAll() {
  while (!pending_.empty()) {
    // Taken out of the queue before it is checked, because a check may add files through follow().
    // New ones go to the back, and the loop runs until none are left.
    PendingFile file = std::move(pending_.front());
    pending_.pop_front();
    switch (file.role) {
      // clang-format off
      case FileRole::Menu: checkMenuFile(*this, file); break;
      case FileRole::Sequence: checkSequenceFile(*this, file); break;
      case FileRole::Jump: checkJumpFile(*this, file); break;
      // clang-format on
      case FileRole::Subject:
      case FileRole::Text:
      case FileRole::Question:
      case FileRole::Music:
      case FileRole::Batch:
        // A queued file with one of these roles is dropped here without a check.
        break;
    }
  }
}

}  // namespace coursh
