// Following a course file by file. Files are opened exactly as the screens open them, on the
// content channel and through the program's own file service, so a name that the program could
// not open (missing, a bad name, a directory) is one that the checker reports.
#include "check/course_walk.h"

#include <utility>

#include "services/base/program_end.h"

namespace coursh {
namespace {

bool isMissing(const FatalError& error) {
  return error.message == kFileNotFound || error.message == kPathNotFound;
}

}  // namespace

std::vector<std::string> readAllLines(TextFiles& files, const std::string& name) {
  files.openForReading(name, kContentChannel);
  std::vector<std::string> lines;
  while (!files.atEndOfFile(kContentChannel)) lines.push_back(files.readLine(kContentChannel));
  files.closeChannel(kContentChannel);
  return lines;
}

void warnOfBareLineFeeds(CheckReport& report, const std::string& shownName,
                         const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\n') == std::string::npos) continue;
    report.warning({shownName, static_cast<int>(i + 1)},
                   "a line ends in LF alone: the program reads on to the next CR LF as one line");
    return;
  }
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
      // clang-format on
  }
  return "file";
}

CourseWalk::CourseWalk(Program& checkedProgram, CheckReport& checkReport,
                       std::filesystem::path startDirectory)
    : program(checkedProgram), report(checkReport), startDirectory_(std::move(startDirectory)) {
  directoryChanged();
}

void CourseWalk::directoryChanged() {
  std::error_code error;
  currentDirectory_ = std::filesystem::current_path(error);
}

std::filesystem::path CourseWalk::wholePath(const std::string& name) {
  std::filesystem::path path = program.files.names().lookup(name).path;
  if (path.is_relative()) path = currentDirectory_ / path;
  return path.lexically_normal();
}

std::string CourseWalk::visitKey(FileRole role, const std::string& name) {
  return std::to_string(static_cast<int>(role)) + ":" + wholePath(name).string();
}

bool CourseWalk::firstVisit(FileRole role, const std::string& name) {
  return visited_.insert(visitKey(role, name)).second;
}

SourcePlace CourseWalk::placeIn(const std::string& name, int line) {
  std::string shown = wholePath(name).lexically_proximate(startDirectory_).generic_string();
  return {shown.empty() ? name : shown, line < 1 ? 1 : line};
}

std::optional<std::vector<std::string>> CourseWalk::readLines(FileRole role,
                                                              const std::string& name,
                                                              const SourcePlace& from,
                                                              Severity missing) {
  TextFiles& files = program.files;
  try {
    std::vector<std::string> lines = readAllLines(files, name);
    const std::string shown = placeIn(name, 1).file;
    report.countFile(shown);
    warnOfBareLineFeeds(report, shown, lines);
    reached.emplace_back(role, name);
    return lines;
  } catch (const FatalError& error) {
    files.closeAll();
    std::string problem =
        std::string(roleName(role)) + " " + quotedName(name) +
        (isMissing(error) ? " cannot be found" : " cannot be opened: " + error.message);
    if (missing == Severity::Error) {
      report.error(from, std::move(problem));
    } else {
      report.warning(from, std::move(problem));
    }
  }
  return std::nullopt;
}

void CourseWalk::followAll() {
  while (!pending_.empty()) {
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
        break;
    }
  }
}

}  // namespace coursh
